/*
 * The split-line display, the status changes and the fatal stops are checked against the exact
 * console text. make_line builds the buffers for the display tests, and each Reporter test starts
 * with its own console and reporter, so no status or text carries over between tests.
 */
#include "common/reporting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lit {
namespace {

// Stores pos unchecked, so that a case can place it past the end; the text itself must fit the
// buffer.
LineBuffer make_line(const char* text, int pos) {
  LineBuffer l;
  l.line_end = static_cast<int>(std::strlen(text));
  std::memcpy(l.line_buf.data(), text, static_cast<size_t>(l.line_end));
  l.line_pos = pos;
  return l;
}

TEST(ShowSplitLine, SplitsAtTheScanPosition) {
  struct Case {
    const char* line;
    int pos;
    const char* want;
  } cases[] = {
      {"abc def", 4, "abc \n    def "},
      {"abc", 10, "abc\n    "},   // past the end: everything on the first line
      {"\tx y", 2, " x\n   y "},  // a tab before the split shows as one blank
      {"a\tb", 1, "a\n \tb "},    // after the split it stays a tab
      {"", 0, "\n "},
  };
  for (const auto& c : cases) {
    CapturedConsole con;
    show_split_line(con, make_line(c.line, c.pos));
    EXPECT_EQ(con.text(), c.want) << c.line;
  }
}

TEST(ShowSplitLine, EightBitBytesThroughTheTableGiven) {
  // Position 5 is after both high bytes, so the second line has five blanks of indent and then the
  // blank from the text, six in all.
  LineBuffer l = make_line("caf\xC3\xA9 x", 5);
  CapturedConsole plain, kept;
  show_split_line(plain, l);
  show_split_line(kept, l, false, eight_bit_char_table);
  EXPECT_EQ(plain.text(), "caf  \n      x ");
  EXPECT_EQ(kept.text(), "caf\xC3\xA9\n      x ");  // indented by bytes, not letters
}

TEST(ShowSplitLine, BarAfterTheEndForTheFormatter) {
  LineBuffer l = make_line("ab", 1);
  // Index 2 equals line_end, so the bar is outside the line and is shown only because show_bar is
  // true.
  l[2] = '|';
  CapturedConsole con;
  show_split_line(con, l, true);
  EXPECT_EQ(con.text(), "a\n b| ");
}

class FixedLocation : public LocationDisplay {
 public:
  void show(Console& c) override { c.write("<loc>"); }
};

TEST(Reporter, StatusOnlyRises) {
  CapturedConsole con;
  Reporter r(con);
  FixedLocation loc;
  r.set_location(&loc);
  r.mark_warning();
  EXPECT_EQ(r.run_status(), RunStatus::warning);
  r.report_error("! Bad");
  EXPECT_EQ(r.run_status(), RunStatus::error);
  r.mark_warning();
  EXPECT_EQ(r.run_status(), RunStatus::error);
  // The two mark_warning calls print nothing; all this text comes from report_error.
  EXPECT_EQ(con.text(), "\n! Bad<loc>");
  EXPECT_STREQ(outcome_message(r.run_status()),
               "(Pardon me, but I think I spotted something wrong.)");
}

// No location is set here, so show_location prints nothing and each message ends with its own
// words.
TEST(Reporter, OverflowAndConfusionAreFatal) {
  CapturedConsole con;
  Reporter r(con);
  try {
    r.report_overflow("token");
    // Reached only if report_overflow returned instead of throwing.
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_EQ(s.exit_code, 3);
  }
  EXPECT_EQ(con.text(), "\n! Sorry, token capacity exceeded");
  EXPECT_EQ(r.run_status(), RunStatus::fatal);
  con.clear();
  EXPECT_THROW(r.report_confusion("output"), RunStop);
  EXPECT_EQ(con.text(), "\n! This can't happen (output)");
}

// Quiet skips report_error altogether, so the status stays clean as well as the console.
TEST(Reporter, QuietFrontEndLeavesTheStatus) {
  CapturedConsole con;
  Reporter r(con);
  r.set_front_end_quiet(true);
  r.report_front_end_error("! Name does not match");
  EXPECT_EQ(con.text(), "");
  EXPECT_EQ(r.run_status(), RunStatus::clean);
}

}  // namespace
}  // namespace lit
