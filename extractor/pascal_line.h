#pragma once
// The Pascal output line under construction and its cut points: items are
// appended, and as soon as the line grows past 72 characters it is written
// up to its last cut point (or after its last ";" or "}" when the rest
// fits), and the remainder moves to the front. A run of touching string
// pieces too long for a line is split between two of its pieces, the line
// before the split ending with "+".
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>

#include "common/reporting.h"
#include "extractor/extraction_observer.h"
#include "platform/files.h"

namespace lit::extractor {

constexpr int pas_line_width = 72;

// Where completed lines go instead of the file while an assembler block is
// open.
class LineDiversion {
 public:
  virtual ~LineDiversion() = default;
  virtual void take_line(const uint8_t* chars, int length) = 0;
};

// Copies n bytes (n > 0), as memcpy would, in at most two word moves for
// the short runs that items are; only bytes inside the two ranges are
// touched.
inline void copy_short(uint8_t* to, const uint8_t* from, int n) {
  if (n > 16) {
    std::memcpy(to, from, static_cast<size_t>(n));
  } else if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else {
    // One to three bytes: the first, the middle and the last.
    uint8_t a = from[0], b = from[n >> 1], c = from[n - 1];
    to[0] = a;
    to[n >> 1] = b;
    to[n - 1] = c;
  }
}

// Whether each of the n bytes is printable ASCII (32 to 126).
bool all_printable(const uint8_t* chars, int n);

class PascalLine {
 public:
  // The line keeps room for a full line, one more item and an object-code
  // line from the assembler.
  static constexpr int pas_line_capacity = 256;

  PascalLine(Reporter& reporter, int32_t& line_number)
      : reporter_(reporter), line_number_(line_number) {}

  void set_pascal_file(WriteBuffer* file) { pas_file_ = file; }
  void divert_to(LineDiversion* diversion) { diversion_ = diversion; }
  void set_observer(ExtractionObserver* observer) { observer_ = observer; }

  void append(uint8_t c) { pas_line_[static_cast<size_t>(pas_len_++)] = c; }
  void append_chars(const uint8_t* chars, int n) {
    if (n <= 0) return;
    copy_short(pas_line_.data() + pas_len_, chars, n);
    pas_len_ += n;
  }
  void append_decimal(uint32_t n);
  // Puts text over the n characters that end the line.
  void overwrite_end(const char* text, int n);

  // The line may be cut here.
  void mark_cut() { break_pos_ = pas_len_; }
  // A ";" or "}" ends the line so far: the preferred cut.
  void mark_semicolon() { semi_pos_ = break_pos_ = pas_len_; }
  // A string piece that touches the one before it starts here ('ab'#13):
  // a run that does not fit on a whole line may be split here, with a "+"
  // at the end of the line before, which the compiler reads as the same
  // constant.
  void mark_piece_cut() {
    if (pas_len_ > 0) piece_cuts_.set(static_cast<size_t>(pas_len_));
  }

  void flush_pas_line();
  void flush_if_long() {
    if (pas_len_ > pas_line_width) flush_pas_line();
  }
  // Writes the line whole (up to its end), not at a cut point.
  void write_whole_line() {
    break_pos_ = pas_len_;
    semi_pos_ = 0;
    flush_pas_line();
  }
  // Writes everything the line holds, in lines of at most 72 characters.
  void write_out();
  // Writes the first n characters as a line of the file and keeps the rest,
  // with no cut point in it.
  void write_front(int n);

  const uint8_t* pas_line() const { return pas_line_.data(); }
  uint8_t at(int i) const { return pas_line_[static_cast<size_t>(i)]; }
  int pas_len() const { return pas_len_; }
  int break_pos() const { return break_pos_; }

 private:
  void write_file_line(int length, char joiner = 0);
  // Moves the characters from n on to the front of the line.
  void remove_front(int n);
  // The last place at which a run of string pieces may be split with room
  // for the "+" on the line; 0 when there is none.
  int last_piece_cut() const;
  // Writes the first n characters and "+" as a line, and keeps the rest.
  void split_run(int n);
  // A piece starts just after a full line.
  bool piece_fills_line() const {
    return pas_len_ > pas_line_width && piece_cuts_.test(static_cast<size_t>(pas_line_width));
  }
  void split_run_after_full_line();

  Reporter& reporter_;
  int32_t& line_number_;
  WriteBuffer* pas_file_ = nullptr;
  LineDiversion* diversion_ = nullptr;
  ExtractionObserver* observer_ = nullptr;

  std::array<uint8_t, pas_line_capacity> pas_line_{};
  int pas_len_ = 0;
  int break_pos_ = 0;
  int semi_pos_ = 0;
  // The places between two touching string pieces, by position in the line.
  std::bitset<pas_line_capacity + 1> piece_cuts_;
};

}  // namespace lit::extractor
