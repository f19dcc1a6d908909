/*
 * Hands out outputs over map entries, emptied first when a name is created again.
 */
#include "litmap/captured_files.h"

namespace lit::litmap {

std::unique_ptr<OutputFile> CapturedFiles::create(const std::string& name) {
  std::string& text = written[name];
  text.clear();
  return std::make_unique<StringOutput>(text);
}

}  // namespace lit::litmap
