/*
 * Makes document text fit for HTML and takes markup out of finished HTML. append_escaped copies
 * valid UTF-8 sequences whole, using utf8_sequence_length to tell them from stray bytes. The two
 * strip functions work on text already escaped, where a bare angle bracket belongs to a tag.
 */
#include "lithtml/html_text.h"

namespace lithtml {

// Reads *p at once, so p must lie before end. A malformed or cut-off sequence gives 0.
std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end) {
  unsigned char c = *p;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // E0 80 80 would be an overlong form, so the second byte must be at least A0 here.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (static_cast<std::size_t>(end - p) < n) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return n;
}

std::size_t append_escaped(std::string& out, std::string_view s) {
  std::size_t replaced = 0;
  auto p = reinterpret_cast<const unsigned char*>(s.data());
  auto end = p + s.size();
  while (p < end) {
    unsigned char c = *p;
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\t' || c == '\n') {
      out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      out += kReplacement;
      ++replaced;
    } else if (c >= 0x80) {
      std::size_t n = utf8_sequence_length(p, end);
      // Only one byte is passed over after a failure: E2 82 41 gives two replacements and then the
      // letter A.
      if (n == 0) {
        out += kReplacement;
        ++replaced;
      } else {
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
        continue;
      }
    } else {
      out += static_cast<char>(c);
    }
    ++p;
  }
  return replaced;
}

std::string strip_links(std::string_view html) {
  std::string out;
  std::size_t i = 0;
  while (i < html.size()) {
    // The space after the a keeps longer tag names such as abbr from matching. A link tag that is
    // not closed drops the rest of the text.
    if (html.compare(i, 3, "<a ") == 0 || html.compare(i, 4, "</a>") == 0) {
      std::size_t close = html.find('>', i);
      if (close == std::string_view::npos) break;
      i = close + 1;
      continue;
    }
    out += html[i++];
  }
  return out;
}

std::string strip_tags(std::string_view html) {
  std::string out;
  bool in_tag = false;
  for (char c : html) {
    if (c == '<') {
      in_tag = true;
    } else if (c == '>') {
      in_tag = false;
    } else if (!in_tag) {
      out += c;
    }
  }
  return out;
}

}  // namespace lithtml
