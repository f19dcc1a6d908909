#include "extractor/pascal_line.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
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

// The block test of a run of bytes says what a byte-by-byte test says: for
// every length across the blocks of sixteen up to the whole line, and one
// byte outside 32 to 126 at every place (bytes above 127 too), or none.
TEST(PascalLineBytesTest, AllPrintableAsTheByteByByteTest) {
  std::array<uint8_t, PascalLine::pas_line_capacity> line{};
  for (int n = 0; n <= PascalLine::pas_line_capacity; ++n) {
    for (uint8_t odd : {uint8_t{0}, uint8_t{9}, uint8_t{31}, uint8_t{127}, uint8_t{128},
                        uint8_t{200}, uint8_t{255}}) {
      for (int at = -1; at < n; ++at) {
        line.fill('a');
        line[0] = ' ';
        if (n > 1) line[static_cast<size_t>(n - 1)] = '~';
        if (at >= 0) line[static_cast<size_t>(at)] = odd;
        ASSERT_EQ(all_printable(line.data(), n), at < 0)
            << "length " << n << " byte " << int{odd} << " at " << at;
      }
    }
  }
}

// Short runs are copied as memcpy copies them, and nothing around them
// changes.
TEST(PascalLineBytesTest, ShortCopyAsMemcpy) {
  for (int n = 1; n <= 40; ++n) {
    std::array<uint8_t, 64> from{}, to{}, expected{};
    for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint8_t>(i * 7 + 1);
    to.fill(0xEE);
    expected = to;
    std::memcpy(expected.data() + 3, from.data() + 5, static_cast<size_t>(n));
    copy_short(to.data() + 3, from.data() + 5, n);
    EXPECT_EQ(to, expected) << n;
  }
}

// Values are written in decimal, as std::to_string writes them, across the
// short forms and the long one.
TEST_F(PascalLineTest, AppendsValuesInDecimal) {
  for (uint32_t v : {0u, 1u, 9u, 10u, 11u, 42u, 99u, 100u, 101u, 999u, 1000u, 65535u, 2147483647u,
                     4294967295u}) {
    PascalLine l(reporter, line_number);
    l.append('x');
    l.append_decimal(v);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.pas_line()),
                          static_cast<size_t>(l.pas_len())),
              "x" + std::to_string(v));
  }
}

}  // namespace
}  // namespace lit::extractor
