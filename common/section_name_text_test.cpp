#include "common/section_name_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/char_table.h"

namespace lit {
namespace {

// What reading a section name gives: its text, where the reading stopped
// (the line and the position in it), the errors and the console.
struct NameRead {
  std::string name;
  bool input_ended = false;
  size_t line = 0;
  int pos = 0;
  std::vector<std::string> errors;
  std::string console;
  bool operator==(const NameRead&) const = default;
};

std::ostream& operator<<(std::ostream& os, const NameRead& r) {
  os << "name \"" << r.name << "\" ended " << r.input_ended << " line " << r.line << " pos "
     << r.pos << " errors";
  for (const std::string& e : r.errors) os << " \"" << e << "\"";
  return os << " console \"" << r.console << "\"";
}

// A line as the mergers deliver it: its characters, the blank after them,
// and other bytes past it that no reader may take.
void deliver(LineBuffer& line, const std::string& text) {
  std::fill(line.line_buf.begin(), line.line_buf.end(), 'q');
  std::copy(text.begin(), text.end(), line.line_buf.begin());
  line.line_end = static_cast<int>(text.size());
  line[line.line_end] = ' ';
  line.line_pos = 0;
}

// The name read from the start of the first line on.
NameRead read_name(const std::vector<std::string>& lines) {
  CapturedConsole console;
  Reporter reporter{console};
  NameTable names{reporter, 1000, 100};
  SectionNameTree sections{names, reporter};
  LineBuffer line;
  size_t at = 0;
  deliver(line, lines[0]);
  NameRead r;
  SectionNameText t = read_section_name_text(
      line, sections, reporter,
      [&] {
        if (at + 1 >= lines.size()) return false;
        deliver(line, lines[++at]);
        return true;
      },
      [&](std::string_view e) { r.errors.emplace_back(e); });
  r.name.assign(sections.section_name_buf.begin() + 1,
                sections.section_name_buf.begin() + 1 + t.length);
  r.input_ended = t.input_ended;
  r.line = at;
  r.pos = line.line_pos;
  r.console = console.text();
  return r;
}

// The same by the rules, a character at a time: a run of blanks and tabs
// is one blank, "@>" ends the name, "@" before a blank, a tab or "*" ends it
// with an error, any other "@" stays with the character after it, and past
// the buffer's last position the last one is written over.
NameRead by_rules(const std::vector<std::string>& lines) {
  constexpr int positions = SectionNameTree::buffer_size - 2;
  std::vector<char> buf(SectionNameTree::buffer_size, ' ');
  NameRead r;
  int k = 0;
  int pos = 0;
  size_t at = 0;
  auto char_at = [&](int i) {
    const std::string& s = lines[at];
    return i < static_cast<int>(s.size()) ? s[static_cast<size_t>(i)] : ' ';
  };
  auto put = [&](char c) {
    if (k < positions) ++k;
    buf[static_cast<size_t>(k)] = c;
  };
  for (;;) {
    if (pos > static_cast<int>(lines[at].size())) {
      if (at + 1 >= lines.size()) {
        r.errors.emplace_back("! Input ended in section name");
        r.input_ended = true;
        break;
      }
      ++at;
      pos = 0;
    }
    char c = char_at(pos);
    if (c == '@') {
      char d = char_at(pos + 1);
      if (d == '>') {
        pos += 2;
        break;
      }
      if (d == ' ' || d == '\t' || d == '*') {
        r.errors.emplace_back("! Section name didn't end");
        break;
      }
      put('@');
      ++pos;
      c = d;
    }
    ++pos;
    if (c == ' ' || c == '\t') {
      put(' ');
      if (buf[static_cast<size_t>(k - 1)] == ' ') --k;
    } else {
      put(c);
    }
  }
  if (k >= positions - 1) {
    r.console = "\n! Section name too long: ";
    for (size_t j = 1; j <= 25; ++j) r.console += printable(static_cast<uint8_t>(buf[j]));
    r.console += "...";
  }
  if (k > 0 && buf[static_cast<size_t>(k)] == ' ') --k;
  r.name.assign(buf.begin() + 1, buf.begin() + 1 + k);
  r.line = at;
  r.pos = pos;
  return r;
}

TEST(SectionNameText, AsTheRulesSay) {
  using Lines = std::vector<std::string>;
  const std::string a20(20, 'a'), b255(255, 'b');
  const Lines cases[] = {
      {"Name@>"},
      {"Name of sixteen chars and more@> rest"},
      {"  a \t\t b  @>"},
      {"a@@b@>", "x"},
      {"ends in blank ", "next@>"},
      {"over" + a20, a20 + " two@>"},
      {"no end"},
      {"stops @ here@>"},
      {"stops @\there"},
      {"stops@*"},
      {"at end@"},
      {"at end@", ">"},
      {std::string("eight \xe9\xff bit@>", 15)},
      {b255},        // the line's blank after its end is part of the name
      {b255, b255},  // cut at the buffer's end
      {a20 + "\t" + b255.substr(0, 200), b255, "@>"},
      {std::string(398, 'c').substr(0, 255), std::string(150, 'd') + "@>"},
      {""},
      {"", "", "x@>"},
  };
  for (const Lines& c : cases) EXPECT_EQ(read_name(c), by_rules(c)) << c[0];
  // Names of every length from every kind of byte, a run of sixteen and
  // more among them, so that each character that ends a run falls at every
  // place of a block, and the line's end and the buffer's end too.
  uint32_t seed = 4242;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  const std::string odd = std::string("@@@  \t*>\xe9", 10);
  for (int round = 0; round < 3000; ++round) {
    Lines lines;
    uint32_t rare = 2 + next(40);
    for (size_t n = 1 + next(4); lines.size() < n;) {
      std::string s;
      size_t length = next(5) == 0 ? 200 + next(56) : next(60);
      for (size_t i = 0; i < length; ++i)
        s += next(rare) == 0 ? odd[next(static_cast<uint32_t>(odd.size()))]
                             : static_cast<char>('a' + next(26));
      while (!s.empty() && s.back() == ' ') s.pop_back();  // as lines are read
      lines.push_back(s);
    }
    ASSERT_EQ(read_name(lines), by_rules(lines)) << "round " << round;
  }
}

}  // namespace
}  // namespace lit
