// The consoles of real runs (the expected consoles of the end-to-end
// cases) read back into messages and their places.
#include "litls/console_messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lit::litls {
namespace {

using Where = ConsoleMessage::Where;

// Reads the whole file unformatted, because the columns checked below are byte lengths of console
// lines and a changed line end or byte would shift them.
std::string case_console(const std::string& folder) {
  std::ifstream in(std::string(LITPAS_CASES_DIR) + "/" + folder + "/expected/console",
                   std::ios::binary);
  // A file that can't be opened is only noted here and the function goes on to return an empty
  // string. That yields no messages, so the count check in the calling test fails as well.
  EXPECT_TRUE(in) << folder;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a case expects of one ConsoleMessage, in the order the table's braces fill it. The shown
// field has no counterpart here, so these cases don't check it.
struct Read {
  std::string text;
  Where where;
  int stream;
  int count;
  int column;
  bool warning;
  std::string detail;
};

// The name becomes the suffix of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores. The program chooses how a location is read: "change file #1
// l.4" gives stream 1 for EMITTOR, while PRINTOR's form has no number and is given stream 1.
struct ConsoleCase {
  const char* name;
  const char* folder;
  Program program;
  std::vector<Read> expected;
};

class ConsoleReading : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleReading, GivesEachMessageWithItsPlace) {
  const ConsoleCase& c = GetParam();
  std::vector<ConsoleMessage> got = read_console(case_console(c.folder), c.program);
  // Stops the test when the counts differ, since the loop indexes both lists with the same i.
  ASSERT_EQ(got.size(), c.expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    const Read& e = c.expected[i];
    EXPECT_EQ(got[i].text, e.text) << i;
    EXPECT_EQ(got[i].where, e.where) << i;
    EXPECT_EQ(got[i].warning, e.warning) << i;
    EXPECT_EQ(got[i].detail, e.detail) << i;
    // For the other kinds the zeros in the table are mere fillers: a start_up message can carry a
    // stream, count and column of its own, and they are not compared.
    if (e.where == Where::source_line || e.where == Where::output_line) {
      EXPECT_EQ(got[i].stream, e.stream) << i;
      EXPECT_EQ(got[i].count, e.count) << i;
      EXPECT_EQ(got[i].column, e.column) << i;
    }
  }
}

// The column is the length of the first display line (the scan position),
// or for EMITTOR's output form the length of the Pascal text shown before
// "... ".
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleReading,
    ::testing::Values(
        ConsoleCase{"emittor_master_and_include_counts",
                    "emittor/include_line_numbers",
                    Program::emittor,
                    {{"! Extra )", Where::source_line, 0, 12, 1, false, ""},
                     {"! Extra )", Where::source_line, 0, 13, 2, false, ""}}},
        ConsoleCase{"emittor_change_file_count",
                    "emittor/change_hmm_mismatch",
                    Program::emittor,
                    {{"! Hmm... 1 of the preceding lines failed to match", Where::source_line, 1, 4,
                      2, false, ""}}},
        ConsoleCase{"emittor_priming_before_the_banner",
                    "emittor/change_where_is_matching_x",
                    Program::emittor,
                    {{"! Where is the matching @x?", Where::start_up, 0, 0, 0, false, ""},
                     {"! Where is the matching @x?", Where::start_up, 0, 0, 0, false, ""}}},
        ConsoleCase{
            "emittor_output_lines",
            "emittor/out_no_parameter",
            Program::emittor,
            {{"! No parameter given for twice", Where::output_line, 0, 1, 7, false, ""},
             {"! No array parameter given for elt", Where::output_line, 0, 1, 11, false, ""},
             {"! No parameter given for elt", Where::output_line, 0, 1, 18, false, ""}}},
        ConsoleCase{
            "emittor_include_not_found",
            "emittor/include_missing",
            Program::emittor,
            {{"@i nope: Include file not found.", Where::include_line, 0, 0, 0, false, "nope"}}},
        ConsoleCase{"printor_warning_without_location_and_bar",
                    "printor/location_bar_in_section_name",
                    Program::printor,
                    {{"! Never used: <Do |@q| it>", Where::nowhere, 0, 0, 0, true, "Do |@q| it"},
                     {"! Unknown control code", Where::source_line, 0, 2, 9, false, ""},
                     {"! Unknown control code", Where::source_line, 0, 3, 3, false, ""}}},
        ConsoleCase{"printor_change_file_count",
                    "printor/include_lines_counted",
                    Program::printor,
                    {{"! Unknown control code", Where::source_line, 1, 5, 4, false, ""},
                     {"! Unknown control code", Where::source_line, 0, 5, 7, false, ""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The message takes the two display lines after it along, so the first of them is never tested for
// a leading "! ". Its 12 bytes are the column; the 12 blanks below it leave nothing for the second
// part.
TEST(ConsoleReading, AShownLineThatLooksLikeAMessageIsNotOne) {
  // The source line shown after the location begins with "! ".
  std::string console =
      "This is EMITTOR, Version 4/ZR33 1.1\n\n! Extra ). (l.3)\n! Sorry, x )\n            \n"
      "Done.";
  std::vector<ConsoleMessage> got = read_console(console, Program::emittor);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].column, 12);
}

// The line doesn't end in ")", so no location is found and the place stays nowhere. Its "! Sorry"
// start makes it an error, where other messages without a location become warnings. The
// parenthesised line after it matches no known form and is passed over.
TEST(ConsoleReading, AFatalMessageWithoutLocationIsAnError) {
  std::vector<ConsoleMessage> got =
      read_console("\n! Sorry, sorting capacity exceeded\n(That was a fatal error, my friend.)",
                   Program::printor);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].warning);
  EXPECT_EQ(got[0].where, Where::nowhere);
}

// The ending "):" tells the reader that the broken line follows, and it skips that line. Without
// the skip, "! looks like one" would count as a second message.
TEST(ConsoleReading, ALineThatHadToBeBrokenIsNotReadAsAMessage) {
  std::vector<ConsoleMessage> got = read_console(
      "\n! Line had to be broken (output l.7):\n! looks like one\nDone.", Program::printor);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].warning);
}

}  // namespace
}  // namespace lit::litls
