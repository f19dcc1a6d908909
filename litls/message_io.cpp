/*
 * Frames messages over byte streams. The reader takes header lines up to an empty one, has
 * content_length check the length, then reads exactly that many body bytes; the writer sends the
 * same kind of frame out. The reader works on the stream buffer directly, so failures show in
 * ReadOutcome and not in the stream's state flags.
 */
#include "litls/message_io.h"

#include <cctype>

namespace lit::litls {

namespace {
// Only a is lowered, so b must already be in lower case.
bool same_letters(const std::string& a, const char* b, size_t n) {
  if (a.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}
}  // namespace

long long content_length(const std::string& line) {
  static constexpr char name[] = "content-length:";
  constexpr size_t n = sizeof name - 1;
  if (!same_letters(line, name, n)) return -1;
  size_t i = n;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  size_t start = i;
  long long v = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    v = v * 10 + (line[i] - '0');
    // Checked after each digit, so a long run of digits is refused before v can overflow.
    if (v > static_cast<long long>(MessageReader::max_body)) return -1;
    ++i;
  }
  if (i == start) return -1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i == line.size() ? v : -1;
}

bool MessageReader::read_header_line(std::string& line) {
  line.clear();
  std::streambuf* buf = in_.rdbuf();
  for (;;) {
    int c = buf->sbumpc();
    // Text cut off by the end of the input still counts as a line; the next call then returns
    // false.
    if (c == std::char_traits<char>::eof()) return !line.empty();
    if (c == '\n') break;
    // Excess bytes are dropped but still consumed, so the next call starts on a new line.
    if (line.size() < max_header_line) line.push_back(static_cast<char>(c));
  }
  // The protocol ends header lines with CR LF; a bare LF is taken too.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

ReadOutcome MessageReader::read(std::string& body) {
  std::string line;
  long long length = -1;
  bool any = false;
  bool bad = false;
  for (;;) {
    if (!read_header_line(line)) return ReadOutcome::end;
    if (line.empty()) {
      // Empty lines before a header block are passed over.
      if (!any) continue;
      break;
    }
    any = true;
    if (same_letters(line, "content-length:", 15)) {
      long long v = content_length(line);
      // A second length spoils the block, even when both agree.
      if (v < 0 || length >= 0) bad = true;
      length = v;
    } else if (line.find(':') == std::string::npos) {
      bad = true;
    }
  }
  if (bad || length < 0) return ReadOutcome::bad_header;
  body.assign(static_cast<size_t>(length), '\0');
  std::streamsize got = in_.rdbuf()->sgetn(body.data(), length);
  if (got != length) {
    body.clear();
    return ReadOutcome::end;
  }
  return ReadOutcome::message;
}

void MessageWriter::write(const std::string& body) {
  out_ << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out_.flush();
}

}  // namespace lit::litls
