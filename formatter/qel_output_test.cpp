#include "formatter/qel_output.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/files.h"

namespace lit::formatter {
namespace {

// An output buffer writing into an in-memory file, its console captured.
class QelOutputTest : public ::testing::Test {
 protected:
  QelOutputTest() : reporter(console), out(reporter, line, state) {
    file = std::make_unique<WriteBuffer>(files.create("t.QEL"), 8192);
    out.set_file(file.get());
    // Start with an empty buffer rather than the c of the first words.
    out.qel_len = 0;
    // A delivered line always has a blank at its end.
    line[0] = ' ';
  }
  std::string written() {
    file->commit();
    return files.files["t.QEL"];
  }
  void put(const std::string& s) { out.put_text(s); }

  CapturedConsole console;
  Reporter reporter;
  LineBuffer line;
  FormatterState state;
  MemoryFileSystem files;
  std::unique_ptr<WriteBuffer> file;
  QelOutput out;
};

TEST_F(QelOutputTest, EightyCharactersStayUntilTheEightyFirstArrives) {
  put(std::string(80, 'a'));
  EXPECT_EQ(out.qel_len, 80);
  EXPECT_EQ(written(), "");
}

TEST_F(QelOutputTest, BreaksAtTheLastBlankAndDropsIt) {
  put(std::string(50, 'a') + " " + std::string(29, 'b') + "cd");
  EXPECT_EQ(out.qel_len, 31);
  out.end_output_line();
  EXPECT_EQ(written(), std::string(50, 'a') + "\r\n" + std::string(29, 'b') + "cd\r\n");
  EXPECT_EQ(console.text(), "");
}

TEST_F(QelOutputTest, BreaksBeforeABackslashWithAPerCentSign) {
  put(std::string(60, 'a') + "\\foo" + std::string(17, 'b'));
  out.end_output_line();
  EXPECT_EQ(written(), std::string(60, 'a') + "%\r\n\\foo" + std::string(17, 'b') + "\r\n");
}

TEST_F(QelOutputTest, NeverBreaksBetweenTwoBackslashes) {
  put(std::string(60, 'a') + "\\\\" + std::string(19, 'b'));
  out.end_output_line();
  EXPECT_EQ(written(), std::string(60, 'a') + "%\r\n\\\\" + std::string(19, 'b') + "\r\n");
}

TEST_F(QelOutputTest, ABackslashInTheFirstPositionIsNoBreakPoint) {
  const std::string backslash(1, '\\');
  put(backslash + std::string(80, 'x'));
  EXPECT_EQ(console.text(),
            "\n! Line had to be broken (output l.1):\n" + backslash + std::string(78, 'x') + "\n");
  EXPECT_EQ(reporter.run_status(), RunStatus::warning);
  out.end_output_line();
  EXPECT_EQ(written(), backslash + std::string(78, 'x') + "%\r\n" + std::string(2, 'x') + "\r\n");
}

TEST_F(QelOutputTest, ALineWithoutBreakPointIsCutBeforeItsLastCharacter) {
  put(std::string(79, 'a') + "bc");
  EXPECT_EQ(console.text(),
            "\n! Line had to be broken (output l.1):\n" + std::string(79, 'a') + "\n");
  out.end_output_line();
  EXPECT_EQ(written(), std::string(79, 'a') + "%\r\nbc\r\n");
  EXPECT_EQ(out.qel_line_no, 3);
}

TEST_F(QelOutputTest, TheWarningNamesTheOutputLine) {
  out.end_output_line();  // the input line is empty, so an empty line is written
  put("x");
  out.end_output_line();
  put(std::string(81, 'a'));
  EXPECT_EQ(console.text(),
            "\n! Line had to be broken (output l.3):\n" + std::string(79, 'a') + "\n");
}

TEST_F(QelOutputTest, AnEmptyBufferWritesAnEmptyLineOnlyForABlankInputLine) {
  line.line_end = 3;
  line[0] = ' ';
  line[1] = '\t';
  line[2] = ' ';
  line[3] = ' ';
  out.end_output_line();
  line[1] = 'x';
  out.end_output_line();
  EXPECT_EQ(written(), "\r\n");
}

TEST_F(QelOutputTest, TrailingBlanksAreNotWritten) {
  put("ab  ");
  out.end_output_line();
  EXPECT_EQ(written(), "ab\r\n");
}

TEST_F(QelOutputTest, SectionNumbersCarryTheChangeMark) {
  state.section_changed[12] = true;
  out.put_section_number(12);
  put(" ");
  out.put_section_number(7);
  put(" ");
  out.put_section_number(0);
  out.end_output_line();
  EXPECT_EQ(written(), "12\\* 7 0\r\n");
}

// A name is put with its braces and a backslash before each underscore; it
// breaks like any other text when it does not fit, also when it would just
// have fitted without its underscore.
TEST_F(QelOutputTest, IdentifiersInBracesBreakLikeText) {
  struct Case {
    std::string before, name, want;
  } cases[] = {
      {std::string(70, 'a') + " ", "abcdefg", std::string(70, 'a') + " {abcdefg}\r\n"},
      {std::string(70, 'a') + " ", "abcdefgh", std::string(70, 'a') + "\r\n{abcdefgh}\r\n"},
      {std::string(60, 'a') + " ", "a_b", std::string(60, 'a') + " {a\\_b}\r\n"},
      // The backslash before the underscore is the last break point.
      {std::string(70, 'a') + " ", "abcdef_", std::string(70, 'a') + " {abcdef%\r\n\\_}\r\n"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    WriteBuffer buffer(fs.create("t.QEL"), 8192);
    out.set_file(&buffer);
    out.qel_len = 0;
    FormatterNames names(reporter);
    NameRef p = names.lookup_name(wc_ordinary, reinterpret_cast<const uint8_t*>(c.name.data()),
                                  static_cast<int>(c.name.size()));
    put(c.before);
    out.put_identifier(names, p);
    out.end_output_line();
    buffer.commit();
    EXPECT_EQ(fs.files["t.QEL"], c.want) << c.name;
  }
}

}  // namespace
}  // namespace lit::formatter
