#include "common/input_files.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/char_table.h"
#include "common/line_pass.h"

namespace lit {

namespace {
constexpr int end_of_file_byte = 26;

inline bool is_line_stop(uint8_t c) {
  return c == 13 || c == 10 || c == end_of_file_byte;
}

// Copies the bytes of p[0..n) before the first carriage return, line feed
// or byte 26 into the line from position len on, keeping no more than the
// longest line in all; returns the number of bytes taken (the stop's
// position, or n), sixteen bytes at a time where the machine allows. Sets
// needs_translation when a byte taken is not printable ASCII.
size_t take_line_bytes(const uint8_t* p, size_t n, LineBuffer& line, int& len,
                       bool& needs_translation) {
  uint8_t* out = line.line_buf.data() + len;
  // The bytes of p that still fit in the line.
  size_t room = static_cast<size_t>(LineBuffer::max_line_length - len);
  size_t i = 0;
#ifdef __SSE2__
  // The blocks take the same bytes and set the same flag as the byte loop
  // below, which finishes what is left. The line stops are below 32, so a
  // block of printable ASCII (the usual case) is told by one compare: moved
  // by 96, the bytes 32 to 126 become -128 to -34 as signed bytes, every
  // other byte is above -34.
  const __m128i shift = _mm_set1_epi8(96), printable_top = _mm_set1_epi8(-34);
  const __m128i cr = _mm_set1_epi8(13), lf = _mm_set1_epi8(10),
                eof = _mm_set1_epi8(end_of_file_byte);
  static_assert(LineBuffer::capacity >= LineBuffer::max_line_length + 16,
                "a block stored at the end of the longest line must fit");
  for (; i + 16 <= n; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // The whole block is stored; its bytes past the stop or past the
    // longest line lie beyond line_end, where no reader looks.
    if (i < room) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), x);
    __m128i odd = _mm_cmpgt_epi8(_mm_add_epi8(x, shift), printable_top);
    unsigned odds = static_cast<unsigned>(_mm_movemask_epi8(odd));
    if (odds == 0) continue;
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, cr), _mm_cmpeq_epi8(x, lf)),
                               _mm_cmpeq_epi8(x, eof));
    unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (stops != 0) {
      unsigned at = static_cast<unsigned>(__builtin_ctz(stops));
      if ((odds & ((1u << at) - 1)) != 0) needs_translation = true;
      i += at;
      len += static_cast<int>(std::min(i, room));
      return i;
    }
    needs_translation = true;
  }
#endif
  for (; i < n; ++i) {
    uint8_t c = p[i];
    if (is_line_stop(c)) break;
    if (c < 32 || c > 126) needs_translation = true;
    if (i < room) out[i] = c;
  }
  len += static_cast<int>(std::min(i, room));
  return i;
}

// The usual line in one go (see take_plain_line in line_pass.h): its
// length, or -1 with nothing taken. Such a line holds no byte the character
// table changes, and nothing of it is cut.
int take_plain_line(ReadBuffer& file, LineBuffer& line) {
  static_assert(LineBuffer::capacity >= LineBuffer::max_line_length + 1 + plain_line_overrun,
                "the blocks stored at the end of the longest line must fit");
  size_t used = 0;
  int len = lit::take_plain_line(file.data(), file.available(), line.line_buf.data(), used);
  if (len >= 0) file.skip(used);
  return len;
}

// The carriage return, line feed or both that end a raw line.
void pass_line_end(ReadBuffer& file) {
  int c = file.peek();
  if (c == 13) {
    file.skip(1);
    if (file.peek() == 10) file.skip(1);
  } else if (c == 10) {
    file.skip(1);
  }
}

// One line of raw bytes: it ends at a carriage return (with an optional line
// feed after it), at a bare line feed, or before a byte 26; characters past
// the 255th are dropped, and cut tells whether any of them was more than a
// trailing blank. Returns whether the line holds bytes that the character
// table changes.
bool read_raw_line(ReadBuffer& file, LineBuffer& line, bool& cut) {
  bool needs_translation = false;
  int len = 0;
  cut = false;
  for (;;) {
    if (file.available() == 0 && !file.refill()) break;
    const uint8_t* p = file.data();
    size_t n = file.available();
    size_t room = static_cast<size_t>(LineBuffer::max_line_length - len);
    size_t i = take_line_bytes(p, n, line, len, needs_translation);
    // Blanks past the 255th would be removed with the trailing blanks
    // anyway; only other characters are lost.
    for (size_t k = room; k < i && !cut; ++k) cut = p[k] != ' ';
    file.skip(i);
    if (i < n) break;  // a line end or byte 26 is in the buffer
  }
  pass_line_end(file);
  line.line_end = len;
  return needs_translation;
}
}  // namespace

int obtain_slot_count(Memory& memory, int max_slots) {
  for (int n = max_slots; n >= min_slot_count; --n)
    if (memory.obtain(static_cast<size_t>(n) * slot_bytes)) return n;
  return 0;
}

InputFiles::InputFiles(FileSystem& files, Reporter& reporter, int slot_count)
    : files_(files), reporter_(reporter), slot_count_(slot_count), slots_(slot_count + 1) {}

void InputFiles::free_all_slots() {
  for (auto& s : slots_) {
    s.file.reset();
    s.unread.reset();
    s.link = 0;
  }
}

