/*
 * Collects section numbers, starred titles and the signs of the closing lists in one pass, jumping
 * from one backslash or per-cent sign to the next. The unread text lies between p_ and end_; run
 * refills the buffer before handling a construct, so control and the methods it calls can look
 * ahead without reading. control takes the word after a backslash and passes section starts and
 * definitions on. agrees later compares the result with a full rendering.
 */
#include "lithtml/prescan.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace lithtml {
namespace {

constexpr std::size_t kBlock = 1 << 18;
constexpr std::size_t kLookahead = 1 << 16;
constexpr std::size_t kTitleText = 4096;  // read for a title at most
constexpr int kMaxDigits = 9;

bool is_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

class Scanner {
 public:
  explicit Scanner(InputSource& source) : source_(source), buffer_(new char[kBlock + kLookahead]) {
    // An empty range makes run fill the buffer on its first turn.
    p_ = end_ = buffer_.get();
  }

  Prescan run() {
    for (;;) {
      if (!done_ && static_cast<std::size_t>(end_ - p_) < kLookahead) refill();
      if (p_ == end_) break;
      // The state is a member, not a loop inside one call, so a comment may be longer than the
      // buffer.
      if (in_comment_) {
        skip_comment();
        continue;
      }
      const char* q = next_special();
      if (q == nullptr) {
        p_ = end_;
        continue;
      }
      if (!done_ && static_cast<std::size_t>(end_ - q) < kLookahead) {
        p_ = q;  // read on first, so that the construct lies in the buffer
        refill();
        continue;
      }
      p_ = q + 1;
      if (*q == '%') {
        in_comment_ = true;
      } else {
        control();
      }
    }
    return std::move(result_);
  }

 private:
  // Moves the unread rest to the front and fills up behind it. The source may return less than
  // asked for; only 0 means its end. run calls this with fewer than kLookahead bytes left, so
  // there is room for more than kBlock new ones.
  void refill() {
    char* buf = buffer_.get();
    std::size_t keep = end_ - p_;
    if (keep > 0 && p_ != buf) std::memmove(buf, p_, keep);
    std::size_t got = 0, room = kBlock + kLookahead - keep;
    while (got < room) {
      std::size_t k = source_.read(buf + keep + got, room - got);
      if (k == 0) {
        done_ = true;
        break;
      }
      got += k;
    }
    p_ = buf;
    end_ = buf + keep + got;
    percent_ = nullptr;  // the text has moved
  }

  // The next backslash or per-cent sign. Per-cent signs are rare: the
  // place of the next one (or the buffer's end) is kept until the scan
  // passes it or the buffer is filled again.
  const char* next_special() {
    // Without the kept place, each backslash would cost a search for a per-cent sign through the
    // rest of the buffer.
    auto n = static_cast<std::size_t>(end_ - p_);
    auto bs = static_cast<const char*>(std::memchr(p_, '\\', n));
    if (percent_ == nullptr || percent_ < p_) {
      percent_ = static_cast<const char*>(std::memchr(p_, '%', n));
      if (percent_ == nullptr) percent_ = end_;
    }
    if (percent_ < end_ && (bs == nullptr || percent_ < bs)) return percent_;
    return bs;
  }

  void skip_comment() {
    while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
    if (p_ < end_) in_comment_ = false;
  }

  // p_ is just after a backslash.
  void control() {
    if (p_ == end_) return;
    // One character after the backslash is used up with it. In \\M9 the second backslash goes
    // here, so M9 is plain text; \% likewise starts no comment.
    if (!is_letter(*p_)) {
      ++p_;
      return;
    }
    const char* word = p_;
    // The digit decides: \M1 starts a section, while \Macro is read below as a whole name.
    if ((*p_ == 'M' || *p_ == 'N') && p_ + 1 < end_ && is_digit(p_[1])) {
      ++p_;
      section_start(*word == 'N');
      return;
    }
    while (p_ < end_ && is_letter(*p_)) ++p_;
    std::string_view name(word, p_ - word);
    if (name == "inx") {
      result_.has_index = true;
    } else if (name == "fin") {
      result_.has_names = true;
    } else if (name == "ch") {
      result_.has_changes = true;
    } else if (name == "def") {
      skip_definition();
    }
  }

  void section_start(bool major) {
    std::uint32_t n = 0;
    int digits = 0;
    // Nine digits reach at most 999999999, which fits in 32 bits, so n cannot overflow.
    while (digits < kMaxDigits && p_ < end_ && is_digit(*p_)) {
      n = n * 10 + static_cast<std::uint32_t>(*p_ - '0');
      ++p_;
      ++digits;
    }
    bool changed = end_ - p_ >= 2 && p_[0] == '\\' && p_[1] == '*';
    if (changed) p_ += 2;
    result_.sections.insert(n);
    if (!major) return;
    const char* title = p_;
    if (title < end_ && *title == '.') ++title;
    while (title < end_ && (*title == ' ' || *title == '\t')) ++title;
    // The text is cut by length only; render_title finds where the title ends. p_ stays before the
    // title, so its macros are scanned like other text.
    std::size_t length = std::min<std::size_t>(end_ - title, kTitleText);
    result_.toc.push_back({n, changed, render_title(std::string_view(title, length), n, changed)});
  }

  // \def\name{body}: the body is not read as part of the document.
  void skip_definition() {
    const char* q = p_;
    while (q < end_ && (*q == ' ' || *q == '\t')) ++q;
    // For any form but a name directly followed by a brace, p_ stays put and the scan goes on
    // after \def.
    if (end_ - q < 2 || q[0] != '\\' || !is_letter(q[1])) return;
    ++q;
    while (q < end_ && is_letter(*q)) ++q;
    if (q == end_ || *q != '{') return;
    int depth = 0;
    for (const char* b = q; b < end_; ++b) {
      // A backslash hides the next character, so \{ and \} do not change the depth.
      if (*b == '\\') {
        if (b + 1 < end_) ++b;
        continue;
      }
      if (*b == '{') ++depth;
      if (*b == '}' && --depth == 0) {
        p_ = b + 1;
        return;
      }
    }
  }

  InputSource& source_;
  std::unique_ptr<char[]> buffer_;
  // Both point into buffer_, with p_ <= end_; refill sets them anew.
  const char* p_;
  const char* end_;
  // Set once the source returns 0. From then on a short rest is all there is, and run no longer
  // refills.
  bool done_ = false;
  bool in_comment_ = false;
  const char* percent_ = nullptr;
  Prescan result_;
};

}  // namespace

Prescan prescan(InputSource& source) {
  return Scanner(source).run();
}

bool agrees(const Prescan& prescan, const Rendering& rendering) {
  // The contents are compared in order, the section numbers as a set.
  return prescan.sections == rendering.sections && prescan.toc == rendering.toc &&
         prescan.has_changes == rendering.has_changes && prescan.has_index == rendering.has_index &&
         prescan.has_names == rendering.has_names;
}

}  // namespace lithtml
