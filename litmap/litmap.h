#pragma once
// litmap: extracts a program in memory exactly as EMITTOR does, with the
// origin of every output character recorded, and maps positions in the
// Pascal file back to the source: in compiler messages read as a filter,
// for one position (--line), or for every line (--all). It writes no file.
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/files.h"

namespace lit::litmap {

constexpr const char* litmap_usage =
    "Usage: litmap <LIT file> [<CHG file1>] [<CHG file2>...] [Options] [--line N[,COL] | --all]";

class Litmap {
 public:
  Litmap(FileSystem& files, const Arguments& args, std::istream& in, std::ostream& out,
         std::ostream& err);

  // The whole run; returns the exit code: 0 when every position could be
  // mapped or passed, 1 when the source gave no mapping, 2 for a wrong call.
  int run();
  // How a file name is shown: as the extraction opened it, or as the
  // disk spells it.
  void set_name_display(std::string (*display)(const std::string&)) { display_ = display; }

 private:
  enum class Mode { filter, line, all };
  bool read_arguments(const Arguments& args);
  void pass_unchanged();
  void write_usage(std::ostream& to);

  FileSystem& files_;
  std::istream& in_;
  // The compiler's messages, read whole before the source is looked at.
  std::istringstream messages_;
  std::ostream& out_;
  std::ostream& err_;
  Mode mode_ = Mode::filter;
  std::string line_request_;
  std::vector<std::string> emittor_args_;
  bool usage_ = false;
  bool help_ = false;
  std::string (*display_)(const std::string&) = nullptr;
};

}  // namespace lit::litmap
