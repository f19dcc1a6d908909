/*
 * Formats and counts messages as they are reported, keeping the first kMaxShown, and adds the
 * tally of the rest when lines is called.
 */
#include "lithtml/diagnostics.h"

namespace lithtml {

void Diagnostics::report(std::size_t line, std::string_view message) {
  if (silent_) return;
  ++count_;
  if (shown_.size() >= kMaxShown) return;
  std::string text = "lithtml: ";
  text += file_name_;
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  text += message;
  shown_.push_back(std::move(text));
}

void Diagnostics::report_once(std::string_view key, std::size_t line, std::string_view message) {
  // Tested before the key is stored, so a silent run uses up no key.
  if (silent_) return;
  if (keys_.find(key) != keys_.end()) return;
  keys_.emplace(key);
  report(line, message);
}

std::vector<std::string> Diagnostics::lines() const {
  std::vector<std::string> out = shown_;
  // After 103 reports, 100 are kept and the added line counts 3.
  if (count_ > shown_.size()) {
    out.push_back("lithtml: " + file_name_ + ": " + std::to_string(count_ - shown_.size()) +
                  " further problems not shown");
  }
  return out;
}

}  // namespace lithtml
