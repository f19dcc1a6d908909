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

// What a sequence of puts writes, from an empty buffer into its own file,
// with the console text after it.
template <class Puts>
std::string written_by(Puts puts) {
  CapturedConsole console;
  Reporter reporter(console);
  LineBuffer line;
  line[0] = ' ';
  FormatterState state;
  state.section_changed[100] = true;
  state.section_changed[1000] = true;
  MemoryFileSystem fs;
  WriteBuffer buffer(fs.create("t.QEL"), 8192);
  QelOutput out(reporter, line, state);
  out.set_file(&buffer);
  out.qel_len = 0;
  FormatterNames names(reporter);
  puts(out, names);
  out.end_output_line();
  buffer.commit();
  return fs.files["t.QEL"] + "|" + console.text();
}

// The runs that put_text, put_section_number and put_identifier copy at
// once when they fit give what putting their characters one at a time
// gives, at every fill of the line: before the line is full, just full,
// and in a line with no break point that must be cut.
TEST(QelOutputRuns, AreWhatTheirCharactersPutOneByOneGive) {
  const std::string names[] = {"x",
                               "ab",
                               "abcd",
                               "abcdefg",
                               "abcdefgh",
                               "abcdefghi",
                               "abcdefghijklmnopq",
                               "_a",
                               "a_",
                               "abcdefg_",
                               "abcdefgh_ij",
                               "ab_cd",
                               "a__b_c_",
                               std::string(30, 'n') + "_" + std::string(9, 'm'),
                               std::string(37, '_')};
  const std::string macros[] = {"", "\\\\", "\\&"};
  const std::string fills[] = {"a ", "\\\\a", "aaaa"};
  auto one_by_one = [](QelOutput& out, const std::string& s) {
    for (char c : s) out.put_char(static_cast<uint8_t>(c));
  };
  for (const std::string& fill : fills) {
    for (int before = 0; before <= 81; ++before) {
      std::string prefix;
      while (static_cast<int>(prefix.size()) < before) prefix += fill;
      prefix.resize(static_cast<size_t>(before));
      for (const std::string& name : names) {
        for (const std::string& macro : macros) {
          std::string braced = macro + "{";
          for (char c : name) braced += c == '_' ? std::string("\\_") : std::string(1, c);
          braced += "}";
          std::string plain = written_by([&](QelOutput& out, FormatterNames&) {
            one_by_one(out, prefix);
            one_by_one(out, braced);
          });
          std::string fast = written_by([&](QelOutput& out, FormatterNames& table) {
            out.put_text(prefix);
            NameRef p =
                table.lookup_name(wc_ordinary, reinterpret_cast<const uint8_t*>(name.data()),
                                  static_cast<int>(name.size()));
            if (macro.empty())
              out.put_identifier(table, p);
            else
              out.put_macro_and_identifier(macro, table, p);
          });
          EXPECT_EQ(fast, plain) << before << " " << fill << " " << macro << name;
        }
      }
      for (int n : {-3, 0, 1, 7, 9, 10, 11, 42, 99, 100, 101, 305, 999, 1000, 1001, 1010, 1999,
                    9990, 9999, 10000, 65535, 99999, 100000, 127936}) {
        std::string digits = std::to_string(n < 0 ? 0 : n) + (n == 100 || n == 1000 ? "\\*" : "");
        std::string plain = written_by([&](QelOutput& out, FormatterNames&) {
          one_by_one(out, prefix);
          one_by_one(out, digits);
        });
        std::string fast = written_by([&](QelOutput& out, FormatterNames&) {
          out.put_text(prefix);
          out.put_section_number(n);
        });
        EXPECT_EQ(fast, plain) << before << " " << fill << " " << n;
      }
    }
  }
}

// A run that ends an input line is written as putting it and then ending
// the output line writes it: blanks that would begin the line are left
// out, blanks that end it are not written, and a run that does not fit
// breaks the line as it would.
TEST(QelOutputRuns, ARunThatEndsTheLineIsWrittenAsPutThenEnded) {
  const std::string runs[] = {"",
                              " ",
                              "  \t ",
                              "abc",
                              "  abc",
                              "\tab c",
                              "abc   ",
                              " a b  ",
                              "\\\\x y\\\\z ",
                              std::string(79, 'r') + " ",
                              std::string(80, 'r'),
                              std::string(81, 'r'),
                              std::string(40, 'r') + " " + std::string(60, 's') + "  "};
  const std::string fills[] = {"a ", "ab  ", "\\\\a"};
  for (const std::string& fill : fills) {
    for (int before = 0; before <= 81; ++before) {
      std::string prefix;
      while (static_cast<int>(prefix.size()) < before) prefix += fill;
      prefix.resize(static_cast<size_t>(before));
      for (const std::string& run : runs) {
        const uint8_t* s = reinterpret_cast<const uint8_t*>(run.data());
        std::string plain = written_by([&](QelOutput& out, FormatterNames&) {
          out.put_text(prefix);
          out.put_text_run(s, run.size());
          out.end_output_line();
        });
        std::string fast = written_by([&](QelOutput& out, FormatterNames&) {
          out.put_text(prefix);
          out.put_text_run_and_end_line(s, run.size());
        });
        EXPECT_EQ(fast, plain) << before << " " << fill << " [" << run << "]";
      }
    }
  }
}

}  // namespace
}  // namespace lit::formatter
