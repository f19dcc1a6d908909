#pragma once
// The program: command line, document, rendering, page, messages, exit code.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

namespace lithtml {

// Exit codes.
inline constexpr int kExitClean = 0;     // the page is written; nothing to report
inline constexpr int kExitProblems = 1;  // the page is written; messages on standard error
inline constexpr int kExitUsage = 2;     // the command line is wrong; nothing written
inline constexpr int kExitFiles = 3;     // the document cannot be read or the page written

// A run with the arguments after the program's name, on the given files.
// The usage text and a page for "-" go to out, the messages to err.
int run_lithtml(const std::vector<std::string>& args, lit::FileSystem& files, std::FILE* out,
                std::FILE* err);
// The same on the machine's files.
int run_lithtml(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace lithtml
