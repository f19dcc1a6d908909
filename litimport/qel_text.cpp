/*
 * Turns the raw text of Pascal comments into lines that Qel shows literally. comment_inside takes
 * off the marks; the inside then goes to commentary_lines, which tidies it into paragraphs, or to
 * escaped_lines, which keeps its layout. Both split at line feeds and pass each line to wrap_line,
 * which does the escaping itself, so callers must hand in text that is not yet escaped.
 */
#include "litimport/qel_text.h"

namespace litimport {

// Works byte by byte without looking at neighbours, so wrap_line can escape single characters and
// get the same result as for the whole text.
std::string qel_escaped(std::string_view text) {
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "$\\backslash$"; break;
      case '{': out += "\\{"; break;
      case '}': out += "\\}"; break;
      case '$': out += "\\$"; break;
      case '%': out += "\\%"; break;
      case '#': out += "\\#"; break;
      case '&': out += "\\&"; break;
      case '_': out += "\\_"; break;
      case '^': out += "\\^{}"; break;
      case '~': out += "\\~{}"; break;
      case '|': out += "$\\vert$"; break;
      case '@': out += "@@"; break;
      case '\n': out += '\n'; break;
      case '\t': out += ' '; break;
      default:
        // Bytes from 128 up pass through unchanged. The test needs the unsigned value: as a signed
        // char they would be negative and turn into blanks.
        if (c < 32 || c == 127)
          out += ' ';
        else
          out += ch;
    }
  }
  return out;
}

std::string_view comment_inside(std::string_view c) {
  if (c.substr(0, 2) == "//") return c.substr(2);
  // The size check keeps the subtraction from wrapping round on a token too short to hold both
  // marks, which then gives an empty inside.
  if (c.substr(0, 2) == "(*") return c.substr(2, c.size() >= 4 ? c.size() - 4 : 0);
  if (c.substr(0, 1) == "{") return c.substr(1, c.size() >= 2 ? c.size() - 2 : 0);
  return c;
}

namespace {

bool is_decoration(std::string_view line) {
  // Stays false for a line that is empty or blank, so such a line is not taken for decoration and
  // can still separate paragraphs.
  bool any = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    if (c != '*' && c != '-' && c != '=' && c != '#' && c != '~' && c != '+' && c != '_' && c != '/' &&
        c != '.' && c != '<' && c != '>')
      return false;
    any = true;
  }
  return any;
}

std::string trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return std::string(s.substr(a, b - a));
}

// Wraps one line of comment text: at the last blank before the width, or
// between two escaped characters when a word is longer than a line.
void wrap_line(std::string_view line, size_t width, std::vector<std::string>& lines) {
  std::string text;
  size_t last_blank = std::string::npos;
  for (char c : line) {
    std::string piece = qel_escaped(std::string_view(&c, 1));
    // The width counts escaped characters. With width 10, "aaaa bbbb cccc" overflows at the first
    // c: the text is cut at offset 9, that blank is dropped, and the c begins the next line.
    if (text.size() + piece.size() > width) {
      if (last_blank != std::string::npos) {
        lines.push_back(text.substr(0, last_blank));
        text = text.substr(last_blank + 1);
      } else {
        lines.push_back(text);
        text.clear();
      }
      // The rest carried over lies behind the latest blank and so holds none itself; the old
      // offset would point into the wrong text.
      last_blank = std::string::npos;
    }
    if (c == ' ' || c == '\t') last_blank = text.size();
    text += piece;
  }
  lines.push_back(text);
}

}  // namespace

std::vector<std::string> commentary_lines(std::string_view inside, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With `<=`, the piece after the last line feed is handled even when it is empty, so empty input
  // still yields one empty line here.
  while (start <= inside.size()) {
    size_t end = inside.find('\n', start);
    if (end == std::string_view::npos) end = inside.size();
    std::string line = trimmed(inside.substr(start, end - start));
    if (!is_decoration(line)) wrap_line(line, width, lines);
    start = end + 1;
  }
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Runs of empty lines are one paragraph break.
  std::vector<std::string> out;
  for (auto& l : lines)
    if (!(l.empty() && !out.empty() && out.back().empty())) out.push_back(std::move(l));
  return out;
}

}  // namespace litimport

namespace litimport {

// Unlike commentary_lines this keeps indentation, decoration and empty lines; only the CR of a CR
// LF goes, which would otherwise be escaped to a trailing blank.
std::vector<std::string> escaped_lines(std::string_view inside, size_t width) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= inside.size()) {
    size_t end = inside.find('\n', start);
    if (end == std::string_view::npos) end = inside.size();
    std::string_view line = inside.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    wrap_line(line, width, lines);
    start = end + 1;
  }
  return lines;
}

}  // namespace litimport
