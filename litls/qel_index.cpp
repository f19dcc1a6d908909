/*
 * Turns the index part of a Qel document back into entries keyed by name. read_index cuts the text
 * into lines, joins the lines of each entry between "\inx" and "\fin", and hands the joined text
 * to read_entry, which fills an IndexEntry or rejects the text. The three vectors of an entry grow
 * together, so position k in each speaks of the same section; line() relies on this.
 */
#include "litls/qel_index.h"

#include <string_view>

namespace lit::litls {

namespace {
// The views point into s and are valid only as long as its text is.
std::vector<std::string_view> lines_of(std::string_view s) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t end = s.find('\n', pos);
    if (end == std::string_view::npos) end = s.size();
    std::string_view l = s.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    out.push_back(l);
    pos = end + 1;
  }
  return out;
}

// One entry's text after "\:": the kind, the name in braces, then the
// section numbers.
bool read_entry(std::string_view s, IndexEntry& e) {
  size_t i = 0;
  if (s.size() >= 2 && s[0] == '\\' &&
      std::string_view("\\|9.&").find(s[1]) != std::string_view::npos)
    i = 2;
  if (i >= s.size() || s[i] != '{') return false;
  ++i;
  int depth = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size()) {
      e.name.push_back(s[++i]);
      continue;
    }
    if (c == '{') ++depth;
    // Only the brace that closes the name ends it; inner pairs stay in, so "{a{b}c}" gives
    // "a{b}c".
    if (c == '}' && depth-- == 0) break;
    e.name.push_back(c);
  }
  if (i >= s.size()) return false;
  ++i;
  // ", 9\*, \[11]." : numbers, each perhaps bracketed, perhaps marked.
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ',' || s[i] == ' ')) ++i;
    bool def = false;
    if (s.substr(i, 2) == "\\[") {
      def = true;
      i += 2;
    }
    int n = 0;
    // Taking six digits at most keeps n below a million, so it cannot overflow.
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 6) n = n * 10 + (s[i++] - '0');
    if (i == start) break;
    bool changed = false;
    // The mark stands inside the bracket: "\[2\*]" gives n = 2 with both def and changed set.
    if (s.substr(i, 2) == "\\*") {
      changed = true;
      i += 2;
    }
    if (def && i < s.size() && s[i] == ']') ++i;
    e.sections.push_back(n);
    e.defining.push_back(def);
    e.changed.push_back(changed);
  }
  return true;
}
}  // namespace

std::string IndexEntry::line() const {
  std::string s = name + ":";
  for (size_t k = 0; k < sections.size(); ++k) {
    s += k == 0 ? " " : ", ";
    std::string n = std::to_string(sections[k]) + (changed[k] ? "*" : "");
    s += defining[k] ? "[" + n + "]" : n;
  }
  return s + ".";
}

std::multimap<std::string, IndexEntry> read_index(const std::string& qel) {
  std::multimap<std::string, IndexEntry> index;
  std::vector<std::string_view> lines = lines_of(qel);
  size_t i = 0;
  while (i < lines.size() && lines[i] != "\\inx") ++i;
  std::vector<std::string> entries;
  // Without "\inx", i is already at the end and the loop does not run.
  for (++i; i < lines.size() && lines[i] != "\\fin"; ++i) {
    std::string_view l = lines[i];
    if (l.substr(0, 2) == "\\:") {
      entries.emplace_back(l.substr(2));
    } else if (!entries.empty()) {
      // A line broken before a control sequence ends with "%"; one broken
      // at a blank lost that blank.
      std::string& e = entries.back();
      if (!e.empty() && e.back() == '%')
        e.pop_back();
      else
        e.push_back(' ');
      e.append(l);
    }
  }
  for (const std::string& text : entries) {
    IndexEntry e;
    // The pair's key is built before its value, so e.name is copied before e is moved from.
    if (read_entry(text, e)) index.emplace(e.name, std::move(e));
  }
  return index;
}

}  // namespace lit::litls
