#include "lithtml/code_lines.h"

#include <gtest/gtest.h>

namespace lithtml {
namespace {

// Runs a script of layout steps: > indent, < outdent, b back, a word
// character adds to the line, | ends the line, ~ ends it with a gap.
std::string layout(const std::string& script, CodeLines& lines) {
  std::string out;
  lines.start_part();
  for (char c : script) {
    switch (c) {
      case '>':
        lines.indent();
        break;
      case '<':
        lines.outdent();
        break;
      case 'b':
        lines.back();
        break;
      case '|':
        lines.end_line(out);
        break;
      case '~':
        lines.end_line(out, true);
        break;
      default:
        lines.begin_line() += c;
    }
  }
  lines.end_line(out);
  return out;
}

struct LayoutCase {
  const char* name;
  const char* script;
  const char* html;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) {
  return os << c.name;
}

class CodeLinesTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(CodeLinesTest, LinesAndIndentation) {
  CodeLines lines;
  EXPECT_EQ(layout(GetParam().script, lines), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, CodeLinesTest,
    testing::Values(
        // A line hangs one step: a broken line goes on one step further right.
        LayoutCase{"OneLine", "x", "<div class=\"l i3 f-1\">x</div>\n"},
        // \1 in the middle of a line: the line keeps its start, its
        // continuation and the lines after it go one step right.
        LayoutCase{"IndentMidLine", "x>y|z",
                   "<div class=\"l i3 f-1\">xy</div>\n"
                   "<div class=\"l i4 f-1\">z</div>\n"},
        LayoutCase{"IndentTwiceInALine", "x>>y|z",
                   "<div class=\"l i4 f-2\">xy</div>\n<div class=\"l i5 f-1\">z</div>\n"},
        // \1 and \2 take effect when the line after them starts.
        LayoutCase{"IndentBeforeTheFirstLineWaits", ">x|y",
                   "<div class=\"l i3 f-1\">x</div>\n<div class=\"l i4 f-1\">y</div>\n"},
        LayoutCase{"OutdentTakesEffectOnTheNextLine", "x>|y<|z",
                   "<div class=\"l i3 f-1\">x</div>\n<div class=\"l i4 f-1\">y</div>\n"
                   "<div class=\"l i3 f-1\">z</div>\n"},
        // \4 before the first item moves that line one step left.
        // The else of an if: back to the level of the if, its continuation
        // at the level of the then part.
        LayoutCase{"BackBeforeTheLine", "x>|by|z",
                   "<div class=\"l i3 f-1\">x</div>\n<div class=\"l i3 f-1\">y</div>\n"
                   "<div class=\"l i4 f-1\">z</div>\n"},
        LayoutCase{"BackAfterTheFirstItemIgnored", "xby", "<div class=\"l i3 f-1\">xy</div>\n"},
        LayoutCase{"HeadingOfAProcedure", "bp>h|v",
                   "<div class=\"l i3 f-2\">ph</div>\n<div class=\"l i4 f-1\">v</div>\n"},
        LayoutCase{"EmptyLinesNotWritten", "||x||", "<div class=\"l i3 f-1\">x</div>\n"},
        LayoutCase{"GapGoesToTheNextLine", "x~~y",
                   "<div class=\"l i3 f-1\">x</div>\n<div class=\"l i3 f-1 g\">y</div>\n"},
        // However often \2 comes, a line stays on the page.
        LayoutCase{"OutdentBounded", "<<<<<|bbbx", "<div class=\"l i1 f-1\">x</div>\n"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(CodeLines, IndentationBoundedAndRecordedForTheStyleSheet) {
  CodeLines lines;
  layout(std::string(200, '>') + "x|bby", lines);
  // The first line starts at 0 and goes on at the bounded level.
  EXPECT_EQ(lines.max_pad(), CodeLines::kMaxPad + CodeLines::kBase);
  EXPECT_EQ(lines.min_first(), -CodeLines::kMaxPad);
}

TEST(CodeLines, GapAtTheEndOfAPartWaits) {
  CodeLines lines;
  layout("x~", lines);
  EXPECT_TRUE(lines.take_pending_gap());
  EXPECT_FALSE(lines.take_pending_gap());
}

}  // namespace
}  // namespace lithtml
