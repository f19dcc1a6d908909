#pragma once
// The messages of one run about what could not be read from the document.
// They are collected here and written to standard error by the driver, each
// on its own line: "lithtml: FILE:LINE: message".

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lithtml {

class Diagnostics {
 public:
  // At most this many messages are kept; the rest are only counted.
  static constexpr std::size_t kMaxShown = 100;

  explicit Diagnostics(std::string file_name = "") : file_name_(std::move(file_name)) {}

  // line 0: the message has no line.
  void report(std::size_t line, std::string_view message);
  // Reports only the first message with the given key.
  void report_once(std::string_view key, std::size_t line, std::string_view message);

  // A silent run (the second rendering) reports nothing again.
  void set_silent(bool silent) { silent_ = silent; }

  std::size_t count() const { return count_; }
  // The formatted lines, ending with a count of those not shown.
  std::vector<std::string> lines() const;

 private:
  std::string file_name_;
  std::vector<std::string> shown_;
  std::set<std::string, std::less<>> keys_;
  std::size_t count_ = 0;
  bool silent_ = false;
};

}  // namespace lithtml
