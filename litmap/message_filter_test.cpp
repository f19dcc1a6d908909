/*
 * Checks how positions are found in compiler messages and how they are rewritten. The rows of
 * find_cases run through one parameterised test, which compares the match field by field or just
 * its absence. The rewriting tests pass fake_place as the callback, whose simple arithmetic lets
 * the expected text be worked out by hand.
 */
#include "litmap/message_filter.h"

#include <gtest/gtest.h>

namespace lit::litmap {
namespace {

// name becomes the suffix of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct FindCase {
  const char* name;
  const char* message;
  bool found;
  size_t start, length;
  int32_t line, column;
  PositionShape shape;
};

class FindPosition : public testing::TestWithParam<FindCase> {};

TEST_P(FindPosition, InTheShapesCompilersWrite) {
  const FindCase& c = GetParam();
  auto m = find_position(c.message, 0, "greet.PAS");
  ASSERT_EQ(m.has_value(), c.found);
  // m is empty for such a row and must not be dereferenced; the row's remaining fields only fill
  // the table.
  if (!c.found) return;
  EXPECT_EQ(m->start, c.start);
  EXPECT_EQ(m->length, c.length);
  EXPECT_EQ(m->line, c.line);
  EXPECT_EQ(m->column, c.column);
  EXPECT_EQ(m->shape, c.shape);
}

// start and length take in the directory: "/tmp/w/Greet.pas(2,1)" has 7 + 9 + 5 = 21 characters. A
// quote ends a name, so the quoted row starts at 1.
const FindCase find_cases[] = {
    {"line_and_column", "greet.PAS(21,66) Error: x", true, 0, 16, 21, 66,
     PositionShape::parenthesised},
    {"line_only", "greet.PAS(24) Fatal: x", true, 0, 13, 24, 0, PositionShape::line_only},
    {"colons", "greet.PAS:3:7: error: x", true, 0, 14, 3, 7, PositionShape::colons},
    {"letter_case_and_directory", "/tmp/w/Greet.pas(2,1) Note", true, 0, 21, 2, 1,
     PositionShape::parenthesised},
    {"after_other_words", "In greet.PAS(5,2)", true, 3, 14, 5, 2, PositionShape::parenthesised},
    {"quoted", "\"greet.PAS(5,2)\"", true, 1, 14, 5, 2, PositionShape::parenthesised},
    {"other_file", "other.PAS(21,66) Error: x", false, 0, 0, 0, 0, PositionShape::parenthesised},
    {"longer_name", "mygreet.PAS(21,66) Error: x", false, 0, 0, 0, 0, PositionShape::parenthesised},
    {"no_position", "Compiling greet.PAS", false, 0, 0, 0, 0, PositionShape::parenthesised},
    {"unclosed", "greet.PAS(21,66 Error", false, 0, 0, 0, 0, PositionShape::parenthesised},
    {"no_digits", "greet.PAS(,66)", false, 0, 0, 0, 0, PositionShape::parenthesised},
    {"colons_without_column", "greet.PAS:3: error", false, 0, 0, 0, 0,
     PositionShape::parenthesised},
    {"ten_digits", "greet.PAS(1234567890,1)", false, 0, 0, 0, 0, PositionShape::parenthesised},
    {"empty", "", false, 0, 0, 0, 0, PositionShape::parenthesised},
};

INSTANTIATE_TEST_SUITE_P(Messages, FindPosition, testing::ValuesIn(find_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Positions are rewritten in their own shape; the note of the first one
// follows the message, before its line end.
std::optional<Rewrite> fake_place(const MessagePosition& m) {
  if (m.line > 10) return std::nullopt;
  return Rewrite{write_position("greet.lit", m.line * 10, m.column + 1, m.shape),
                 "[section " + std::to_string(m.line) + "]"};
}

TEST(RewriteMessage, EveryShapeKeepsItsForm) {
  EXPECT_EQ(rewrite_message("greet.PAS(2,5) Error: x", "greet.PAS", fake_place),
            "greet.lit(20,6) Error: x [section 2]");
  // The message gives no column, so fake_place passes 0 + 1, and write_position drops it for this
  // shape.
  EXPECT_EQ(rewrite_message("greet.PAS(3) Fatal: y", "greet.PAS", fake_place),
            "greet.lit(30) Fatal: y [section 3]");
  EXPECT_EQ(rewrite_message("greet.PAS:4:1: error", "greet.PAS", fake_place),
            "greet.lit:40:2: error [section 4]");
}

// Both positions change, but the second note, "[section 2]", must not appear.
TEST(RewriteMessage, TwoPositionsAndTheFirstNote) {
  EXPECT_EQ(rewrite_message("greet.PAS(1,1) see greet.PAS(2,2)", "greet.PAS", fake_place),
            "greet.lit(10,2) see greet.lit(20,3) [section 1]");
}

TEST(RewriteMessage, APositionWithoutPlaceStaysAsItIs) {
  EXPECT_EQ(rewrite_message("greet.PAS(24) Fatal: There were 3 errors", "greet.PAS", fake_place),
            "greet.PAS(24) Fatal: There were 3 errors");
  // The first position is refused and the second is not: the refused text must be copied once, and
  // the note comes from the second.
  EXPECT_EQ(rewrite_message("greet.PAS(24) then greet.PAS(2,2)", "greet.PAS", fake_place),
            "greet.PAS(24) then greet.lit(20,3) [section 2]");
}

TEST(RewriteMessage, TheNoteGoesBeforeACarriageReturn) {
  EXPECT_EQ(rewrite_message("greet.PAS(2,5) Error\r", "greet.PAS", fake_place),
            "greet.lit(20,6) Error [section 2]\r");
}

TEST(RewriteMessage, GarbagePassesUnchanged) {
  // The array starts with a zero byte, so the string is built with its size; a plain C string
  // would end there and test nothing. The first name has no digits after its parenthesis, and the
  // \x01 belongs to the second name, which therefore differs.
  const char raw[] = "\0\xff(((greet.PAS(:::)\x01greet.PAS";
  std::string garbage(raw, sizeof raw - 1);
  EXPECT_EQ(rewrite_message(garbage, "greet.PAS", fake_place), garbage);
  // Every character here ends a name, so the scan must step over all 100000 without finding one to
  // compare.
  std::string long_line(100000, '(');
  EXPECT_EQ(rewrite_message(long_line, "greet.PAS", fake_place), long_line);
}

TEST(NamesPascalFile, LastPartIgnoringCase) {
  EXPECT_TRUE(names_pascal_file("GREET.pas", "greet.PAS"));
  // Both directories are cut off at the backslash, on any platform, before the names are compared.
  EXPECT_TRUE(names_pascal_file("dir\\greet.PAS", "..\\greet.PAS"));
  EXPECT_FALSE(names_pascal_file("", "greet.PAS"));
  EXPECT_FALSE(names_pascal_file("greet.PA", "greet.PAS"));
}

}  // namespace
}  // namespace lit::litmap
