#pragma once
// A Pascal program's bytes in, a LIT source out, or the reason why not:
// everything litimport does apart from its files and its command line.
#include <string>
#include <string_view>

namespace litimport {

struct ImportResult {
  bool written = false;
  std::string lit_source;  // lines ended by carriage return and line feed
  int sections = 0;
  int line = 0;            // the program's line the refusal is about; 0 for the whole file
  std::string reason;
};

// title names the document (the program's file name).
ImportResult import_program(std::string_view pascal, const std::string& title);

}  // namespace litimport
