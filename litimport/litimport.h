#pragma once
// litimport's command line and files: reads PROGRAM.pas, writes NAME.lit
// under a temporary name beside it and renames it when it is complete.
//
// Exit codes: 0 the LIT source is written; 1 the program cannot be brought
// in (the reason, with the line, on standard error; no file is written);
// 2 a wrong command line; 3 the program cannot be read or the LIT source
// cannot be written.
#include <iosfwd>
#include <string>
#include <vector>

namespace litimport {

constexpr int exit_written = 0;
constexpr int exit_refused = 1;
constexpr int exit_usage = 2;
constexpr int exit_file = 3;

constexpr const char* usage_text = "Usage: litimport PROGRAM.pas [NAME]\n";

// The whole run; args without the program's own name.
int run_litimport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// NAME from the program's file name: its last path component without its
// extension.
std::string default_name(const std::string& program_file);

}  // namespace litimport
