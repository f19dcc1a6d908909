#pragma once
// The command line: lithtml NAME.QEL [-o FILE | -].

#include <string>
#include <vector>

namespace lithtml {

struct CommandLine {
  enum class Kind { usage, run, error };
  Kind kind = Kind::usage;
  std::string input;   // as given, backslashes turned into "/"
  std::string output;  // the page's file; empty with to_stdout
  bool to_stdout = false;
  std::string error;  // for Kind::error
};

inline constexpr const char* kUsage =
    "Usage: lithtml <Qel file> [-o <HTML file> | -]\n"
    "Writes the Qel document as one HTML page: NAME.html beside NAME.QEL,\n"
    "or the file given with -o, or standard output with - (or -o -).\n";

CommandLine parse_command_line(const std::vector<std::string>& args);

// NAME.QEL -> NAME.html: the extension of the last path element replaced,
// or ".html" added when it has none.
std::string page_name(const std::string& input);

}  // namespace lithtml
