/*
 * Collects console text in a string and hands it to stdout once 8192 bytes have gathered, on
 * flush, or at destruction.
 */
#include "platform/console.h"

namespace lit {

StdConsole::StdConsole() {
  buffer_.reserve(8192);
}

StdConsole::~StdConsole() {
  flush();
}

void StdConsole::write(std::string_view text) {
  buffer_.append(text);
  if (buffer_.size() >= 8192) flush();
}

void StdConsole::flush() {
  if (!buffer_.empty()) {
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }
  std::fflush(stdout);
}

}  // namespace lit
