#pragma once
// The console: progress, diagnostics and the outcome message. One sink per
// program run; tests use CapturedConsole to see exactly what was written.
#include <cstdio>
#include <string>
#include <string_view>

namespace lit {

class Console {
 public:
  virtual ~Console() = default;
  virtual void write(std::string_view text) = 0;
  virtual void flush() {}

  void put(char c) { write(std::string_view(&c, 1)); }
  void line_break() { write("\n"); }
  void write_number(long long n) { write(std::to_string(n)); }
};

// Standard output, buffered; flushed when the run ends.
class StdConsole final : public Console {
 public:
  StdConsole();
  ~StdConsole() override;
  void write(std::string_view text) override;
  void flush() override;

 private:
  std::string buffer_;
};

class CapturedConsole final : public Console {
 public:
  void write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace lit
