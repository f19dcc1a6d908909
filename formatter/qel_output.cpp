#include "formatter/qel_output.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/char_table.h"
#include "formatter/qel_macros.h"

namespace lit::formatter {

QelOutput::QelOutput(Reporter& reporter, const LineBuffer& line, const FormatterState& state)
    : reporter_(reporter), line_(line), state_(state) {
  reset();
}

void QelOutput::reset() {
  qel_line_[0] = '\\';
  qel_line_[1] = 'c';
  qel_len = 1;
  qel_line_no = 1;
}

// Writes the first n characters and keeps the rest. Trimming shortens only what is written: blanks
// dropped at the break do not come back on the next line.
void QelOutput::write_qel_line(int n, bool with_percent) {
  int j = n;
  if (!with_percent)
    while (j > 0 && qel_line_[static_cast<size_t>(j)] == ' ') --j;
  if (file_) {
    // Only printable characters and tabs reach the buffer, which the
    // character table leaves as they are.
    file_->write(reinterpret_cast<const char*>(qel_line_.data()) + 1, static_cast<size_t>(j));
    if (with_percent) file_->put('%');
    file_->end_line();
  }
  ++qel_line_no;
  int rest = qel_len - n;
  if (rest > 0)
    std::memmove(qel_line_.data() + 1, qel_line_.data() + 1 + n, static_cast<size_t>(rest));
  qel_len = rest > 0 ? rest : 0;
}

void QelOutput::put_text_run(const uint8_t* s, size_t n) {
  while (n > 0) {
    if (qel_len == 0) {
      while (n > 0 && (*s == ' ' || *s == '\t')) {
        ++s;
        --n;
      }
      if (n == 0) return;
    }
    if (qel_len == line_length) {
      // Back to the top, because a break at a blank in position 80 leaves the buffer empty, and
      // blanks still to come must then be skipped.
      split_output_line();
      continue;
    }
    size_t k = std::min(n, static_cast<size_t>(line_length - qel_len));
    std::memcpy(qel_line_.data() + 1 + qel_len, s, k);
    qel_len += static_cast<int>(k);
    s += k;
    n -= k;
  }
}

void QelOutput::put_text_run_and_end_line(const uint8_t* s, size_t n) {
  if (qel_len == 0) {
    while (n > 0 && (*s == ' ' || *s == '\t')) {
      ++s;
      --n;
    }
  }
  // The run's last character other than a blank ends the line written, so
  // the buffer's blanks before it stay; a run of blanks alone is left to
  // the plain way, which looks back into the buffer and at the input line.
  size_t j = n;
  while (j > 0 && s[j - 1] == ' ') --j;
  if (j == 0 || qel_len + static_cast<int>(n) > line_length) {
    put_text_run(s, n);
    end_output_line();
    return;
  }
  if (file_) {
    if (qel_len > 0)
      file_->write(reinterpret_cast<const char*>(qel_line_.data()) + 1,
                   static_cast<size_t>(qel_len));
    file_->write(reinterpret_cast<const char*>(s), j);
    file_->end_line();
  }
  ++qel_line_no;
  qel_len = 0;
}

void QelOutput::end_output_line() {
  if (qel_len > 0) {
    write_qel_line(qel_len, false);
    return;
  }
  // Nothing was collected: a blank input line gives an empty output line, while one that held only
  // control codes gives none.
  for (int i = 0; i <= line_.line_end && i < LineBuffer::capacity; ++i) {
    uint8_t c = line_[i];
    if (c != ' ' && c != '\t') return;
  }
  write_qel_line(0, false);
}

void QelOutput::split_output_line() {
  for (int k = qel_len; k >= 1; --k) {
    uint8_t c = qel_line_[static_cast<size_t>(k)];
    if (c == ' ') {
      write_qel_line(k, false);
      return;
    }
    if (c == '\\' && qel_line_[static_cast<size_t>(k - 1)] != '\\') {
      write_qel_line(k - 1, true);
      return;
    }
  }
  Console& console = reporter_.console();
  console.line_break();
  console.write("! Line had to be broken (output l." + std::to_string(qel_line_no) + "):");
  console.line_break();
  std::string shown;
  const CharTable& table = reporter_.character_table();
  for (int i = 1; i < qel_len; ++i)
    shown.push_back(printable(table, qel_line_[static_cast<size_t>(i)]));
  console.write(shown);
  console.line_break();
  reporter_.mark_warning();
  write_qel_line(qel_len - 1, true);
}

void QelOutput::put_long_section_number(int n) {
  unsigned v = n < 0 ? 0u : static_cast<unsigned>(n);
  int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
  for (unsigned rest = v / 10000; rest != 0; rest /= 10) ++digits;
  if (qel_len + digits <= line_length) {
    // Written from the last two digits back, in place.
    const char* pairs = digit_pairs;
    uint8_t* out = qel_line_.data() + qel_len + digits + 1;
    for (; v >= 100; v /= 100) {
      out -= 2;
      std::memcpy(out, pairs + 2 * (v % 100), 2);
    }
    if (v >= 10) {
      out -= 2;
      std::memcpy(out, pairs + 2 * v, 2);
    } else {
      *--out = static_cast<uint8_t>('0' + v);
    }
    qel_len += digits;
  } else {
    char text[12];
    char* const last = text + sizeof text;
    char* first = last;
    do {
      *--first = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    put_text(std::string_view(first, static_cast<size_t>(last - first)));
  }
  if (n >= 0 && n < static_cast<int>(state_.section_changed.size()) &&
      state_.section_changed[static_cast<size_t>(n)])
    put_changed_mark();
}

void QelOutput::put_changed_mark() {
  put_text(qel::changed_mark);
}

void QelOutput::put_identifier(const FormatterNames& names, NameRef p) {
  put_macro_and_identifier("", names, p);
}

void QelOutput::put_name_in_parts(std::string_view macro, const FormatterNames& names, NameRef p) {
  int l = names.length(p);
  const uint8_t* s = names.chars(p);
  int m = static_cast<int>(macro.size());
  // A name that fits on the line with its macro, braces and backslashes is
  // stored as one run: the characters the loops below would put, with no
  // break among them. Positions past qel_len hold no text, so the copy of a
  // name found to have an underscore leaves nothing behind.
  if (qel_len + m + l + 2 <= line_length) {
    uint8_t* out = qel_line_.data() + qel_len + 1;
    bool plain = copy_plain_name(out + m + 1, s, l);
    int room = line_length - qel_len - m - l - 2;
    // A name with underscores fits when its backslashes do too; they are
    // counted only when there is less room than characters.
    if (!plain && room < l) {
      int underscores = 0;
      for (int i = 0; i < l; ++i) underscores += s[i] == '_';
      if (underscores > room) room = -1;
    }
    if (room >= 0) {
      // The macros of names are two characters long.
      if (m == 2)
        std::memcpy(out, macro.data(), 2);
      else
        std::memcpy(out, macro.data(), macro.size());
      out[m] = '{';
      uint8_t* q = out + m + 1;
      if (plain) {
        q += l;
      } else {
        for (int i = 0; i < l; ++i) {
          if (s[i] == '_') *q++ = '\\';
          *q++ = s[i];
        }
      }
      *q++ = '}';
      qel_len += static_cast<int>(q - out);
      return;
    }
  }
  put_text(macro);
  put_char('{');
  for (int i = 0; i < l; ++i) {
    if (s[i] == '_') put_char('\\');
    put_char(s[i]);
  }
  put_char('}');
}

bool QelOutput::ends_with(std::string_view s) const {
  int n = static_cast<int>(s.size());
  // Only the current line is compared; text already written out is not seen.
  if (qel_len < n) return false;
  return std::memcmp(qel_line_.data() + 1 + qel_len - n, s.data(), s.size()) == 0;
}

}  // namespace lit::formatter
