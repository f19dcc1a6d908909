#include "extractor/pascal_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extractor/phase_two_texts.h"

namespace lit {
namespace {

using testing_texts::code;
using testing_texts::OutputLocation;
using testing_texts::TextBuilder;

class PascalWriterTest : public ::testing::Test {
 protected:
  PascalWriterTest() : location(line_number, writer_ptr) {
    reporter.set_location(&location);
    pas_file = std::make_unique<WriteBuffer>(files.create("t.PAS"), 8192);
    writer.set_pascal_file(pas_file.get());
  }

  // Writes the program and returns the Pascal file.
  std::string write(const std::string& program) {
    texts.program(program);
    expander.start_program();
    writer.write_program();
    writer.finish();
    return file();
  }

  std::string file() {
    pas_file->close();
    return files.files["t.PAS"];
  }

  static std::string lines(const std::vector<std::string>& ls) {
    std::string s;
    for (const std::string& l : ls) s += l + "\r\n";
    return s;
  }

  // Drives the folding machine directly: "5" a value, "+" and "-" signs,
  // any other character a symbol.
  void emit(const std::string& ops) {
    for (size_t i = 0; i < ops.size(); ++i) {
      char c = ops[i];
      if (c >= '0' && c <= '9') {
        int v = 0;
        while (i < ops.size() && ops[i] >= '0' && ops[i] <= '9') v = 10 * v + (ops[i++] - '0');
        --i;
        writer.emit_value(v);
      } else if (c == '+' || c == '-') {
        writer.emit_sign(c == '+' ? 1 : -1);
      } else {
        writer.emit_item(item_symbol, c);
      }
    }
  }

  CapturedConsole console;
  Reporter reporter{console};
  int32_t line_number = 1;
  const PascalWriter* writer_ptr = &writer;
  OutputLocation<PascalWriter> location;
  MemoryFileSystem files;
  std::unique_ptr<WriteBuffer> pas_file;
  ExtractorNames names{reporter, extractor_bank_capacity};
  TokenMemory tokens{reporter, names, tok_bank_default_capacity};
  Expander expander{reporter, names, tokens};
  TextBuilder texts{names, tokens};
  StringPool pool{reporter};
  InlineAssembler assembler{console};
  OutputOptions options;
  PascalWriter writer{reporter, names, expander, pool, assembler, options, line_number};
};

struct FoldCase {
  const char* ops;
  const char* line;
};

TEST_F(PascalWriterTest, FoldsConstantsJoinedBySigns) {
  const FoldCase cases[] = {
      {"(1-1)", "(-0)"},      {"(-1+1)", "(+0)"},         {"(2-2+0)", "(0)"},    {"(5-2-1)", "(2)"},
      {"(1+2*3)", "(1+2*3)"}, {"(-5)", "(-5)"},           {"(--5)", "(+5)"},     {"(+-+5)", "(-5)"},
      {"(6/2+1)", "(6/2+1)"}, {"(1+2/3-1)", "(1+2/3-1)"}, {"(1-2-3-4)", "(-8)"}, {"(1+)", "(1+)"},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.ops);
    emit(c.ops);
    writer.emit_item(item_symbol, ';');
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.pas_line()),
                          static_cast<size_t>(writer.pas_len())),
              std::string(c.line) + ";");
    writer.finish();
  }
  EXPECT_EQ(console.text(), "");
}

TEST_F(PascalWriterTest, TwoNumbersInARowAreAddedWithAComplaint) {
  emit("(1");
  writer.emit_value(2);
  writer.emit_value(3);
  emit(")");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(writer.pas_line()),
                        static_cast<size_t>(writer.pas_len())),
            "(6)");
  const std::string report = "\n! Two numbers occurred without a sign between them. (l.1)\n(... ";
  EXPECT_EQ(console.text(), report + report);
}

struct OutputCase {
  const char* what;
  std::string program;
  std::vector<std::string> lines;
  bool div = false, mod = false;
};

const std::string assign = code(x_assign);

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
     {"x div 2+3,x DIV 5;"}},
    {"a value before div is not folded", "1+2`div``x`,1+2`DIV``x`", {"1+2 div x,3 DIV x"}},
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
};

class WritesTokensAsPascal : public PascalWriterTest,
                             public ::testing::WithParamInterface<OutputCase> {};

