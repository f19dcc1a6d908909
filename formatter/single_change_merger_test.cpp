#include "formatter/single_change_merger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/merger_location.h"

namespace lit::formatter {
namespace {

using V = std::vector<std::string>;

// The formatter's merging of one change file into the master, with the
// location display of its diagnostics.
class SingleMerging : public ::testing::Test {
 protected:
  V run(bool quiet = false) {
    reporter.set_front_end_quiet(quiet);
    merger.master_top = 0;
    merger.change_top = 0;
    inputs.free_all_slots();
    inputs.open_on_stream(merger.master_top, "m");
    if (files.files.count("c")) inputs.open_on_stream(merger.change_top, "c");
    merger.start_pass();
    V out;
    delivered = 0;
    mark_points.clear();
    for (int guard = 0; guard < 1000; ++guard) {
      merger.next_line();
      if (merger.input_ended) break;
      out.emplace_back(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
      delivered = static_cast<int>(out.size());
      if (merger.change_active)
        out.back() += " [change l." + std::to_string(merger.line_number) + "]";
    }
    merger.report_unmatched_changes();
    return out;
  }
  void SetUp() override { reporter.set_location(&where); }

  MemoryFileSystem files;
  CapturedConsole console;
  Reporter reporter{console};
  LineBuffer line;
  InputFiles inputs{files, reporter, 5};
  int marks = 0;
  // For each mark, how many lines had been delivered when it was made.
  int delivered = 0;
  std::vector<int> mark_points;
  SingleChangeMerger merger{inputs, reporter, line, [this] {
                              ++marks;
                              mark_points.push_back(delivered);
                            }};
  MergerLocation<SingleChangeMerger> where{merger};
};

TEST_F(SingleMerging, ReplacesAndMarksTheSection) {
  files.files["m"] = "a\nb\nc\n";
  files.files["c"] = "@x\nb\n@y\nB\n@z\n";
  EXPECT_EQ(run(), (V{"a", "B [change l.4]", "c"}));
  // When the change takes b, when B is delivered, and when the line after B
  // is asked for.
  EXPECT_EQ(marks, 3);
  EXPECT_EQ(console.text(), "");
}

// The section being read is marked by the call that starts a change, unless
// the master line taken begins a section; when a replacement line that does
// not begin a section is delivered; and by every call made while a change is
// read (the line it delivered last came from the change file).
TEST_F(SingleMerging, WhenTheSectionBeingReadIsMarked) {
  struct Case {
    const char* master;
    const char* change;
    std::vector<int> marked_after;  // lines delivered before each mark
  } cases[] = {
      {"a\nb\nc\n", "@x\nb\n@y\nB\nB2\n@z\n", {1, 1, 2, 2, 3}},
      {"a\nb\nc\n", "@x\nb\n@y\n@z\n", {1}},
      {"a\nb\nc\n", "@x\nb\nc\n@y\n@z\n", {1}},
      {"a\n@ b\nc\n", "@x\n@ b\n@y\n@ B\n@z\n", {2}},
      {"a\n@*b\nc\n", "@x\n@*b\n@y\n@*B\n@z\n", {2}},
      {"a\n@\tb\nc\n", "@x\n@\tb\n@y\nB\n@z\n", {1, 2}},
      // A section that starts inside a replacement line: both are marked.
      {"a\n@ b\nc\n", "@x\n@ b\n@y\nmore a @ b\n@z\n", {1, 2}},
      {"a\n@\nc\n", "@x\n@\n@y\n@ B\n@z\n", {2}},
      // Deleting lines from a section start gives no section a line.
      {"a\n@ b\nc\n", "@x\n@ b\n@y\n@z\n", {}},
      // "@" followed by anything else is no section start.
      {"a\n@d b\nc\n", "@x\n@d b\n@y\n@d B\n@z\n", {1, 1, 2}},
      {"a\n@<b@>=\nc\n", "@x\n@<b@>=\n@y\n@z\n", {1}},
      // The change taken by the first line also marks when the change file
      // ends before @y or the master during the match.
      {"a\nb\nc\n", "@x\nb\n", {1}},
      {"a\nb\n", "@x\nb\nc\n@y\nB\n@z\n", {1}},
      {"a\nb\n", "@x\nq\n@y\nB\n@z\n", {}},
  };
  for (const auto& c : cases) {
    files.files["m"] = c.master;
    files.files["c"] = c.change;
    run();
    EXPECT_EQ(mark_points, c.marked_after) << c.master << "|" << c.change;
  }
}

TEST_F(SingleMerging, ControlLinesInTheReplacementAreLowerCased) {
  files.files["m"] = "a\n";
  files.files["c"] = "@x\na\n@y\n@X more\n@z\n";
  EXPECT_EQ(run(), (V{"@x more [change l.4]"}));
  EXPECT_EQ(console.text(), "\n! Where is the matching @z?. (change file l.4)\n@x\n   more ");
}

TEST_F(SingleMerging, DiagnosticsCarryNoFileNumber) {
  struct Case {
    std::string master, change, console;
  } cases[] = {
      {"a\n", "@y\n", "\n! Where is the matching @x?. (change file l.1)\n@y\n   "},
      {"a\n", "@x\n\n", "\n! Change file ended after @x. (change file l.3)\n\n "},
      {"a\nb\n", "@x\na\nq\n@y\nA\n@z\n",
       "\n! Hmm... 1 of the preceding lines failed to match. (change file l.4)\n@y\n   "},
      {"a\nb\n", "@x\nb\n@y\nB\n@z\n@x\nzz\n@y\n@z\n",
       "\n! Change file entry did not match. (change file l.7)\nzz\n   "},
      {"a\n", "@x\na\nb\n@y\n@z\n",
       "\n! LIT file ended during a change. (l.2)\n\n "
       "\n! Change file entry did not match. (change file l.3)\nb\n  "},
  };
  for (const auto& c : cases) {
    files.files["m"] = c.master;
    files.files["c"] = c.change;
    console.clear();
    run();
    EXPECT_EQ(console.text(), c.console) << c.change;
  }
}

TEST_F(SingleMerging, ChangeFileEndingEarly) {
  // Ending before @y switches the change off again: the line the failed read
  // left (empty) is delivered and no second message follows.
  files.files["m"] = "a\nb\n";
  files.files["c"] = "@x\na\n";
  EXPECT_EQ(run(), (V{"", "b"}));
  EXPECT_EQ(console.text(), "\n! Change file ended before @y. (change file l.3)\n\n ");

  console.clear();
  files.files["m"] = "a\n";
  files.files["c"] = "@x\na\n@y\nA\n";
  EXPECT_EQ(run(), (V{"A [change l.4]"}));
  EXPECT_EQ(console.text(), "\n! Change file ended without @z. (change file l.5)\n\n ");
}

TEST_F(SingleMerging, QuietInTheFirstPass) {
  files.files["m"] = "a\n";
  files.files["c"] = "@z\n@x\nq\n@y\n@z\n";
  run(true);
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(reporter.run_status(), RunStatus::clean);
}

TEST_F(SingleMerging, WithoutAChangeFile) {
  files.files["m"] = "a\nb\n";
  files.files.erase("c");
  EXPECT_EQ(run(), (V{"a", "b"}));
  EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace lit::formatter

namespace lit::formatter {
namespace {

TEST_F(SingleMerging, APassStartsPastAnEmptyLineAfterThePriming) {
  files.files["m"] = "a\n";
  files.files["c"] = "@x\nsome pending line\n@y\n@z\n";
  inputs.open_on_stream(merger.master_top, "m");
  inputs.open_on_stream(merger.change_top, "c");
  merger.start_pass();
  EXPECT_EQ(merger.pending_length(), 17);
  EXPECT_EQ(line.line_end, 0);
  EXPECT_EQ(line.line_pos, 1);
  EXPECT_EQ(line[0], ' ');
  EXPECT_FALSE(merger.change_active);
}

// A reader that looks only for "@" and "|" may pass the lines without
// them: it meets the same lines at the same numbers, from the same stream,
// with the same section marks and messages, changes pending and active
// included.
TEST_F(SingleMerging, PassingLinesWithoutStopsFindsWhatReadingFinds) {
  auto reader = [&](bool passing) {
    inputs.free_all_slots();
    merger.master_top = 0;
    merger.change_top = 0;
    inputs.open_on_stream(merger.master_top, "m");
    inputs.open_on_stream(merger.change_top, "c");
    merger.start_pass();
    marks = 0;
    V out;
    for (int guard = 0; guard < 1000; ++guard) {
      if (passing) merger.pass_lines_without('|');
      merger.next_line();
      if (merger.input_ended) break;
      std::string text(reinterpret_cast<const char*>(line.line_buf.data()),
                       static_cast<size_t>(line.line_end));
      if (text.find_first_of("@|") == std::string::npos) continue;
      out.push_back(std::to_string(merger.line_number) + (merger.change_active ? "c " : " ") +
                    text + " marks " + std::to_string(marks));
    }
    out.push_back(console.text());
    return out;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"a\nb\n|x|\nc\nd\n@ e\nf\ng\n", "@x\nc\nd\n@y\nC\n|D|\n@z\n"},
      {"a\nb\nc\n@ s\nd\ne\n|f|\n", "@x\nb\n@y\nB\n@z\nmore\n@x\ne\n@y\n@z\n"},
      {"a\nb\nc\nd\n", "@x\nc\nq\n@y\n|r|\n@z\n@x\nnever\n@y\n@z\n"},
      {"a\nb\nc\n", "@x\nb\n@y\nreplaced\n"},
  };
  for (const auto& [master, change] : cases) {
    files.files["m"] = master;
    files.files["c"] = change;
    console.clear();
    V read = reader(false);
    console.clear();
    EXPECT_EQ(reader(true), read) << master << change;
  }
}

// The second pass of a run gives what a first reading of the files gives,
// whether the change file held a change or not: a change file that proved
// to hold none in the first pass need not be read again.
TEST_F(SingleMerging, TheSecondPassDeliversWhatAFreshReadingDelivers) {
  auto pass = [&](SingleChangeMerger& m, bool quiet) {
    reporter.set_front_end_quiet(quiet);
    m.start_pass("m", "c");
    V out;
    for (int guard = 0; guard < 1000; ++guard) {
      m.next_line();
      if (m.input_ended) break;
      out.push_back(std::to_string(m.line_number) + (m.change_active ? "c " : " ") +
                    std::string(reinterpret_cast<const char*>(line.line_buf.data()),
                                static_cast<size_t>(line.line_end)));
    }
    m.report_unmatched_changes();
    out.push_back(console.text());
    return out;
  };
  files.files["m"] = "a\n@ b\n|c|\nd\n";
  const char* changes[] = {
      nullptr,
      "",
      "commentary\nonly\n",
      "@y\nbefore any x\n",
      "@z\n",
      "@x\nd\n@y\nD\n@z\n",
      "@x\nnever\n@y\n@z\n",
      "text\n@x\n",
  };
  for (const char* change : changes) {
    if (change)
      files.files["c"] = change;
    else
      files.files.erase("c");
    auto no_marks = [] {};
    SingleChangeMerger twice(inputs, reporter, line, no_marks);
    pass(twice, true);
    console.clear();
    V second = pass(twice, false);
    console.clear();
    SingleChangeMerger fresh(inputs, reporter, line, no_marks);
    EXPECT_EQ(second, pass(fresh, false)) << (change ? change : "no change file");
    console.clear();
  }
}

}  // namespace
}  // namespace lit::formatter
