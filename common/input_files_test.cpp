#include "common/input_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace lit {
namespace {

class Lines : public ::testing::Test {
 protected:
  std::vector<std::string> read_all(const std::string& name, int slots = 6) {
    InputFiles in(files, reporter, slots);
    int top = 0;
    std::vector<std::string> out;
    if (!in.open_on_stream(top, name)) return {"<not opened>"};
    LineBuffer line;
    while (in.read_line(top, line))
      out.emplace_back(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
    EXPECT_EQ(top, 0);
    return out;
  }
  MemoryFileSystem files;
  CapturedConsole console;
  Reporter reporter{console};
};

using V = std::vector<std::string>;

TEST_F(Lines, LineEnds) {
  struct Case {
    std::string text;
    V want;
  } cases[] = {
      {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\n\rb", {"a", "", "b"}},
      {"", {}},
      {"x\x1ay\nz", {"x"}},  // byte 26 ends the file, also inside a line
      {"x\n\x1a\ny", {"x"}},
      {"ab  \t  \n", {"ab  \t"}},  // blanks trimmed, the tab stays
      {"    \n", {""}},
      {std::string("a\x01\x7f\xff", 4), {"a   "}},
      {"@i\n", {"@i"}},
      {"@i \n", {"@i"}},  // three characters: not an include line
      {"@I x\n", {"@I x"}},
  };
  for (const auto& c : cases) {
    files.files["f"] = c.text;
    EXPECT_EQ(read_all("f"), c.want) << c.text;
  }
}

TEST_F(Lines, EightBitTableKeepsHighBytesOnly) {
  files.files["f"] = std::string("a\x01\x7f\x80\xc3\xa9\xff\t", 8);
  EXPECT_EQ(read_all("f"), V{"a" + std::string(6, ' ') + "\t"});
  reporter.set_character_table(eight_bit_char_table);
  // Control characters and 127 still become blanks.
  EXPECT_EQ(read_all("f"), V{std::string("a  \x80\xc3\xa9\xff\t", 8)});
}

TEST_F(Lines, LongLinesAreCutAt255) {
  files.files["f"] = std::string(300, 'a') + "\nb\n";
  V got = read_all("f");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::string(255, 'a'));
  EXPECT_EQ(got[1], "b");
}

// Whether a line lost characters: only what stands past the 255th counts,
// and blanks there would have been trimmed anyway. The read buffer may end
// inside the long line (the 65536-byte read buffer is crossed by the first
// line of the last case).
TEST_F(Lines, ALineThatLosesCharactersIsTold) {
  struct Case {
    const char* what;
    std::string line;
    bool cut;
  } cases[] = {
      {"exactly 255", std::string(255, 'a'), false},
      {"256", std::string(256, 'a'), true},
      {"blanks past the 255th", std::string(250, 'a') + std::string(30, ' '), false},
      {"a tab past the 255th", std::string(255, 'a') + " \t", true},
      {"a word after blanks", std::string(255, 'a') + "   b", true},
      {"blanks then cut in a block", std::string(240, 'a') + std::string(40, ' ') + "x", true},
      {"across the read buffer", std::string(65540, 'a'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files["f"] = c.line + "\nshort\n";
    InputFiles in(files, reporter, 6);
    int top = 0;
    ASSERT_TRUE(in.open_on_stream(top, "f"));
    LineBuffer line;
    ASSERT_TRUE(in.read_line(top, line));
    EXPECT_EQ(in.last_line_cut(), c.cut);
    ASSERT_TRUE(in.read_line(top, line));
    EXPECT_FALSE(in.last_line_cut());
    EXPECT_FALSE(in.read_line(top, line));
    EXPECT_FALSE(in.last_line_cut());
  }
}

// Lines long enough to be read sixteen bytes at a time: a stop or a byte
// the character table changes may stand at any place of a block.
TEST_F(Lines, StopsAndOddBytesInLongLines) {
  std::string a16(16, 'a'), b15(15, 'b');
  struct Case {
    std::string text;
    V want;
  } cases[] = {
      {a16 + "\n" + a16 + "x\r" + b15, {a16, a16 + "x", b15}},
      {a16 + a16 + "\r\n" + b15 + "c\n", {a16 + a16, b15 + "c"}},
      {a16 + "\x01" + b15 + "\x80" + a16, {a16 + " " + b15 + " " + a16}},
      {a16 + "\t" + a16 + "\xff\n", {a16 + "\t" + a16 + " "}},  // its blank is not trimmed
      {a16 + b15 + "\x1a" + a16, {a16 + b15}},
      {std::string(250, 'a') + "\x02" + std::string(40, 'b') + "\x03\n",
       {std::string(250, 'a') + " " + std::string(4, 'b')}},
  };
  for (const auto& c : cases) {
    files.files["f"] = c.text;
    EXPECT_EQ(read_all("f"), c.want) << c.text;
  }
}

// Random files of every line shape, read as a whole: short and long lines,
// blanks and tabs at their ends, every line end, a carriage return as the
// last byte of the read buffer, bytes the character table changes, byte 26,
// at signs. What the reader gives must be what the rules give:
// a line ends at a carriage return (with a line feed after it), or a line
// feed; byte 26 ends the file; characters past the 255th are dropped (told
// unless they are blanks); trailing blanks go; other bytes than printable
// ASCII and the tab become blanks.
TEST_F(Lines, RandomFilesReadAsTheRulesSay) {
  struct Read {
    std::string text;
    bool cut;
    bool operator==(const Read&) const = default;
  };
  auto by_rules = [](const std::string& file) {
    std::vector<Read> out;
    size_t i = 0;
    while (i < file.size() && file[i] != '\x1a') {
      std::string raw;
      while (i < file.size() && file[i] != '\r' && file[i] != '\n' && file[i] != '\x1a')
        raw += file[i++];
      if (i < file.size() && file[i] == '\r') {
        ++i;
        if (i < file.size() && file[i] == '\n') ++i;
      } else if (i < file.size() && file[i] == '\n') {
        ++i;
      }
      bool cut = raw.size() > 255 && raw.find_first_not_of(' ', 255) != std::string::npos;
      if (raw.size() > 255) raw.resize(255);
      while (!raw.empty() && raw.back() == ' ') raw.pop_back();
      for (char& c : raw) {
        auto u = static_cast<unsigned char>(c);
        if ((u < 32 && u != '\t') || u > 126) c = ' ';
      }
      out.push_back({raw, cut});
    }
    return out;
  };
  std::mt19937 random(20270104);
  const std::string alphabet = "aaaaaaaabbbbccc  @";
  const std::string odd = std::string("\t\x01\x7f\x80\xe9\xff\x1a", 7);
  for (int round = 0; round < 300; ++round) {
    std::string file;
    size_t target = round % 10 == 0 ? 65536 + 700 : random() % 3000;
    while (file.size() < target) {
      int shape = static_cast<int>(random() % 10);
      size_t length = shape < 6 ? random() % 40 : shape < 9 ? 240 + random() % 30 : random() % 400;
      std::string line;
      for (size_t k = 0; k < length; ++k) {
        if (random() % 200 == 0)
          line += odd[random() % (round % 3 == 0 ? odd.size() : odd.size() - 1)];
        else
          line += alphabet[random() % alphabet.size()];
      }
      if (random() % 8 == 0) line += "   ";
      file += line;
      const char* ends[] = {"\n", "\r\n", "\r", "\n", "\n"};
      file += ends[random() % 5];
    }
    files.files["f"] = file;
    InputFiles in(files, reporter, 6);
    int top = 0;
    ASSERT_TRUE(in.open_on_stream(top, "f"));
    LineBuffer line;
    std::vector<Read> got;
    while (in.read_line(top, line)) {
      std::string text(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
      got.push_back({text, in.last_line_cut()});
    }
    std::vector<Read> want = by_rules(file);
    ASSERT_EQ(got.size(), want.size()) << "round " << round;
    for (size_t k = 0; k < want.size(); ++k)
      ASSERT_EQ(got[k], want[k]) << "round " << round << " line " << k << ": " << want[k].text;
  }
}

// A line whose carriage return is the last byte the read buffer holds: the
// line feed after it, read with the next buffer, belongs to the same end.
TEST_F(Lines, CarriageReturnAtTheEndOfTheReadBuffer) {
  for (int length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    std::string file;
    size_t before = 65536 - static_cast<size_t>(length) - 1;
    while (file.size() + 200 <= before) file += std::string(99, 'f') + "\n";
    file += std::string(before - file.size() - 1, 'g') + "\n";
    size_t fillers = static_cast<size_t>(std::count(file.begin(), file.end(), '\n'));
    file += std::string(static_cast<size_t>(length), 'x') + "\r\nnext\n";
    ASSERT_EQ(file[65535], '\r');
    files.files["f"] = file;
    V got = read_all("f");
    ASSERT_EQ(got.size(), fillers + 2);
    EXPECT_EQ(got[fillers], std::string(static_cast<size_t>(length), 'x'));
    EXPECT_EQ(got[fillers + 1], "next");
  }
}

TEST_F(Lines, LongLineAcrossTheReadBuffer) {
  std::string text = std::string(4090, 'x') + "\n" + std::string(20, 'y') + "\r\nz";
  files.files["f"] = text;
  V got = read_all("f");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], std::string(255, 'x'));
  EXPECT_EQ(got[1], std::string(20, 'y'));
  EXPECT_EQ(got[2], "z");
}

TEST_F(Lines, IncludesNestAndTryTheirExtensions) {
  files.files["m"] = "1\n@i a second word\n2\n@i b\n3\n@i e\n4";
  files.files["a"] = "a1\n@i c\na2";
  files.files["b.CHI"] = "b1";
  files.files["c.CHG"] = "c1";
  files.files["e"] = "";
  EXPECT_EQ(read_all("m"), (V{"1", "a1", "c1", "a2", "2", "b1", "3", "4"}));
}

TEST_F(Lines, MissingIncludeIsFatal) {
  files.files["m"] = "1\n@i gone x\n";
  EXPECT_THROW(read_all("m"), RunStop);
  EXPECT_EQ(console.text(), "\n@i gone: Include file not found.");
  EXPECT_EQ(reporter.run_status(), RunStatus::fatal);
}

TEST_F(Lines, TooManyOpenFiles) {
  files.files["m"] = "@i m\n";
  EXPECT_THROW(read_all("m", 3), RunStop);
  EXPECT_EQ(console.text(), "\n@i m: no more than 3 open files.");
}

// Passing over the lines without "@" and reading on must find the same
// lines beginning with "@", at the same line numbers, as reading every line.
TEST_F(Lines, PassingLinesWithoutAtKeepsControlLinesAndCounts) {
  using Found = std::vector<std::pair<int, std::string>>;
  auto found_by_reading = [&](const std::string& name) {
    InputFiles in(files, reporter, 6);
    int top = 0;
    EXPECT_TRUE(in.open_on_stream(top, name));
    LineBuffer line;
    Found out;
    for (int n = 1; in.read_line(top, line); ++n)
      if (line.line_end > 0 && line[0] == '@')
        out.emplace_back(n, std::string(reinterpret_cast<const char*>(line.line_buf.data()),
                                        static_cast<size_t>(line.line_end)));
    return out;
  };
  auto found_by_passing = [&](const std::string& name) {
    InputFiles in(files, reporter, 6);
    int top = 0;
    EXPECT_TRUE(in.open_on_stream(top, name));
    LineBuffer line;
    Found out;
    int n = 0;
    for (;;) {
      n += in.pass_lines_without_at(top);
      if (!in.read_line(top, line)) break;
      ++n;
      // After an include line this is the first line of the included file.
      if (line.line_end > 0 && line[0] == '@')
        out.emplace_back(n, std::string(reinterpret_cast<const char*>(line.line_buf.data()),
                                        static_cast<size_t>(line.line_end)));
    }
    EXPECT_EQ(top, 0);
    return out;
  };
  std::string a40(40, 'a');
  files.files["inc"] = "i1\n@x inc\ni2";
  files.files["none"] = "";
  const std::string cases[] = {
      "a\rb\r\n@x\nc\n@y \n\n@z",
      "@x\n\r\n\n\r@y\r\r\n",
      a40 + "\n" + a40 + "@x\r\n@" + a40 + "\r" + a40,
      std::string(5000, 'b') + "\n@z\n" + std::string(70000, 'c') + "\r\n@y\n",
      "a\n@x\x1a\n@y\n",  // byte 26 ends the file, also inside a line
      "a\n\x1a@x\n",
      "1\n@i inc\n2\n@i none\n@y\n3",  // lines of an include file are counted too
      "\x01@x\n \t@y\n@\x01\n",
  };
  for (const std::string& text : cases) {
    files.files["f"] = text;
    EXPECT_EQ(found_by_passing("f"), found_by_reading("f")) << text;
  }
  // Many short lines, so that line ends of every kind, lines beginning
  // with "@" and a byte 26 fall at every place of a block and of the read
  // buffer, a carriage return and its line feed on either side of a border.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int round = 0; round < 4; ++round) {
    std::string text;
    while (text.size() < 3 * ReadBuffer::buffer_size) {
      if (next(8) == 0) text += '@';
      size_t length = next(40);
      for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + next(26));
      const char* ends[] = {"\n", "\r", "\r\n"};
      text += ends[next(3)];
    }
    if (round == 3) text[text.size() - 1000] = '\x1a';
    files.files["f"] = text;
    EXPECT_EQ(found_by_passing("f"), found_by_reading("f")) << "round " << round;
  }
}

// Passing over the lines that are no control lines and reading on must
// find the same control lines, at the same line numbers, as reading every
// line; an include line is never passed, so the control lines of an
// included file are found too.
TEST_F(Lines, PassingLinesButControlLinesKeepsControlLinesAndCounts) {
  using Found = std::vector<std::pair<int, std::string>>;
  auto is_control = [](const LineBuffer& line) {
    char c = line.line_end >= 2 && line[0] == '@' ? static_cast<char>(line[1]) : 0;
    return c == 'x' || c == 'X' || c == 'y' || c == 'Y' || c == 'z' || c == 'Z';
  };
  auto text_of = [](const LineBuffer& line) {
    return std::string(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
  };
  auto found_by_reading = [&](const std::string& name) {
    InputFiles in(files, reporter, 6);
    int top = 0;
    EXPECT_TRUE(in.open_on_stream(top, name));
    LineBuffer line;
    Found out;
    for (int n = 1; in.read_line(top, line); ++n)
      if (is_control(line)) out.emplace_back(n, text_of(line));
    return out;
  };
  auto found_by_passing = [&](const std::string& name) {
    InputFiles in(files, reporter, 6);
    int top = 0;
    EXPECT_TRUE(in.open_on_stream(top, name));
    LineBuffer line;
    Found out;
    int n = 0;
    for (;;) {
      n += in.pass_lines_but_control(top);
      if (!in.read_line(top, line)) break;
      ++n;
      if (is_control(line)) out.emplace_back(n, text_of(line));
    }
    EXPECT_EQ(top, 0);
    return out;
  };
  std::string a300(300, 'a');
  files.files["inc"] = "i1\n@<x@>\n@x inc\n@d\ni2";
  files.files["none"] = "";
  // The bytes that end the read buffer's first fill: "@" as its last byte,
  // its letter in the next fill.
  std::string filler;
  while (filler.size() + 100 < ReadBuffer::buffer_size - 1) filler += std::string(98, 'f') + "\n";
  filler += std::string(ReadBuffer::buffer_size - 2 - filler.size(), 'g') + "\n";
  const std::string cases[] = {
      "a\n@<name@>=\n@x\nc\n@ \n@y \n@d x==1\n\n@z",
      "@X\n@Y\r\n@Z\r@*\n@@\n@\n@",
      "@\r\n@x\r@\n@y\n@\r\r\n@z",
      "@i inc\n@y\n3",  // an include line is read, its control lines found
      "1\n@i none\n@i\n@i \n@I inc\n@x",
      "@" + a300 + "\n@x" + a300 + "\n@z" + a300,
      "@a\x1a\n@x\n",  // byte 26 ends the file, also inside a line
      "@\x1a@x\n",
      std::string("@\xf8\n@\x01x\n@\x80y\n@x\xff\n", 15),
      filler + "@x\n@a\n@z",
      filler + "@a\n@y",
      filler + "@\n@z",
  };
  for (const std::string& text : cases) {
    files.files["f"] = text;
    EXPECT_EQ(found_by_passing("f"), found_by_reading("f")) << text;
  }
  // Many short lines, many of them beginning with "@" and one of the
  // letters or bytes that decide, so that they fall at every place of the
  // read buffer, and a line end of every kind after them.
  uint32_t seed = 54321;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  const std::string seconds("xXyYzZiI<d* \t\x01\xff\r\n@", 18);
  for (int round = 0; round < 4; ++round) {
    std::string text;
    while (text.size() < 3 * ReadBuffer::buffer_size) {
      if (next(2) == 0)
        text += std::string("@") + seconds[next(static_cast<uint32_t>(seconds.size()))];
      size_t length = next(12);
      for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + next(26));
      const char* ends[] = {"\n", "\r", "\r\n"};
      text += ends[next(3)];
    }
    if (round == 3) text[text.size() - 1000] = '\x1a';
    files.files["f"] = text;
    EXPECT_EQ(found_by_passing("f"), found_by_reading("f")) << "round " << round;
  }
}

// A reader that looks for "@" and "|" must find the same lines, at the same
// line numbers, whether it passes the lines without them or reads every
// line; lines cut at the 255th character must reach it too.
TEST_F(Lines, PassingLinesWithoutStopsKeepsTheLinesThatHoldThem) {
  using Found = std::vector<std::pair<int, std::string>>;
  auto wanted = [](const LineBuffer& line, bool cut) {
    for (int i = 0; i < line.line_end; ++i)
      if (line[i] == '@' || line[i] == '|') return true;
    return cut;
  };
  auto text = [](const LineBuffer& line) {
    return std::string(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
  };
  auto found = [&](const std::string& name, bool passing) {
    InputFiles in(files, reporter, 6);
    int top = 0;
    EXPECT_TRUE(in.open_on_stream(top, name));
    LineBuffer line;
    Found out;
    int n = 0;
    for (;;) {
      if (passing) n += in.pass_lines_without(top, '|');
      if (!in.read_line(top, line)) break;
      ++n;
      if (wanted(line, in.last_line_cut())) out.emplace_back(n, text(line));
    }
    EXPECT_EQ(top, 0);
    return out;
  };
  std::string a200(200, 'a');
  files.files["inc"] = "i1\n|inc|\ni2";
  const std::string cases[] = {
      "a\rb\r\n@x\nc\n|y| \n\n@z",
      "\n\r\n\n\r@\r\r\n",
      a200 + a200 + "\nb\n" + a200 + "       \nc\n" + a200 + std::string(55, 'b') + "\nd\n",
      a200 + std::string(56, 'b') + "\n" + a200 + std::string(56, ' ') + "x\n",
      std::string(5000, 'b') + "\n@z\n" + std::string(70000, 'c') + "\r\n|y\n",
      "a\nb\x1a\nc|\n",  // byte 26 ends the file, also inside a line
      "a\n\x1a|x\n",
      "1\n@i inc\n2\n|\n3",  // lines of an include file are counted too
      "\x01@x\n \t|y\n\x01\n",
  };
  for (const std::string& t : cases) {
    files.files["f"] = t;
    EXPECT_EQ(found("f", true), found("f", false)) << t;
  }
  // Lines of every length and line end, with stops and bytes 26 at every
  // place of a block and of the read buffer, a carriage return and its line
  // feed on either side of a border.
  uint32_t seed = 4711;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int round = 0; round < 6; ++round) {
    std::string t;
    while (t.size() < 3 * ReadBuffer::buffer_size) {
      size_t length = next(10) == 0 ? 230 + next(40) : next(90);
      for (size_t i = 0; i < length; ++i) {
        uint32_t k = next(400);
        t += k == 0 ? '@' : k == 1 ? '|' : k == 2 ? '\t' : static_cast<char>('a' + k % 26);
      }
      const char* ends[] = {"\n", "\r", "\r\n"};
      t += ends[next(3)];
    }
    if (round == 5) t[t.size() - 1000] = '\x1a';
    files.files["f"] = t;
    EXPECT_EQ(found("f", true), found("f", false)) << "round " << round;
  }
}

TEST_F(Lines, SlotsAreSizedToMemory) {
  AmpleMemory ample;
  EXPECT_EQ(obtain_slot_count(ample, 6), 6);
  LimitedMemory four(4 * slot_bytes + 100);
  EXPECT_EQ(obtain_slot_count(four, 6), 4);
  LimitedMemory one(slot_bytes * 2 - 1);
  EXPECT_EQ(obtain_slot_count(one, 6), 0);
}

}  // namespace
}  // namespace lit