TEST_P(WritesTokensAsPascal, Case) {
  const OutputCase& c = GetParam();
  options.optimise_div = c.div;
  options.optimise_mod = c.mod;
  EXPECT_EQ(write(c.program), lines(c.lines));
  EXPECT_EQ(console.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, WritesTokensAsPascal, ::testing::ValuesIn(output_cases));

TEST_F(PascalWriterTest, CutsAfterTheLastSemicolonWhenTheRestFits) {
  std::string program;
  for (int i = 0; i < 14; ++i) program += "`alpha`" + assign + "`beta`;";
  std::string s5, s6, s3;
  for (int i = 0; i < 5; ++i) s5 += "alpha:=beta;";
  s6 = s5 + "alpha:=beta;";
  s3 = "alpha:=beta;alpha:=beta;alpha:=beta;";
  // 12 characters a statement: 72 fit exactly after the first cut.
  EXPECT_EQ(write(program), lines({s5 + "alpha:=beta;", s6, s3.substr(0, 24)}));
}

TEST_F(PascalWriterTest, CutsAtTheLastCutPointAndDropsTheBlankThere) {
  std::string program;
  for (int i = 0; i < 15; ++i) program += "`abcde`";
  std::string twelve = "abcde";
  for (int i = 1; i < 12; ++i) twelve += " abcde";
  EXPECT_EQ(write(program), lines({twelve, "abcde abcde abcde"}));
}

TEST_F(PascalWriterTest, AnItemLongerThanALineIsTruncated) {
  std::string digits;
  for (int i = 0; i < 8; ++i) digits += "1234567890";
  std::string out = write("`x`" + code(x_join) + "1." + digits + ";");
  std::string fraction = "." + digits.substr(0, 70) + "0";
  // The only cut point is at the start of the line: an empty line goes
  // out before the long one is truncated.
  EXPECT_EQ(out, lines({"", ("x1" + fraction).substr(0, 72), ";"}));
  EXPECT_EQ(console.text(),
            "\n! Fraction too long. (l.1)\nx1... "
            "\n! Long line must be truncated. (l.2)\nx1" +
                fraction + "... ");
}

TEST_F(PascalWriterTest, StringsAndVerbatimStringsHaveLimits) {
  std::string program = "'" + std::string(80, 'x') + "';" + code(x_force_line) + code(x_verbatim) +
                        std::string(71, 'y') + code(x_verbatim) + ";" + code(x_force_line) + "'" +
                        std::string(69, 'z') + "'";
  EXPECT_EQ(write(program), lines({"'" + std::string(70, 'x') + "'", ";",
                                   std::string(71, 'y') + ";", "'" + std::string(69, 'z') + "'"}));
  EXPECT_EQ(console.text(),
            "\n! String too long. (l.1)\n... \n! Verbatim string too long. (l.3)\n... ");
}

TEST_F(PascalWriterTest, ReportsTokensOutOfPlace) {
  std::string out =
      write("a" + code(x_comment_close) + "~" + code(x_asm_end) + code(x_comment_open));
  EXPECT_EQ(out, lines({"a{"}));
  EXPECT_EQ(console.text(),
            "\n! Extra @}. (l.1)\na... \n! Can't output ASCII code 126. (l.1)\na... "
            "\n! Not in assembler mode. (l.1)\na... ");
  EXPECT_EQ(writer.comment_depth(), 1);
}

TEST_F(PascalWriterTest, WritesADotEveryHundredLines) {
  std::string program;
  for (int i = 0; i < 501; ++i) program += "x;" + code(x_force_line);
  write(program);
  // 501 lines, and the empty last line that the final flush writes.
  EXPECT_EQ(line_number, 503);
  EXPECT_EQ(console.text(), ".....500");
}

TEST_F(PascalWriterTest, ObjectCodeTooLongForTheLineIsCutBetweenValues) {
  // With comments every statement ends its line; the values of a long DB
  // and its note do not fit the line buffer together.
  options.comments_in_inlines = true;
  std::string values, text;
  for (int v = 1; v <= 30; ++v) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "$%02X/", v);
    values += hex;
    if (v > 1) text += ',';
    text += std::to_string(v);
  }
  std::string program =
      "`inline`(" + code(x_asm_begin) + "`DB`" + text + "/`NOP`" + code(x_asm_end) + ");";
  std::string out = write(program);
  EXPECT_EQ(out, lines({"inline(", values, "\t{DB " + text + "}", "$90 \t{NOP}", ");"}));
  EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace lit
