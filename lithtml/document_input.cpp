/*
 * Keeps a window on the document in one buffer: refill moves the unread bytes to the front and
 * reads on behind them, and ready decides when that is needed. A macro body is read by pointing p
 * and end at it, with the place to come back to on a stack. The buffer must not be refilled while
 * that stack holds pointers into it.
 */
#include "lithtml/document_input.h"

#include <cstring>

namespace lithtml {
namespace {

constexpr char kEndOfFile = 26;

}  // namespace

std::size_t TextFile::read(std::uint8_t* buf, std::size_t n) {
  std::size_t k = text_.size() < n ? text_.size() : n;
  if (k > 0) std::memcpy(buf, text_.data(), k);
  text_.remove_prefix(k);
  return k;
}

DocumentInput::DocumentInput(lit::InputFile& file)
    : file_(file), buffer_(new char[kBlock + kLookahead]) {
  p = end = buffer_.get();
  refill();
}

void DocumentInput::refill() {
  char* buf = buffer_.get();
  std::size_t keep = end - p;
  if (keep > 0 && p != buf) std::memmove(buf, p, keep);
  std::size_t got = 0;
  std::size_t room = kBlock + kLookahead - keep;
  while (!file_done_ && got < room) {
    std::size_t k = file_.read(reinterpret_cast<std::uint8_t*>(buf + keep + got), room - got);
    if (k == 0) {
      file_done_ = true;
      break;
    }
    // Byte 26 and what follows it are dropped: of "ab", 26, "c", two bytes are kept.
    if (const void* eof = std::memchr(buf + keep + got, kEndOfFile, k)) {
      k = static_cast<const char*>(eof) - (buf + keep + got);
      file_done_ = true;
    }
    got += k;
  }
  bytes_read_ += got;
  p = buf;
  end = buf + keep + got;
  if (end > buf) last_byte_ = end[-1];
}

bool DocumentInput::ready() {
  for (;;) {
    while (p == end && !saved_.empty()) {
      p = saved_.back().p;
      end = saved_.back().end;
      saved_.pop_back();
    }
    if (saved_.empty() && !file_done_ && static_cast<std::size_t>(end - p) < kLookahead) {
      refill();
      continue;
    }
    return p != end;
  }
}

void DocumentInput::enter_body(std::string_view body) {
  saved_.push_back({p, end});
  p = body.data();
  end = body.data() + body.size();
}

void DocumentInput::leave_bodies() {
  if (saved_.empty()) return;
  p = saved_.front().p;
  end = saved_.front().end;
  saved_.clear();
}

void DocumentInput::lines_read(const char* from, const char* to) {
  for (const char* q = from; q < to; ++q) {
    // The \r of a \r\n pair is passed over, so that the pair counts once, at its \n.
    if (*q == '\n' || (*q == '\r' && (q + 1 == to || q[1] != '\n'))) line_read();
  }
}

std::size_t DocumentInput::last_line() const {
  bool ends_line = line_ > 1 && (last_byte_ == '\n' || last_byte_ == '\r');
  return ends_line ? line_ - 1 : line_;
}

}  // namespace lithtml
