#pragma once
// The diagnostics a run wrote on its console, read back: each message
// with the place its location display gives. Three displays occur: the
// source line ("(l.N)" or a change file's count, then the line split at
// the scan position), EMITTOR's output line ("(l.N)" counting lines of the
// Pascal file, then the line built so far and "... "), and none at all.
#include <string>
#include <vector>

namespace lit::litls {

enum class Program { emittor, printor };

struct ConsoleMessage {
  enum class Where {
    source_line,   // stream and count; column is the split position
    output_line,   // count is the Pascal file's line; column the length built
    start_up,      // before any source was read (change files being primed)
    include_line,  // an include file not found; detail is its name
    nowhere,       // no location; detail is the quoted name, if any
  };
  std::string text;  // as the program wrote it, "! " included
  Where where = Where::nowhere;
  int stream = 0;  // 0 the master, k change file k
  int count = 0;
  int column = 0;
  bool warning = false;
  std::string detail;
  // For a source line: the line as the display shows it, its two parts
  // joined (without the final blank).
  std::string shown;
};

std::vector<ConsoleMessage> read_console(const std::string& console, Program program);

}  // namespace lit::litls
