#include "common/input_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/change_merger.h"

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

// The merger on an in-memory master and change files; each delivered line is
// recorded with the console text it caused.
class Merging : public ::testing::Test {
 protected:
  std::vector<std::string> run(const std::vector<std::string>& changes) {
    InputFiles in(files, reporter, 6);
    ChangeMerger m(in, reporter, line);
    struct Where : LocationDisplay {
      ChangeMerger& m;
      explicit Where(ChangeMerger& mm) : m(mm) {}
      void show(Console& c) override { m.show_location(c); }
    } where(m);
    reporter.set_location(&where);
    in.open_on_stream(m.master_top, "m");
    for (const auto& c : changes) {
      ++m.change_count;
      in.open_on_stream(m.change_top[m.change_count], c);
    }
    for (int k = m.change_count; k >= 1; --k) m.prime_change(k);
    std::vector<std::string> out;
    for (int guard = 0; guard < 1000; ++guard) {
      m.next_line();
      if (m.input_ended) break;
      out.emplace_back(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
    }
    m.report_unmatched_changes();
    reporter.set_location(nullptr);
    return out;
  }
  MemoryFileSystem files;
  CapturedConsole console;
  Reporter reporter{console};
  LineBuffer line;
};

TEST_F(Merging, ReplacesMatchedLines) {
  files.files["m"] = "a\nb\nc\nd\n";
  files.files["c1"] = "note\n@x\n\nb\nc\n@y\nB\n@z\n";
  EXPECT_EQ(run({"c1"}), (V{"a", "B", "d"}));
  EXPECT_EQ(console.text(), "");
}

// An empty line inside an @x part is a pending line of length 0: it
// matches an empty input line and nothing else.
TEST_F(Merging, EmptyPendingLineInTheXPart) {
  files.files["m"] = "a\n\nb\nc\n";
  files.files["c1"] = "@x\na\n\nb\n@y\nX\n@z\n";
  EXPECT_EQ(run({"c1"}), (V{"X", "c"}));
  EXPECT_EQ(console.text(), "");

  files.files["m"] = "a\nq\nb\nc\n";
  EXPECT_EQ(run({"c1"}), (V{"X", "c"}));
  EXPECT_EQ(console.text(),
            "\n! Hmm... 1 of the preceding lines failed to match. (change file #1 l.5)\n@y\n   ");
}

TEST_F(Merging, SecondFileChangesAReplacementLine) {
  files.files["m"] = "a\nb\nc\n";
  files.files["c1"] = "@x\nb\n@y\nb1\nb2\nb3\n@z\n";
  files.files["c2"] = "@x\nb2\n@y\nB2\n@z\n";
  EXPECT_EQ(run({"c1", "c2"}), (V{"a", "b1", "B2", "b3", "c"}));
}

TEST_F(Merging, SecondFileMatchesAcrossTheEndOfTheFirst) {
  files.files["m"] = "a\nb\nc\nd\n";
  files.files["c1"] = "@x\nb\n@y\nb1\n@z\n";
  files.files["c2"] = "@x\nb1\nc\n@y\nX\n@z\n";
  EXPECT_EQ(run({"c1", "c2"}), (V{"a", "X", "d"}));
  EXPECT_EQ(console.text(), "");
}

TEST_F(Merging, LowerNumberedFileTakesTheLine) {
  files.files["m"] = "a\nb\n";
  files.files["c1"] = "@x\na\n@y\nA1\n@z\n";
  files.files["c2"] = "@x\na\n@y\nA2\n@z\n";
  EXPECT_EQ(run({"c1", "c2"}), (V{"A1", "b"}));
  EXPECT_EQ(console.text(), "\n! Change file #2: entry did not match. (change file #2 l.2)\na\n  ");
}

}  // namespace
}  // namespace lit
