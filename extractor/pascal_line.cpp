#include "extractor/pascal_line.h"

#include <algorithm>
#include <cstring>

#include "common/char_table.h"
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lit::extractor {

bool all_printable(const uint8_t* chars, int n) {
  int i = 0;
#ifdef __SSE2__
  // Moved by 96, the bytes 32 to 126 become -128 to -34 as signed bytes,
  // every other byte is above -34: a block is told by one compare. The
  // last block overlaps the one before; only bytes of the run are read.
  const __m128i shift = _mm_set1_epi8(96), printable_top = _mm_set1_epi8(-34);
  auto block_odd = [&](int at) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
    return _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(x, shift), printable_top)) != 0;
  };
  if (n >= 16) {
    for (; i + 16 <= n; i += 16)
      if (block_odd(i)) return false;
    return i == n || !block_odd(n - 16);
  }
#endif
  unsigned odd = 0;
  for (; i < n; ++i) odd |= static_cast<uint8_t>(chars[i] - 32) > 126 - 32;
  return odd == 0;
}

void PascalLine::append_decimal(uint32_t n) {
  // One to three digits, the usual values, without the loop.
  if (n < 10) {
    append(static_cast<uint8_t>('0' + n));
    return;
  }
  if (n < 100) {
    append(static_cast<uint8_t>('0' + n / 10));
    append(static_cast<uint8_t>('0' + n % 10));
    return;
  }
  if (n < 1000) {
    append(static_cast<uint8_t>('0' + n / 100));
    append(static_cast<uint8_t>('0' + n / 10 % 10));
    append(static_cast<uint8_t>('0' + n % 10));
    return;
  }
  char digits[12];
  int k = 0;
  do {
    digits[k++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (k > 0) append(static_cast<uint8_t>(digits[--k]));
}

// Replaces the last n characters and leaves the length alone, so n must not exceed pas_len_.
void PascalLine::overwrite_end(const char* text, int n) {
  std::memcpy(pas_line_.data() + pas_len_ - n, text, static_cast<size_t>(n));
}

void PascalLine::flush_pas_line() {
  if (observed_build && observer_) observer_->line_flushing();
  // A cut point past the end of the line would write stale characters.
  break_pos_ = std::clamp(break_pos_, 0, pas_len_);
  int b = break_pos_;
  if (semi_pos_ != 0 && pas_len_ - semi_pos_ <= pas_line_width) break_pos_ = semi_pos_;
  if (diversion_) {
    diversion_->take_line(pas_line_.data(), pas_len_);
    pas_len_ = 0;
    piece_cuts_.reset();
    if (observed_build && observer_) observer_->line_flushed(-1, 0);
    return;
  }
  // A run of string pieces that already starts the line would only be put
  // after an empty line: it is split between its pieces at once instead.
  bool run_starts_line =
      break_pos_ == 0 && pas_len_ > pas_line_width && (last_piece_cut() > 0 || piece_fills_line());
  if (!run_starts_line) {
    int written = break_pos_;
    write_file_line(break_pos_);
    if (break_pos_ < pas_len_ && pas_line_[static_cast<size_t>(break_pos_)] == ' ') {
      ++break_pos_;
      b = std::max(b, break_pos_);
    }
    int removed = break_pos_;
    remove_front(removed);
    break_pos_ = std::max(0, b - removed);
    semi_pos_ = 0;
    if (observed_build && observer_) observer_->line_flushed(written, removed);
  }
  // A run longer than a whole line goes on over as many lines as it needs,
  // never losing a character.
  while (pas_len_ > pas_line_width) {
    int n = last_piece_cut();
    if (n > 0)
      split_run(n);
    else if (piece_fills_line())
      split_run_after_full_line();
    else
      break;
  }
  if (pas_len_ > pas_line_width) {
    reporter_.report_error("! Long line must be truncated");
    pas_len_ = pas_line_width;
    for (size_t i = pas_line_width; i < piece_cuts_.size(); ++i) piece_cuts_.reset(i);
  }
}

void PascalLine::remove_front(int n) {
  if (n <= 0) return;
  if (n < pas_len_)
    std::memmove(pas_line_.data(), pas_line_.data() + n, static_cast<size_t>(pas_len_ - n));
  pas_len_ -= n;
  // A line without string pieces, the usual one, has no cut to move.
  if (piece_cuts_.any()) {
    piece_cuts_ >>= static_cast<size_t>(n);
    piece_cuts_.reset(0);
  }
}

int PascalLine::last_piece_cut() const {
  for (int n = std::min(pas_len_ - 1, pas_line_width - 1); n > 0; --n)
    if (piece_cuts_.test(static_cast<size_t>(n))) return n;
  return 0;
}

void PascalLine::split_run(int n) {
  if (observed_build && observer_) observer_->line_flushing();
  write_file_line(n, '+');
  remove_front(n);
  break_pos_ = std::max(0, break_pos_ - n);
  semi_pos_ = 0;
  if (observed_build && observer_) observer_->line_flushed(n, n);
}

// Pieces that fill the whole line leave no room for the "+" after them:
// it starts the next line instead, where it joins the same constant.
void PascalLine::split_run_after_full_line() {
  if (observed_build && observer_) observer_->line_flushing();
  write_file_line(pas_line_width);
  // The last character written gives its place to the "+".
  remove_front(pas_line_width - 1);
  pas_line_[0] = '+';
  break_pos_ = 0;
  semi_pos_ = 0;
  if (observed_build && observer_) observer_->line_flushed(pas_line_width, pas_line_width - 1);
}

void PascalLine::write_out() {
  while (pas_len_ > 0) {
    // A rest that fits may go out whole. If a longer one has no break point, the flush truncates
    // it to the width, so the loop still ends.
    if (pas_len_ <= pas_line_width) break_pos_ = pas_len_;
    flush_pas_line();
  }
}

void PascalLine::write_front(int n) {
  if (observed_build && observer_) observer_->line_flushing();
  write_file_line(n);
  remove_front(n);
  break_pos_ = 0;
  semi_pos_ = 0;
  if (observed_build && observer_) observer_->line_flushed(n, n);
}

void PascalLine::write_file_line(int length, char joiner) {
  if (pas_file_) {
    // A line of printable ASCII, the usual one, is written as it stands:
    // the character table leaves each of its characters as it is.
    if (all_printable(pas_line_.data(), length)) {
      pas_file_->write(reinterpret_cast<const char*>(pas_line_.data()),
                       static_cast<size_t>(length));
      char tail[3];
      int end = 0;
      if (joiner != 0) tail[end++] = joiner;
      tail[end] = '\r';
      tail[end + 1] = '\n';
      pas_file_->write(tail, static_cast<size_t>(end) + 2);
    } else {
      char out[pas_line_capacity + 3];
      for (int i = 0; i < length; ++i)
        out[i] = printable(reporter_.character_table(), pas_line_[static_cast<size_t>(i)]);
      int end = length;
      if (joiner != 0) out[end++] = joiner;
      out[end] = '\r';
      out[end + 1] = '\n';
      pas_file_->write(out, static_cast<size_t>(end) + 2);
    }
  }
  ++line_number_;
  if (line_number_ % 100 == 0) {
    Console& con = reporter_.console();
    con.put('.');
    if (line_number_ % 500 == 0) con.write_number(line_number_);
  }
}

}  // namespace lit::extractor
