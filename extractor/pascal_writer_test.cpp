/*
 * Feeds small programs through the whole writer and compares the lines of the Pascal file and the
 * console messages with what is expected. Two tables hold the cases that must stay silent: one for
 * spacing, constants and cuts around string pieces, one for runs longer than a line. The single
 * tests after them cover items at or over the length limits and tokens out of place, where the
 * exact messages count too. Many string lengths are chosen to land just below, on or just above 72
 * characters, so changing the line width means working them out again.
 */
#include "extractor/pascal_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extractor/pascal_writer_test_support.h"

namespace lit::extractor {
namespace {

// One row of a table: the program, the lines it must give, and whether div and mod by a constant
// may be rewritten. Rows that leave the last two out run with both rewrites off.
struct OutputCase {
  const char* what;
  std::string program;
  std::vector<std::string> lines;
  bool div = false, mod = false;
};

// The lengths in the string rows decide where the cut falls. With 65 x's, "s:=" takes 3
// characters, the string 67 and "#65" 3, which makes 73, so the cut comes before the string. In
// the row with ",#65" the comma ends the run at 70, and the cut may follow it. In the row with ^
// and a longer name the "^" stands at 71 and the name moves down alone. For the constants, octal
// 777 is 511, octal without digits is 0, and 1F-1 folds to 30.
const OutputCase output_cases[] = {
    {"words need a blank, symbols none",
     "`if`a=b`then`c" + assign + "d`else`e;",
     {"if a=b then c:=d else e;"}},
    {"underscores dropped, 30 characters kept",
     "`my_long_name`" + assign + "`abcdefghijklmnopqrstuvwxyz_ABCDEFGH`;",
     {"mylongname:=abcdefghijklmnopqrstuvwxyzABCD;"}},
    {"number after a word keeps its blank", "`case`2+3`of`", {"case 5 of"}},
    {"octal and hexadecimal constants",
     code(x_octal) + "777," + code(x_hex) + "FF," + code(x_octal) + ";" + code(x_hex) + "1F-1;",
     {"511,255,0;30;"}},
    {"div and mod rewritten with both options",
     "`x``div`8,`x``div`512,`x``mod`8,`x``mod`6,`x``DIV`8;",
     {"x shr 3,x div 512,x and 7,x mod 6,x DIV 8;"},
     true,
     true},
    {"div is written at once without the option",
     "`x``div`2+3,`x``DIV`2+3;",
     {"x div 2+3,x DIV 2+3;"}},
    {"a value before div is not folded", "1+2`div``x`,1+2`DIV``x`", {"1+2 div x,1+2 DIV x"}},
    {"a signed value after div is not rewritten",
     "`x``div`-8,`x``mod`-8;",
     {"x div-8,x mod-8;"},
     true,
     true},
    {"comments nest in brackets",
     code(x_comment_open) + "a" + code(x_comment_open) + "b" + code(x_comment_close) + "c" +
         code(x_comment_close),
     {"{a[b]c}"}},
    {"doubled apostrophes stay together", "'It''s'", {"'It''s'"}},
    {"verbatim strings join their neighbours",
     "a" + code(x_verbatim) + "b c" + code(x_verbatim) + "d",
     {"ab cd"}},
    {"fractions and exponents", "3.14+1E-3+2.5E+10", {"3.14+1E-3+2.5E+10"}},
    {"a value before a fraction is not folded", "2+3.5", {"2+3.5"}},
    {"range and join", "1" + code(x_range) + "2,a" + code(x_join) + "b", {"1..2,ab"}},
    {"forced line ends prefer the last semicolon",
     "a;b" + code(x_force_line) + "c",
     {"a;", "b", "c"}},
    // String pieces that touch ('a'#65^M) are never cut apart; the line is
    // cut before the run instead.
    {"a # keeps its number",
     "`s`" + assign + "'" + std::string(65, 'x') + "'#65;",
     {"s:=", "'" + std::string(65, 'x') + "'#65;"}},
    {"a ^ keeps its letter",
     "`s`" + assign + "'" + std::string(66, 'x') + "'^M;",
     {"s:=", "'" + std::string(66, 'x') + "'^M;"}},
    {"a run of string pieces stays whole",
     "`s`" + assign + "'" + std::string(60, 'a') + "'#13#10'b';",
     {"s:=", "'" + std::string(60, 'a') + "'#13#10'b';"}},
    {"a # with a hexadecimal number or a macro value",
     "`s`" + assign + "'" + std::string(63, 'x') + "'#" + code(x_hex) + "41#`cr`;",
     {"s:=", "'" + std::string(63, 'x') + "'#65#13;"}},
    {"a # on its own keeps its number",
     "`abcdefghij`,`abcdefghij`,`abcdefghij`,`abcdefghij`,`abcdefghij`,`abcdefghij`,`abcde`#65;",
     {"abcdefghij,abcdefghij,abcdefghij,abcdefghij,abcdefghij,abcdefghij,abcde", "#65;"}},
    {"pieces apart from a run may be cut as before",
     "`s`" + assign + "'" + std::string(64, 'x') + "',#65;",
     {"s:='" + std::string(64, 'x') + "',", "#65;"}},
    {"a ^ keeps its [",
     "`s`" + assign + "'" + std::string(66, 'x') + "'^[;",
     {"s:=", "'" + std::string(66, 'x') + "'^[;"}},
    {"an escape and a string",
     "`s`" + assign + "'" + std::string(62, 'x') + "'^['[2J';",
     {"s:=", "'" + std::string(62, 'x') + "'^['[2J';"}},
    {"a ^ before a longer name is not a piece",
     "`pt`" + assign + "'" + std::string(64, 'x') + "'^`name`;",
     {"pt:='" + std::string(64, 'x') + "'^", "name;"}},
};

// Every row runs as a test of its own with a fresh fixture, so options, macros and line counts do
// not carry over from one row to the next.
class WritesTokensAsPascal : public PascalWriterTest,
                             public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WritesTokensAsPascal, Case) {
  const OutputCase& c = GetParam();
  // The options must be set before the program is written, as div and mod are settled while the
  // tokens pass through.
  options.optimise_div = c.div;
  options.optimise_mod = c.mod;
  // Only the row with `cr` after a "#" uses this macro; it shows that a number from a macro
  // touches its "#" as a literal one does.
  texts.numeric("cr", 13);
  EXPECT_EQ(write_with_hashes(c.program), lines(c.lines));
  // An empty console matters as much as the lines: a cut in the wrong place could otherwise hide
  // behind a truncation message.
  EXPECT_EQ(console.text(), "");
}

// Tests are numbered by their place in the table, from Case/0, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, WritesTokensAsPascal, ::testing::ValuesIn(output_cases));

// Repeats a piece n times; 0 gives an empty string. The row with 40 times "#10" needs 120
// characters: 23 pieces make 69, and 70 with the "+", while a 24th would fill all 72 and leave no
// room for it. The other 17 go on the next line.
std::string times(int n, const std::string& piece) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

// A run of touching pieces that does not fit on a whole line is split
// between two of its pieces, the line before ending with "+": nothing is
// lost, nothing reported, no empty line written.
const OutputCase long_run_cases[] = {
    {"a run of exactly 72 fits",
     "'" + std::string(67, 'a') + "'#65;",
     {"'" + std::string(67, 'a') + "'#65", ";"}},
    {"a sign after a run of exactly 72 stays",
     "'" + std::string(67, 'a') + "'#65+`x`;",
     {"'" + std::string(67, 'a') + "'#65", "+x;"}},
    {"a sign after a run that fits what is left of the line stays after it",
     "`s`" + assign + "'" + std::string(64, 'a') + "'#65+`x`;",
     {"s:='" + std::string(64, 'a') + "'#65", "+x;"}},
    {"a run of 73 at the start of a line",
     "'" + std::string(68, 'a') + "'#65;",
     {"'" + std::string(68, 'a') + "'+", "#65;"}},
    {"a sign after a split run",
     "'" + std::string(68, 'a') + "'#65+`x`;",
     {"'" + std::string(68, 'a') + "'+", "#65+x;"}},
    {"a run after other text starts a new line first",
     "`s`" + assign + times(40, "#10") + ";",
     {"s:=", times(23, "#10") + "+", times(17, "#10") + ";"}},
    {"a quoted string, # numbers and a quoted string",
     "`s`" + assign + "'" + std::string(60, 'a') + "'#13#10'" + std::string(30, 'b') + "';",
     {"s:=", "'" + std::string(60, 'a') + "'#13#10+", "'" + std::string(30, 'b') + "';"}},
    {"a split before ^ and its letter",
     "'" + std::string(69, 'a') + "'^M;",
     {"'" + std::string(69, 'a') + "'+", "^M;"}},
    {"a run over three lines",
     "`s`" + assign + "'" + std::string(69, 'a') + "'#13'" + std::string(69, 'b') + "'#10;",
     {"s:=", "'" + std::string(69, 'a') + "'+", "#13+", "'" + std::string(69, 'b') + "'+", "#10;"}},
    {"a string with an apostrophe that fills the line: the + starts the next",
     "'" + std::string(40, 'a') + "''" + std::string(28, 'b') + "'#13;",
     {"'" + std::string(40, 'a') + "''" + std::string(28, 'b') + "'", "+#13;"}},
    {"a run of 72 after a split stays whole",
     "'" + std::string(69, 'a') + "'#13'" + std::string(64, 'b') + "'#10`x`",
     {"'" + std::string(69, 'a') + "'+", "#13'" + std::string(64, 'b') + "'#10", "x"}},
};

// Apart from the table this is the same set-up as above; both rewrites stay off, since no row here
// divides.
class SplitsLongRuns : public PascalWriterTest, public ::testing::WithParamInterface<OutputCase> {};

// The "+" needs a column of its own. A string of 69 a's is 71 characters with its apostrophes, so
// the "+" lands in column 72. The string with an inner apostrophe is 1 + 40 + 2 + 28 + 1 = 72
// characters and fills the line, so its "+" opens the next one. A run of exactly 72, such as 67
// a's in apostrophes and "#65", is not split at all.
TEST_P(SplitsLongRuns, Case) {
  EXPECT_EQ(write_with_hashes(GetParam().program), lines(GetParam().lines));
  EXPECT_EQ(console.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, SplitsLongRuns, ::testing::ValuesIn(long_run_cases));

// Two quoted strings that touch are one string with an apostrophe: a run
// of them longer than a line has nowhere to be split and is truncated as
// any other item longer than a line, once; the pieces after it are kept.
TEST_F(PascalWriterTest, AStringWithAnApostropheLongerThanALineIsTruncated) {
  // 1 + 40 + 2 + 40 + 1 = 84 characters, with the only joint between two quoted strings, where no
  // split is allowed.
  std::string string = "'" + std::string(40, 'a') + "''" + std::string(40, 'b') + "'";
  EXPECT_EQ(write_with_hashes("`x`" + assign + string + "#13#10#13#10;"),
            lines({"x:=", string.substr(0, 72), "+#13#10#13#10;"}));
  EXPECT_EQ(console.text(), "\n! Long line must be truncated. (l.2)\n" + string + "... ");
}

// A string of 72 characters is reported, but loses nothing; a piece after
// it goes on the next line, after the "+" that joins it.
TEST_F(PascalWriterTest, APieceAfterAStringOf72CharactersKeepsItsPlaceInTheConstant) {
  // 70 letters and two apostrophes are exactly 72, the length at which the reader reports.
  std::string string = "'" + std::string(70, 'a') + "'";
  EXPECT_EQ(write_with_hashes(string + "#65;"), lines({string, "+#65;"}));
  // Nothing stands before the dots because the message comes before the string is sent to the
  // line.
  EXPECT_EQ(console.text(), "\n! String too long. (l.1)\n... ");
}

TEST_F(PascalWriterTest, StringsAndVerbatimStringsHaveLimits) {
  // Three lengths around the limit: 80 x's are cut to 70 between their apostrophes; 71 y's are
  // reported, since the closing mark counts as the 72nd, yet all are written; 69 z's with
  // apostrophes make 71 and pass silently.
  std::string program = "'" + std::string(80, 'x') + "';" + code(x_force_line) + code(x_verbatim) +
                        std::string(71, 'y') + code(x_verbatim) + ";" + code(x_force_line) + "'" +
                        std::string(69, 'z') + "'";
  EXPECT_EQ(write(program), lines({"'" + std::string(70, 'x') + "'", ";",
                                   std::string(71, 'y') + ";", "'" + std::string(69, 'z') + "'"}));
  EXPECT_EQ(console.text(),
            "\n! String too long. (l.1)\n... \n! Verbatim string too long. (l.3)\n... ");
}

TEST_F(PascalWriterTest, ReportsTokensOutOfPlace) {
  // The four tokens after "a" try an unmatched comment end, a character with no place in Pascal
  // output, an assembler end without a beginning, and a comment left open. The first three write
  // nothing but their messages.
  std::string out =
      write("a" + code(x_comment_close) + "~" + code(x_asm_end) + code(x_comment_open));
  EXPECT_EQ(out, lines({"a{"}));
  EXPECT_EQ(console.text(),
            "\n! Extra @}. (l.1)\na... \n! Can't output ASCII code 126. (l.1)\na... "
            "\n! Not in assembler mode. (l.1)\na... ");
  // The extra comment end did not take the depth below 0, so one opening brings it to 1.
  EXPECT_EQ(writer.comment_depth(), 1);
}

}  // namespace
}  // namespace lit::extractor
