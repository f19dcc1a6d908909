#pragma once
// The Qel output buffer: one line of at most 80 characters, broken where
// Qel does not mind when it would grow longer. A backslash stands for good
// in front of the first position, so that a line is never broken before a
// backslash that begins it.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "platform/files.h"

namespace lit::formatter {

class QelOutput {
 public:
  static constexpr int line_length = 80;

  QelOutput(Reporter& reporter, const LineBuffer& line, const FormatterState& state);

  // The starting state: a backslash at 0 and the c that completes the
  // file's first words.
  void reset();
  void set_file(WriteBuffer* file) { file_ = file; }

  void put_char(uint8_t c) {
    if (qel_len == line_length) split_output_line();
    qel_line_[static_cast<size_t>(++qel_len)] = c;
  }
  // The same as put_char for each character; what fits on the line is
  // copied at once, since no break can come among its characters.
  void put_text(std::string_view s) {
    if (qel_len + static_cast<int>(s.size()) <= line_length) {
      std::memcpy(qel_line_.data() + qel_len + 1, s.data(), s.size());
      qel_len += static_cast<int>(s.size());
      return;
    }
    for (char c : s) put_char(static_cast<uint8_t>(c));
  }
  // Qel text copied from the input: the same as put_char for each
  // character, except that a blank or tab that would begin an output line
  // is left out.
  void put_text_run(const uint8_t* s, size_t n);
  // put_text_run, then end_output_line: a run that ends an input line and
  // fits on the output line goes from the input to the file directly.
  void put_text_run_and_end_line(const uint8_t* s, size_t n);
  void write_qel_line(int n, bool with_percent);
  void end_output_line();
  void split_output_line();
  void put_section_number(int n) {
    if constexpr (std::endian::native == std::endian::little) {
      // A number of at most four digits where four places are free: its
      // digits as one word, the leading zeros shifted out, stored at once;
      // the places past it are not part of the line.
      auto v = static_cast<unsigned>(n);
      if (v < 10000 && qel_len + 4 <= line_length) {
        int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
        uint16_t high, low;
        std::memcpy(&high, digit_pairs + 2 * (v / 100), 2);
        std::memcpy(&low, digit_pairs + 2 * (v % 100), 2);
        uint32_t w = (static_cast<uint32_t>(low) << 16 | high) >> (8 * (4 - digits));
        std::memcpy(qel_line_.data() + qel_len + 1, &w, 4);
        qel_len += digits;
        if (static_cast<size_t>(v) < state_.section_changed.size() &&
            state_.section_changed[static_cast<size_t>(v)])
          put_changed_mark();
        return;
      }
    }
    put_long_section_number(n);
  }
  // A name in braces, a backslash before each underscore.
  void put_identifier(const FormatterNames& names, NameRef p);
  // The macro, then the name as put_identifier puts it. A name without an
  // underscore that fits on the line with its macro and braces is put here
  // at once; the others are left to put_name_in_parts.
  void put_macro_and_identifier(std::string_view macro, const FormatterNames& names, NameRef p) {
    int l = names.length(p);
    int m = static_cast<int>(macro.size());
    uint8_t* out = qel_line_.data() + qel_len + 1;
    if (qel_len + m + l + 2 <= line_length && copy_plain_name(out + m + 1, names.chars(p), l)) {
      std::memcpy(out, macro.data(), macro.size());
      out[m] = '{';
      out[m + 1 + l] = '}';
      qel_len += m + l + 2;
      return;
    }
    put_name_in_parts(macro, names, p);
  }

  uint8_t at(int i) const { return qel_line_[static_cast<size_t>(i)]; }
  // Whether the buffer ends with the characters of s.
  bool ends_with(std::string_view s) const;
  // Takes back the last n characters.
  void drop_last(int n) { qel_len = qel_len >= n ? qel_len - n : 0; }
  void set_last(uint8_t c) {
    if (qel_len > 0) qel_line_[static_cast<size_t>(qel_len)] = c;
  }

  int qel_len = 1;
  int32_t qel_line_no = 1;

 private:
  void put_name_in_parts(std::string_view macro, const FormatterNames& names, NameRef p);
  // The number in any other case, a negative one as 0.
  [[gnu::noinline]] void put_long_section_number(int n);
  [[gnu::noinline]] void put_changed_mark();
  static constexpr char digit_pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  static constexpr uint64_t each_byte = 0x0101010101010101u;
  // Whether one of the eight bytes of w is an underscore: the bytes of w
  // xor eight underscores, one of which is zero just then.
  static bool has_underscore(uint64_t w) {
    uint64_t x = w ^ (each_byte * '_');
    return ((x - each_byte) & ~x & (each_byte * 0x80)) != 0;
  }
  static uint64_t load8(const uint8_t* q) { return name_bytes::load8(q); }
  static uint32_t load4(const uint8_t* q) { return name_bytes::load4(q); }
  // Copies the l characters of s to out when none of them is an
  // underscore, and tells whether it did; it reads only s[0, l) and writes
  // only out[0, l), in word loads that overlap at the end.
  static bool copy_plain_name(uint8_t* out, const uint8_t* s, int l) {
    if (l >= 8) {
      int i = 0;
      for (; i + 8 < l; i += 8) {
        uint64_t w = load8(s + i);
        if (has_underscore(w)) return false;
        std::memcpy(out + i, &w, 8);
      }
      uint64_t w = load8(s + l - 8);
      if (has_underscore(w)) return false;
      std::memcpy(out + l - 8, &w, 8);
      return true;
    }
    if (l >= 4) {
      uint32_t a = load4(s), b = load4(s + l - 4);
      if (has_underscore(static_cast<uint64_t>(a) << 32 | b)) return false;
      std::memcpy(out, &a, 4);
      std::memcpy(out + l - 4, &b, 4);
      return true;
    }
    for (int i = 0; i < l; ++i) {
      if (s[i] == '_') return false;
      out[i] = s[i];
    }
    return true;
  }

  Reporter& reporter_;
  const LineBuffer& line_;
  const FormatterState& state_;
  WriteBuffer* file_ = nullptr;
  std::array<uint8_t, line_length + 1> qel_line_{};
};

}  // namespace lit::formatter
