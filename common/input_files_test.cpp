#include "common/input_files.h"

#include <gtest/gtest.h>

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

TEST_F(Lines, LongLinesAreCutAt255) {
  files.files["f"] = std::string(300, 'a') + "\nb\n";
  V got = read_all("f");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], std::string(255, 'a'));
  EXPECT_EQ(got[1], "b");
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