bool InputFiles::open_on_stream(int& stream_top, const std::string& name) {
  int k = 1;
  while (k <= slot_count_ && slots_[k].link != 0) ++k;
  if (k > slot_count_) {
    Console& c = reporter_.console();
    c.line_break();
    c.write("@i " + name + ": no more than " + std::to_string(slot_count_) + " open files.");
    reporter_.stop_fatal();
  }
  auto file = files_.open_read(name);
  if (!file) return false;
  slots_[k].unread = std::move(file);
  slots_[k].link = stream_top == 0 ? -1 : stream_top;
  slots_[k].name = name;
  slots_[k].lines_read = 0;
  stream_top = k;
  return true;
}

void InputFiles::close_top(int& stream_top) {
  if (stream_top == 0) return;
  Slot& s = slots_[stream_top];
  s.file.reset();
  s.unread.reset();
  int link = s.link;
  s.link = 0;
  stream_top = link == -1 ? 0 : link;
}

bool InputFiles::file_exhausted(Slot& slot) {
  try {
    int c = buffer(slot).peek();
    return c < 0 || c == end_of_file_byte;
  } catch (const IoFailure&) {
    // A failing end test counts as the end of the file.
    return true;
  }
}

// A raw line as read_raw_line reads it, without taking its bytes.
void InputFiles::pass_raw_line(ReadBuffer& file) {
  for (;;) {
    if (file.available() == 0 && !file.refill()) break;
    size_t n = file.available();
    size_t i = find_line_stop(file.data(), n);
    file.skip(i);
    if (i < n) break;
  }
  pass_line_end(file);
}

// The passes over a stream's next lines as read_line would read them: a
// file's whole lines in its buffer in one go (pass_blocks), a line that runs
// past the buffer as read_raw_line would read it, up to a line that stops
// the pass (stops).
template <typename PassBlocks, typename Stops>
int InputFiles::pass_lines_until(int& stream_top, PassBlocks pass_blocks, Stops stops) {
  int passed = 0;
  while (stream_top != 0) {
    Slot& s = slots_[stream_top];
    // An ended file is closed here as read_line would close it.
    if (file_exhausted(s)) {
      close_top(stream_top);
      continue;
    }
    ReadBuffer& f = buffer(s);
    if (stops(f)) break;
    int lines = 0;
    size_t q = pass_blocks(f.data(), f.available(), lines);
    if (lines > 0) {
      f.skip(q);
      passed += lines;
      s.lines_read += lines;
      continue;
    }
    pass_raw_line(f);
    ++passed;
    ++s.lines_read;
  }
  return passed;
}

int InputFiles::pass_lines_without_at(int& stream_top) {
  return pass_lines_until(stream_top, lit::pass_lines_not_at,
                          [](ReadBuffer& f) { return f.peek() == '@'; });
}

int InputFiles::pass_lines_but_control(int& stream_top) {
  // A line that begins with "@" stops the pass when the byte after it may
  // make it a control or include line (or is not in the buffer yet).
  return pass_lines_until(stream_top, lit::pass_lines_not_control, [](ReadBuffer& f) {
    const uint8_t* p = f.data();
    return p[0] == '@' && (f.available() < 2 || may_be_control(p[1]));
  });
}

int InputFiles::pass_lines_without(int& stream_top, uint8_t other_stop) {
  if (stream_top == 0) return 0;
  Slot& s = slots_[stream_top];
  // Only what the buffer holds: refilling it, and the end of a file, are
  // left to read_line.
  ReadBuffer& f = buffer(s);
  int lines = 0;
  f.skip(lit::pass_lines_without(f.data(), f.available(), other_stop, lines));
  s.lines_read += lines;
  return lines;
}

bool InputFiles::read_line(int& stream_top, LineBuffer& line) {
  // The usual line is taken on a short way; what may open or close a file,
  // cut a line or translate it takes the long one.
  if (stream_top != 0) {
    Slot& s = slots_[stream_top];
    if (int len = take_plain_line(buffer(s), line); len >= 0) {
      ++s.lines_read;
      if (len > 3 && line[0] == '@' && line[1] == 'i' && line[2] == ' ') {
        line.line_end = len;
        open_include(stream_top, line);
      } else {
        last_line_cut_ = false;
        while (len > 0 && line[len - 1] == ' ') --len;
        line.line_end = len;
        return true;
      }
    }
  }
  return read_line_slowly(stream_top, line);
}

bool InputFiles::read_line_slowly(int& stream_top, LineBuffer& line) {
  last_line_cut_ = false;
  for (;;) {
    line.line_end = 0;
    if (stream_top == 0) return false;
    Slot& s = slots_[stream_top];
    if (file_exhausted(s)) {
      close_top(stream_top);
      if (stream_top == 0) return false;
      continue;
    }
    bool needs_translation = read_raw_line(buffer(s), line, last_line_cut_);
    ++s.lines_read;
    if (line.line_end > 3 && line[0] == '@' && line[1] == 'i' && line[2] == ' ') {
      open_include(stream_top, line);
      continue;
    }
    int end = line.line_end;
    while (end > 0 && line[end - 1] == ' ') --end;
    line.line_end = end;
    if (needs_translation) {
      const CharTable& table = reporter_.character_table();
      for (int i = 0; i < end; ++i) line[i] = table[line[i]];
    }
    return true;
  }
}

void InputFiles::open_include(int& stream_top, const LineBuffer& raw) {
  std::string name;
  for (int i = 3; i < raw.line_end && raw[i] != ' '; ++i) name.push_back(static_cast<char>(raw[i]));
  if (open_on_stream(stream_top, name)) return;
  if (open_on_stream(stream_top, name + ".CHI")) return;
  if (open_on_stream(stream_top, name + ".CHG")) return;
  Console& c = reporter_.console();
  c.line_break();
  c.write("@i " + name + ": Include file not found.");
  reporter_.stop_fatal();
}

}  // namespace lit
