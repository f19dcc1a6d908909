/*
 * Feeds short operator strings to a constant folder and compares the Pascal output line with the
 * expected text. The fixture's emit turns a string into values, signs, words and symbols, which
 * the folder joins and writes into the shared line, and text reads that line back. Constants still
 * being summed are not yet in the line, so the table tests end each case with a semicolon to push
 * them out before comparing. The console is captured too, so that unexpected complaints also fail
 * a test.
 */
#include "extractor/constant_folding.h"

#include <gtest/gtest.h>

#include <string>

#include "common/char_classes.h"
#include "extractor/phase_two_texts.h"
#include "platform/console.h"

namespace lit::extractor {
namespace {

using testing_texts::OutputLocation;

// The folding machine over a bare output line, with diagnostics in the
// output form.
class ConstantFoldingTest : public ::testing::Test {
 protected:
  // The body runs once all members are built, so the location is complete when the reporter gets
  // its address.
  ConstantFoldingTest() : location(line_number, line_ptr) { reporter.set_location(&location); }

  // "5" a value, "+" and "-" signs, a letter run a word, any other
  // character a symbol.
  void emit(const std::string& ops) {
    for (size_t i = 0; i < ops.size(); ++i) {
      char c = ops[i];
      if (c >= '0' && c <= '9') {
        int v = 0;
        while (i < ops.size() && ops[i] >= '0' && ops[i] <= '9') v = 10 * v + (ops[i++] - '0');
        // The inner loop stops one past the number, and the step back lets the outer loop's
        // increment land on the character after it. Without it "1+2" would lose its sign.
        --i;
        folder.emit_value(v);
      } else if (is_letter(c)) {
        size_t start = i;
        while (i < ops.size() && is_letter(ops[i])) ++i;
        std::string word = ops.substr(start, i - start);
        --i;
        folder.emit_item(item_word, static_cast<int>(word.size()),
                         reinterpret_cast<const uint8_t*>(word.data()));
      } else if (c == '+' || c == '-') {
        folder.emit_sign(c == '+' ? 1 : -1);
      } else if (c != ' ') {
        // Spaces emit nothing and only keep neighbours apart, as in "a div -5".
        folder.emit_item(item_symbol, c);
      }
    }
  }

  std::string text() const {
    return std::string(reinterpret_cast<const char*>(line.pas_line()),
                       static_cast<size_t>(line.pas_len()));
  }

  // Members are built in this order and later ones use earlier ones: the line needs the reporter
  // and the line number, and the folder needs the reporter, the line and the options.
  CapturedConsole console;
  Reporter reporter{console};
  int32_t line_number = 1;
  PascalLine line{reporter, line_number};
  const PascalLine* line_ptr = &line;
  OutputLocation<PascalLine> location;
  OutputOptions options;
  ConstantFolder folder{reporter, line, options};
};

// The expected line leaves out the closing semicolon, which the tests add themselves.
struct FoldCase {
  const char* ops;
  const char* line;
};

TEST_F(ConstantFoldingTest, FoldsConstantsJoinedBySigns) {
  const FoldCase cases[] = {
      {"(1-1)", "(-0)"},      {"(-1+1)", "(+0)"},         {"(2-2+0)", "(0)"},    {"(5-2-1)", "(2)"},
      {"(1+2*3)", "(1+2*3)"}, {"(-5)", "(-5)"},           {"(--5)", "(+5)"},     {"(+-+5)", "(-5)"},
      {"(6/2+1)", "(6/2+1)"}, {"(1+2/3-1)", "(1+2/3-1)"}, {"(1-2-3-4)", "(-8)"}, {"(1+)", "(1+)"},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.ops);
    emit(c.ops);
    folder.emit_item(item_symbol, ';');
    EXPECT_EQ(text(), std::string(c.line) + ";");
    // Empties the line, so that the next case does not find this one's text in front of its own.
    line.write_whole_line();
  }
  EXPECT_EQ(console.text(), "");
}

// A value right after "*", "/" or an operator word is that operator's
// operand, signed or not: it is written at once and only what follows it is
// folded.
TEST_F(ConstantFoldingTest, AValueAfterAnOperatorIsNotFoldedWithWhatFollows) {
  // In "a+-5+1" the two signs combine to minus, and -5+1 gives "a-4". In "a*-5+1" the -5 belongs
  // to the "*", so nothing is summed.
  const FoldCase cases[] = {
      {"a*-5+1", "a*-5+1"},
      {"2*-3+1", "2*-3+1"},
      {"a/-2-1", "a/-2-1"},
      {"a div -5+1", "a div-5+1"},
      {"a mod -3+1", "a mod-3+1"},
      {"a*--5+1", "a*+5+1"},
      {"a*-0+1", "a*-0+1"},
      {"n DIV 10+18", "n DIV 10+18"},
      {"n Div 10+18", "n Div 10+18"},
      {"n AND 15+1", "n AND 15+1"},
      {"n sHl 1+1", "n sHl 1+1"},
      {"x or 1+2", "x or 1+2"},
      {"x XOR 1+1", "x XOR 1+1"},
      {"not 1+2", "not 1+2"},
      {"x Or -1+2", "x Or-1+2"},
      {"1+2 DIV x", "1+2 DIV x"},
      {"1+2 Mod x", "1+2 Mod x"},
      // Adding operators and other words fold as before.
      {"a+-5+1", "a-4"},
      {"1+2 or x", "3 or x"},
      {"x dig 1+2", "x dig 3"},
      {"x ord 1+2", "x ord 3"},
      {"(-5+1)", "(-4)"},
  };
  for (const FoldCase& c : cases) {
    SCOPED_TRACE(c.ops);
    emit(c.ops);
    folder.emit_item(item_symbol, ';');
    EXPECT_EQ(text(), std::string(c.line) + ";");
    line.write_whole_line();
  }
  EXPECT_EQ(console.text(), "");
}

TEST_F(ConstantFoldingTest, TwoNumbersInARowAreAddedWithAComplaint) {
  emit("(1");
  // Each value that follows another without a sign adds one complaint, so 1, 2 and 3 give two of
  // them and the sum 6. Both complaints show only "(" because the sum is still pending.
  folder.emit_value(2);
  folder.emit_value(3);
  emit(")");
  EXPECT_EQ(text(), "(6)");
  const std::string report = "\n! Two numbers occurred without a sign between them. (l.1)\n(... ";
  EXPECT_EQ(console.text(), report + report);
}

}  // namespace
}  // namespace lit::extractor
