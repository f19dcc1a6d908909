#include "extractor/pascal_line.h"

#include <gtest/gtest.h>

#include <string>

#include "extractor/pascal_writer_test_support.h"

namespace lit::extractor {
namespace {

class PascalLineTest : public PascalWriterTest {};

TEST_F(PascalLineTest, CutsAfterTheLastSemicolonWhenTheRestFits) {
  std::string program;
  for (int i = 0; i < 14; ++i) program += "`alpha`" + assign + "`beta`;";
  std::string s5, s6, s3;
  for (int i = 0; i < 5; ++i) s5 += "alpha:=beta;";
  s6 = s5 + "alpha:=beta;";
  s3 = "alpha:=beta;alpha:=beta;alpha:=beta;";
  // 12 characters a statement: 72 fit exactly after the first cut.
  EXPECT_EQ(write(program), lines({s5 + "alpha:=beta;", s6, s3.substr(0, 24)}));
}

TEST_F(PascalLineTest, CutsAtTheLastCutPointAndDropsTheBlankThere) {
  std::string program;
  for (int i = 0; i < 15; ++i) program += "`abcde`";
  std::string twelve = "abcde";
  for (int i = 1; i < 12; ++i) twelve += " abcde";
  EXPECT_EQ(write(program), lines({twelve, "abcde abcde abcde"}));
}

TEST_F(PascalLineTest, AnItemLongerThanALineIsTruncated) {
  std::string digits;
  for (int i = 0; i < 8; ++i) digits += "1234567890";
  std::string out = write("`x`" + code(x_join) + "1." + digits + ";");
  std::string fraction = ".";
  fraction += digits.substr(0, 70);
  fraction += "0";
  // The only cut point is at the start of the line: an empty line goes
  // out before the long one is truncated.
  EXPECT_EQ(out, lines({"", ("x1" + fraction).substr(0, 72), ";"}));
  EXPECT_EQ(console.text(),
            "\n! Fraction too long. (l.1)\nx1... "
            "\n! Long line must be truncated. (l.2)\nx1" +
                fraction + "... ");
}

// Characters go to the file through the character table: a tab stands
// for itself, any other byte outside printable ASCII becomes a blank.
TEST_F(PascalLineTest, WritesCharactersThroughTheCharacterTable) {
  EXPECT_EQ(write("`s`" + assign + "'a\tb\x01" + "c\x7f';`t`" + assign + "'a~ b';"),
            lines({"s:='a\tb c ';t:='a~ b';"}));
}

TEST_F(PascalLineTest, WritesADotEveryHundredLines) {
  std::string program;
  for (int i = 0; i < 501; ++i) program += "x;" + code(x_force_line);
  write(program);
  // 501 lines, and the empty last line that the final flush writes.
  EXPECT_EQ(line_number, 503);
  EXPECT_EQ(console.text(), ".....500");
}

}  // namespace
}  // namespace lit::extractor
