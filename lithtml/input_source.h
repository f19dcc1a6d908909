#pragma once
// Where the interpreter reads a document from: a string already in memory,
// or a file read block by block, so that a large document never has to be
// held whole. A byte 26 ends the text, as it ends every input file of these
// programs.

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace lithtml {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Up to n bytes into buf; 0 at the end of the text.
  virtual std::size_t read(char* buf, std::size_t n) = 0;
};

class StringSource : public InputSource {
 public:
  explicit StringSource(std::string_view text);
  std::size_t read(char* buf, std::size_t n) override;

 private:
  std::string_view text_;
};

// Reads an open file; the caller closes it. error() tells whether reading
// failed (rather than ended).
class FileSource : public InputSource {
 public:
  explicit FileSource(std::FILE* file) : file_(file) {}
  std::size_t read(char* buf, std::size_t n) override;
  bool error() const { return error_; }

 private:
  std::FILE* file_;
  bool ended_ = false;
  bool error_ = false;
};

}  // namespace lithtml
