// The extractor's change merger: matching, replacement, several change files
// taking over from each other, and its diagnostics.
#include "extractor/change_merger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/merger_location.h"

namespace lit::extractor {
namespace {

using V = std::vector<std::string>;

// The merger on an in-memory master and change files; each delivered line is
// recorded with the console text it caused.
class Merging : public ::testing::Test {
 protected:
  std::vector<std::string> run(const std::vector<std::string>& changes) {
    InputFiles in(files, reporter, 6);
    ChangeMerger m(in, reporter, line);
    MergerLocation<ChangeMerger> where(m);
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

// A reader that looks only for "@" and "|" may pass the lines without
// them: it meets the same lines at the same numbers, with the same messages,
// with changes of several files pending and active.
TEST_F(Merging, PassingLinesWithoutStopsFindsWhatReadingFinds) {
  auto reader = [&](bool passing, const std::vector<std::string>& changes) {
    InputFiles in(files, reporter, 6);
    ChangeMerger m(in, reporter, line);
    MergerLocation<ChangeMerger> where(m);
    reporter.set_location(&where);
    in.open_on_stream(m.master_top, "m");
    for (const auto& c : changes) {
      ++m.change_count;
      in.open_on_stream(m.change_top[m.change_count], c);
    }
    for (int k = m.change_count; k >= 1; --k) m.prime_change(k);
    V out;
    for (int guard = 0; guard < 1000; ++guard) {
      if (passing) m.pass_lines_without('|');
      m.next_line();
      if (m.input_ended) break;
      std::string text(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
      if (text.find_first_of("@|") == std::string::npos) continue;
      out.push_back(std::to_string(m.line_number) + " " + text);
    }
    m.report_unmatched_changes();
    reporter.set_location(nullptr);
    out.push_back(console.text());
    return out;
  };
  files.files["m"] = "a\nb\n|x|\nc\nd\n@ e\nf\ng\nh\n";
  files.files["c1"] = "@x\nc\nd\n@y\nC\n|D|\n@z\n@x\nnever\n@y\n@z\n";
  files.files["c2"] = "@x\nC\n@y\n|C2|\n@z\n@x\ng\n@y\n@z\n";
  const std::vector<std::vector<std::string>> change_sets = {{}, {"c1"}, {"c2"}, {"c1", "c2"}};
  for (const auto& changes : change_sets) {
    console.clear();
    V read = reader(false, changes);
    console.clear();
    EXPECT_EQ(reader(true, changes), read) << changes.size();
  }
}

}  // namespace
}  // namespace lit::extractor
