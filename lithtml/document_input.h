#pragma once
// The reading position in the document: the document is read in blocks
// through the file layer, so that a large one is never held whole, and the
// bodies of the macros being expanded are read in its place. A byte 26 ends
// the document, as it ends every input file of these programs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace lithtml {

// A text in memory as an input file: a fragment, a test's document.
class TextFile final : public lit::InputFile {
 public:
  explicit TextFile(std::string_view text) : text_(text) {}
  std::size_t read(std::uint8_t* buf, std::size_t n) override;

 private:
  std::string_view text_;
};

class DocumentInput {
 public:
  // Blocks of the document are read this large; every step of the reading
  // has at least kLookahead bytes after it in hand, or the document's end.
  static constexpr std::size_t kBlock = 1 << 18;
  static constexpr std::size_t kLookahead = 1 << 16;

  explicit DocumentInput(lit::InputFile& file);

  // The scan position and the end of what is in hand. The readers of the
  // document advance p, never past end.
  const char* p;
  const char* end;

  // The byte k places after p, or -1 past what is in hand.
  int at(std::size_t k) const { return p + k < end ? static_cast<unsigned char>(p[k]) : -1; }
  void skip_blanks() {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
  }
  // Gets the next byte in hand: leaves the macro bodies that are read to
  // their end and reads on in the document. False at the document's end.
  bool ready();

  // Reads a macro's body before what follows p; the body stays in memory
  // until it is left.
  void enter_body(std::string_view body);
  // Leaves every macro body at once: back in the document after the first.
  void leave_bodies();
  std::size_t depth() const { return saved_.size(); }

  // The number of the document's line being read; lines of macro bodies
  // do not count.
  std::size_t line() const { return line_; }
  void line_read() {
    if (saved_.empty()) ++line_;
  }
  // Counts the line ends between from and to, which were passed over.
  void lines_read(const char* from, const char* to);
  // The line of the document's last byte, for a message about its end.
  std::size_t last_line() const;
  // The bytes of the document read so far.
  std::uint64_t bytes_read() const { return bytes_read_; }

 private:
  struct Saved {
    const char* p;
    const char* end;
  };
  void refill();

  lit::InputFile& file_;
  std::unique_ptr<char[]> buffer_;
  bool file_done_ = false;
  char last_byte_ = 0;
  std::uint64_t bytes_read_ = 0;
  std::vector<Saved> saved_;
  std::size_t line_ = 1;
};

}  // namespace lithtml
