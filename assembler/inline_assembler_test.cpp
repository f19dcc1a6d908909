// The driver: statements and blocks, labels and forward jumps, comment
// notes, line breaks, the separator rule, and the capacity limits.
#include "assembler/inline_assembler.h"

#include <gtest/gtest.h>

#include <string>

#include "assembler/object_code.h"
#include "assembler/test_support.h"

namespace lit::assembler::asm_test {
namespace {

// Joins the pieces with nothing between or after them, so a "/" wanted at the end must be part of
// the piece. A count of zero gives an empty string, which db_ones(1) relies on.
std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// "DB 1,1,...,1" with `count` values.
std::string db_ones(int count) {
  // The first value stands in the literal, hence count - 1 repeats; count must be at least 1. A
  // value assembles to one byte, "$01/", so the count is also the distance in bytes that a jump
  // across the statement has to cover. The text itself is 4 + 2 * (count - 1) characters long.
  return "DB 1" + repeat(",1", count - 1);
}

// "DB 'xx...x'" with `count` characters.
std::string db_string(int count) {
  // A quoted character becomes one byte, "$78/", so the object code grows by four characters for
  // each x in the input.
  return "DB '" + std::string(static_cast<std::size_t>(count), 'x') + "'";
}

// One row of the table: the input text and comment switch, then the three things a run must
// produce. The name also becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct DriverCase {
  std::string name;
  std::string input;
  bool with_comments;
  std::string object_code;
  // The whole console text in the order written, with error displays and unresolved-label lines
  // together; empty when nothing may be reported.
  std::string console;
  // False as soon as one statement fails or one jump stays unresolved, even though the rest of the
  // text is still assembled.
  bool result;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DriverCase. Without it a failing case would be printed as a dump of raw bytes.
void PrintTo(const DriverCase& c, std::ostream* out) {
  *out << c.name;
}

// The expected object code is the raw output. The last "/" of a block becomes a blank in place,
// even when an error note follows it. A line end comes after the statement that takes the line
// beyond 72 characters: 18 NOPs give 18 * 4 = 72 and stay on the line, the nineteenth makes 76 and
// adds CR LF. A long DB statement is therefore kept whole and broken after its last byte.
std::vector<DriverCase> driver_cases() {
  // One byte more than a forward short jump can span. JZ takes locations 0 and 1, the gap 2 to
  // 129, so L lies at 130 and the distance is 130 - 2 = 128, above the limit of 127. The
  // placeholder then keeps its $00 and the error note lands at the label, not at the jump.
  const std::string too_far_gap = "/" + db_ones(128) + "/";
  // The longest forward reach: L lies at 129 and the distance is 127, or $7F. Backward the jump's
  // own two bytes count too, so 126 bytes before JZ L give -128, or $80, and 127 give -129, which
  // fails. JMP has a way out there: it takes the three-byte near form with 0 - 130, written low
  // byte first as $7E/$FF.
  const std::string in_reach_gap = "/" + db_ones(127) + "/";
  // In the comment-note rows a note has 127 characters including tab, both braces, CR and LF,
  // which leaves 122 for the statement. db_ones(59) is 4 + 58 * 2 = 120 characters, so ",2" brings
  // it to exactly 122. db_ones(60) followed by "2" is 123: the note loses the last digit, while
  // the byte is still $0C for the value 12.
  return {
      {"EmptyText", "", false, "", "", true},
      {"OnlyBlanksAndSeparators", "  / ;/\t", false, "", "", true},
      {"TwoStatements", "MOV AX,1/INC AX", false, "$B8/$01/$00/$40 ", "", true},
      {"TwoStatementsWithComments", "MOV AX,1/INC AX", true,
       "$B8/$01/$00/\t{MOV AX,1}\r\n$40 \t{INC AX}\r\n", "", true},
      {"SemicolonSeparates", "MOV AX,1;INC AX", false, "$B8/$01/$00/$40 ", "", true},
      {"SemicolonNotesReachTheNextSlash", "MOV AX,1;INC AX", true,
       "$B8/$01/$00/\t{MOV AX,1;INC AX}\r\n$40 \t{INC AX}\r\n", "", true},
      {"StraySemicolonIsAnEmptyStatement", "NOP;;NOP", true,
       "$90/\t{NOP;;NOP}\r\n\t{;NOP}\r\n$90 \t{NOP}\r\n", "", true},
      {"TrailingAndDoubledSlashes", "//NOP//", false, "$90 ", "", true},
      {"LowerCaseAndTabs", "\tmov\tax,1", false, "$B8/$01/$00 ", "", true},

      // Labels and jumps.
      {"ShortJumpToItself", "L1: JMP L1", false, "$EB/$FE ", "", true},
      {"ForwardNearJump", "JMP L2/NOP/L2: NOP", false, "$E9/$01/$00/$90/$90 ", "", true},
      {"LabelOnlyStatement", "L:", false, "", "", true},
      {"LabelOnlyStatementWithComments", "L:", true, "\t{L:}\r\n", "", true},
      {"LabelsIgnoreCase", "l: JMP L", false, "$EB/$FE ", "", true},
      {"OneLetterLabels", "X: JMP X/D: JMP D/L: JZ L", false, "$EB/$FE/$EB/$FE/$74/$FE ", "", true},
      {"MnemonicAsLabel", "NOP: JMP NOP", false, "$EB/$FE ", "", true},
      {"LabelsKeepThirtyTwoCharacters",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789: JMP ABCDEFGHIJKLMNOPQRSTUVWXYZ012345XX", false,
       "$EB/$FE ", "", true},
      {"AllJumpsToALabelResolvedAtOnce", "JMP L/JZ L/L:", false, "$E9/$02/$00/$74/$00 ", "", true},
      {"WordJumpHighBytePatched", "JMP L/" + db_ones(300) + "/L:", false,
       "$E9/$2C/$01/" + repeat("$01/", 299) + "$01 \r\n", "", true},
      {"ForwardConditionalJumpInReach", "JZ L" + in_reach_gap + "L: NOP", false,
       "$74/$7F/" + repeat("$01/", 127) + "\r\n$90 ", "", true},
      {"ForwardConditionalJumpTooFar", "JZ L" + too_far_gap + "L: NOP", false,
       "$74/$00/" + repeat("$01/", 128) + "\r\n{!Error: Too Far}$90 ",
       error_console("L: NOP", 3, "Too Far"), false},
      {"ForwardShortJumpTooFar", "JMP SHORT L" + too_far_gap + "L: NOP", false,
       "$EB/$00/" + repeat("$01/", 128) + "\r\n{!Error: Too Far}$90 ",
       error_console("L: NOP", 3, "Too Far"), false},
      {"BackwardConditionalJumpInReach", "L: " + db_ones(126) + "/JZ L", false,
       repeat("$01/", 126) + "\r\n$74/$80 ", "", true},
      {"BackwardConditionalJumpTooFar", "L: " + db_ones(127) + "/JZ L", false,
       repeat("$01/", 127) + "\r\n$74 {!Error: Too Far}", error_console("JZ L", 4, "Too Far"),
       false},
      {"BackwardJumpOutOfShortReachTakesNearForm", "L: " + db_ones(127) + "/JMP L", false,
       repeat("$01/", 127) + "\r\n$E9/$7E/$FF ", "", true},
      {"BackwardJumpAtShortReach", "L: " + db_ones(126) + "/JMP L", false,
       repeat("$01/", 126) + "\r\n$EB/$80 ", "", true},
      {"UnresolvedJump", "JMP L4", false, "$E9/$00/$00 ", "Label not Found-- L4\n", false},
      {"UnresolvedJumpsNewestFirst", "JZ A/JZ B/JZ A", false, "$74/$00/$74/$00/$74/$00 ",
       "Label not Found-- A\nLabel not Found-- B\nLabel not Found-- A\n", false},
      {"RegisterNameAsLabel", "AX: NOP", false, "{!Error: Register name used as label}$90 ",
       error_console("AX: NOP", 3, "Register name used as label"), false},
      // As the Pascal output writes it, with no blank after the colon.
      {"RegisterNameAsLabelBeforeAWord", "AX:NOP", false,
       "{!Error: Register name used as label}$90 ",
       error_console("AX:NOP", 3, "Register name used as label"), false},
      {"RegisterNameAsLabelWithComments", "AX: NOP", true,
       "{!Error: Register name used as label}$90 \t{AX: NOP}\r\n",
       error_console("AX: NOP", 3, "Register name used as label"), false},
      {"DuplicateLabelLaterJumpsUseTheSecond", "L: NOP/L: NOP/JMP L", false,
       "$90/{!Error: Duplicate Label}$90/$EB/$FD ", error_console("L: NOP", 3, "Duplicate Label"),
       false},
      {"SegmentPrefixIsNoLabel", "ES:", false, "$26 ", "", true},
      {"LabelBeforePrefixes", "L: REP MOVSB/JMP L", false, "$F3/$A4/$EB/$FC ", "", true},
      {"LabelErrorNoteBeforeAPatchedOpcode", "L: NOP/L: SHL AX,1", false,
       "$90/{!Error: Duplicate Label}$D1/$E0 ", error_console("L: SHL AX,1", 3, "Duplicate Label"),
       false},

      {"TwoErrorsShowOnlyTheFirst", "SHL [BX],2", false, "$D0/{!Error: BYTE or WORD Req'd}$27 ",
       error_console("SHL [BX],2", 10, "BYTE or WORD Req'd"), false},
      // After "Label Exp" the jump family stops, and what follows the
      // distance word is passed over with the rest of the statement.
      {"ConditionalJumpTakesNoDistanceWord", "JZ SHORT L", false, "$74 {!Error: Label Exp}",
       error_console("JZ SHORT L", 9, "Label Exp"), false},
      {"LongStringGivesItsFirst127Characters", db_string(200), false,
       repeat("$78/", 126) + "$78 \r\n", "", true},

      // Blocks.
      {"EndStopsTheAssembly", "NOP/END/NOP", false, "$90 ", "", true},
      {"EndAlone", "END", false, "", "", true},
      {"EndAfterSemicolon", "NOP;END;NOP", false, "$90 ", "", true},
      {"EndWithComments", "NOP/END/NOP", true, "$90 \t{NOP}\r\n\t{END}\r\n", "", true},
      {"EndWithOperand", "END X", false, "{!Error: End of Line Exp}",
       error_console("END X", 5, "End of Line Exp"), false},
      {"NewStartsABlock", "NOP/NEW/NOP", false, "$90 $90 ", "", true},
      {"NewWritesNoNote", "NOP/NEW/NOP", true, "$90 \t{NOP}\r\n$90 \t{NOP}\r\n", "", true},
      {"NewForgetsLabels", "L: NOP/NEW/JMP L", false, "$90 $E9/$00/$00 ", "Label not Found-- L\n",
       false},
      {"NewReportsPendingJumps", "JMP L/NEW/L: NOP", false, "$E9/$00/$00 $90 ",
       "Label not Found-- L\n", false},
      {"NewAllowsTheSameLabelAgain", "L: NOP/NEW/L: NOP/JMP L", false, "$90 $90/$EB/$FD ", "",
       true},
      {"NewAtTheEnd", "NOP/NEW", false, "$90 ", "", true},
      {"NewKeepsAnExplicitWait", "FWAIT/NEW/FLDZ", false, "$9B $D9/$EE ", "", true},
      {"UnresolvedJumpShowsThe32CharactersKept", "JMP ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", false,
       "$E9/$00/$00 ", "Label not Found-- ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\n", false},
      {"PendingJumpsOfEachBlockReportedAtItsEnd", "JMP A/NEW/FOO/JMP B", false,
       "$E9/$00/$00 {!Error: Unknown Instruction}$E9/$00/$00 ",
       "Label not Found-- A\n" + error_console("FOO", 4, "Unknown Instruction") +
           "Label not Found-- B\n",
       false},

      // Unknown words.
      {"PartOfAWordIsUnknown", "SB", false, "{!Error: Unknown Instruction}",
       error_console("SB", 2, "Unknown Instruction"), false},
      {"LoopnzIsUnknown", "LOOPNZ", false, "{!Error: Unknown Instruction}",
       error_console("LOOPNZ", 6, "Unknown Instruction"), false},
      {"LoopneIsUnknown", "LOOPNE", false, "{!Error: Unknown Instruction}",
       error_console("LOOPNE", 6, "Unknown Instruction"), false},
      {"NumberAsInstruction", "12", false, "{!Error: Unknown Instruction}",
       error_console("12", 2, "Unknown Instruction"), false},
      {"BracketAsInstruction", "[", false, "{!Error: End of Line Exp}",
       error_console("[", 1, "End of Line Exp"), false},
      {"ErrorShownWithItsOwnStatement", "NOP;FOO", false, "$90 {!Error: Unknown Instruction}",
       error_console("FOO", 3, "Unknown Instruction"), false},
      {"ErrorNoteAndCommentNote", "FOO", true, "{!Error: Unknown Instruction}\t{FOO}\r\n",
       error_console("FOO", 3, "Unknown Instruction"), false},
      {"CaretAfterTheSlash", "FOO/NOP", false, "{!Error: Unknown Instruction}$90 ",
       error_console("FOO", 4, "Unknown Instruction"), false},
      // The blanks after the first word are read looking for a label colon;
      // the statement text keeps its trailing blanks.
      {"CaretAfterTrailingBlanks", "   NOP   /  FOO  ", true,
       "$90 \t{NOP   }\r\n{!Error: Unknown Instruction}\t{FOO  }\r\n",
       error_console("FOO  ", 5, "Unknown Instruction"), false},
      {"RestOfAFailedStatementAfterALabelIsPassedOver", "JMP L/L: FOO X", false,
       "$E9/$00/$00 {!Error: Unknown Instruction}",
       error_console("L: FOO X", 7, "Unknown Instruction"), false},
      // A statement shows one error, on the console and as a note: the rest
      // of it up to its "/" or ";" is passed over.
      {"FailedStatementShowsOneError", "FOO AX,1/NOP", false, "{!Error: Unknown Instruction}$90 ",
       error_console("FOO AX,1", 5, "Unknown Instruction"), false},
      {"FailedStatementEndsAtItsSemicolon", "FOO AX;NOP", false,
       "{!Error: Unknown Instruction}$90 ", error_console("FOO AX;NOP", 5, "Unknown Instruction"),
       false},
      {"FailedStatementWithComments", "FOO AX,1/NOP", true,
       "{!Error: Unknown Instruction}\t{FOO AX,1}\r\n$90 \t{NOP}\r\n",
       error_console("FOO AX,1", 5, "Unknown Instruction"), false},
      {"FailedLastStatementEndsTheRun", "NOP/FOO AX,1", false, "$90 {!Error: Unknown Instruction}",
       error_console("FOO AX,1", 5, "Unknown Instruction"), false},
      {"LabelThenSemicolon", "L: ;FOO", false, "{!Error: Unknown Instruction}",
       error_console("FOO", 3, "Unknown Instruction"), false},
      // Trying "5 X" as a memory operand reads past the end of the text; the
      // reading is taken back, but the text counts as exhausted: X is never
      // taken for a statement of its own.
      {"TextEndReadInATakenBackOperandEndsTheRun", "NOP/INC 5 X", false,
       "$90 {!Error: Incorrect or No Operand}",
       error_console("INC 5 X", 6, "Incorrect or No Operand"), false},
      {"TakenBackOperandBeforeASlashGoesOn", "INC 5 X/NOP", false,
       "{!Error: Incorrect or No Operand}$90 ",
       error_console("INC 5 X", 6, "Incorrect or No Operand"), false},

      // Line breaks after 72 characters.
      {"EighteenValuesStayOnOneLine", repeat("NOP/", 17) + "NOP", false,
       repeat("$90/", 17) + "$90 ", "", true},
      {"NineteenthValueEndsTheLine", repeat("NOP/", 18) + "NOP", false,
       repeat("$90/", 18) + "$90 \r\n", "", true},
      {"TwentiethValueStartsANewLine", repeat("NOP/", 19) + "NOP", false,
       repeat("$90/", 19) + "\r\n$90 ", "", true},
      {"OneStatementIsNeverSplit", "DB 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20/NOP",
       false,
       "$01/$02/$03/$04/$05/$06/$07/$08/$09/$0A/$0B/$0C/$0D/$0E/$0F/$10/$11/$12/$13/$14/\r\n"
       "$90 ",
       "", true},

      // The 127-character comment note.
      {"LongStatementNoteIsCut", db_ones(100), true,
       repeat("$01/", 99) + "$01 \t{" + db_ones(100).substr(0, 122) + "}\r\n", "", true},
      {"NoteOf122CharactersIsWhole", db_ones(59) + ",2", true,
       repeat("$01/", 59) + "$02 \t{" + db_ones(59) + ",2}\r\n", "", true},
      {"NoteOf123CharactersIsCut", db_ones(60) + "2", true,
       repeat("$01/", 59) + "$0C \t{" + db_ones(60) + "}\r\n", "", true},
  };
}

class DriverTest : public ::testing::TestWithParam<DriverCase> {};

// The checks are EXPECT, not ASSERT, so a wrong case shows its object code, console text and
// result together.
TEST_P(DriverTest, ObjectCodeConsoleAndResult) {
  const DriverCase& c = GetParam();
  AsmRun run = assemble(c.input, c.with_comments);
  EXPECT_EQ(run.object_code, c.object_code);
  EXPECT_EQ(run.console, c.console);
  EXPECT_EQ(run.result, c.result);
}

// ValuesIn copies the rows, so the temporary vector may go away once the suite is registered.
INSTANTIATE_TEST_SUITE_P(Texts, DriverTest, ::testing::ValuesIn(driver_cases()),
                         [](const ::testing::TestParamInfo<DriverCase>& info) {
                           // Replaces the default numbering of the cases, so that a single row can
                           // be picked with a test filter and adding a row does not rename the
                           // others.
                           return info.param.name;
                         });

// A statement longer than 255 characters is cut for display, but the error position still counts
// from its true start.
TEST(InlineAssemblerTest, ConsoleShowsAtMost255CharactersOfTheStatement) {
  // 3 + 296 + 1 = 300 characters. NOP is complete, so its byte is emitted before the X after the
  // blanks is rejected; that is why $90 stands before the error note.
  std::string statement = "NOP" + std::string(296, ' ') + "X";
  AsmRun run = assemble(statement);
  EXPECT_EQ(run.object_code, "$90 {!Error: End of Line Exp}");
  // The text stops at 255 while the position stays 300, beyond the end of what is shown.
  EXPECT_EQ(run.console, error_console(statement.substr(0, 255), 300, "End of Line Exp"));
}

// Feeds the assembler character by character, since the return value of append_inline_input is
// what these tests look at.
class InputCapacity : public ::testing::Test {
 protected:
  // Must be declared before the assembler: members are constructed in this order, and the
  // assembler keeps a reference to the console.
  CapturedConsole console;
  InlineAssembler assembler{console};
};

TEST_F(InputCapacity, FourThousandCharactersAreStoredAndNoMore) {
  assembler.start_inline_input();
  // 3997 blanks and three letters make exactly 4000. With NOP at the very end, a store that lost
  // its last characters would show up as a wrong instruction.
  const std::string text = std::string(3997, ' ') + "NOP";
  // ASSERT stops at the first refused character, as the checks below mean nothing on a partly
  // filled store.
  for (char ch : text) ASSERT_TRUE(assembler.append_inline_input(ch));
  // The refused X must leave no trace: had it been stored, the last word would read NOPX and the
  // run would fail.
  EXPECT_FALSE(assembler.append_inline_input('X'));
  EXPECT_TRUE(assembler.assemble_inline(false));
  // The length is passed along with the pointer, so the comparison does not depend on a
  // terminating zero.
  EXPECT_EQ(std::string(assembler.object_code(), assembler.object_code_length()), "$90 ");
}

// Fills the store to the brim first. If start_inline_input left the old length standing, the
// appends of NOP would be refused and return false.
TEST_F(InputCapacity, StartingAgainEmptiesTheInput) {
  for (int i = 0; i < InlineAssembler::inline_input_capacity; ++i) {
    assembler.append_inline_input(' ');
  }
  assembler.start_inline_input();
  for (char ch : std::string("NOP")) EXPECT_TRUE(assembler.append_inline_input(ch));
  EXPECT_TRUE(assembler.assemble_inline(false));
  EXPECT_EQ(std::string(assembler.object_code(), assembler.object_code_length()), "$90 ");
}

// Seven strings of 127 bytes fill 7 * 510 characters (values and line
// end); one of 107 bytes brings the text to exactly 4000.
std::string full_object_code_text() {
  // A 127-byte string gives 127 * 4 + 2 = 510 characters, so seven give 3570; the last gives 107 *
  // 4 + 2 = 430, together 4000. The strings stop at 127 characters because a longer one would lose
  // the rest.
  return repeat(db_string(127) + "/", 7) + db_string(107);
}

// The limit is inclusive: a text that fills the store exactly is a success and writes nothing to
// the console.
TEST(ObjectCodeCapacity, FourThousandCharactersFit) {
  AsmRun run = assemble(full_object_code_text());
  EXPECT_TRUE(run.result);
  EXPECT_EQ(run.object_code.size(), 4000u);
  // The last ten characters are two values of four and the line end of two. The blank has replaced
  // the final "/" in place, so it costs no room.
  EXPECT_EQ(run.object_code.substr(3990), "$78/$78 \r\n");
  EXPECT_EQ(run.console, "");
}

TEST(ObjectCodeCapacity, OneMoreCharacterStopsTheRun) {
  CapturedConsole console;
  InlineAssembler assembler(console);
  assembler.start_inline_input();
  // The extra statement comes after a full store, so the "$" of its first byte is already
  // character 4001.
  for (char ch : full_object_code_text() + "/NOP") assembler.append_inline_input(ch);
  try {
    assembler.assemble_inline(false);
    // Reached only when the run returns normally; without it a missing stop would pass unnoticed.
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    // The exit code is spelled out as a number, so changing the constant behind it makes this test
    // fail.
    EXPECT_EQ(stop.exit_code, 1);
  }
  EXPECT_EQ(console.text(), "Object Code Overflow!\n");
  // The capacity check comes before the character is stored and counted, so the length stays at
  // 4000 and the text remains readable after the stop.
  EXPECT_EQ(assembler.object_code_length(), 4000);
}

// Notes go through the same capacity check as values, so an error in the source can itself end the
// run.
TEST(ObjectCodeCapacity, ErrorNoteOverflowStopsTheRunToo) {
  CapturedConsole console;
  InlineAssembler assembler(console);
  assembler.start_inline_input();
  for (char ch : full_object_code_text() + "/FOO") assembler.append_inline_input(ch);
  EXPECT_THROW(assembler.assemble_inline(false), RunStop);
  // The order matters: the error reaches the console first, and the overflow message follows when
  // its note no longer fits.
  EXPECT_EQ(console.text(),
            error_console("FOO", 3, "Unknown Instruction") + "Object Code Overflow!\n");
}

// The object-code operations on their own.
class ObjectCodeText : public ::testing::Test {
 protected:
  // Copies the view, so a text taken before a later emit would not change with it.
  std::string text() const { return std::string(code.view()); }

  // Declared before the object code, which is constructed with a reference to it.
  CapturedConsole console;
  ObjectCode code{console};
};

TEST_F(ObjectCodeText, AppendedTextKeepsItsFirst127Characters) {
  // The cut falls between b and c: 126 a's and the b make 127 characters, and everything after is
  // dropped without an error.
  code.append_object_text(std::string(126, 'a') + "bc" + std::string(70, 'd'));
  EXPECT_EQ(text(), std::string(126, 'a') + "b");
  // Characters of plain text count toward the line length just as values do.
  EXPECT_EQ(code.chars_on_line(), 127);
}

// The steps build on one another: the text grows through the whole test, and the explicit-WAIT
// flag passes from one call to the next.
TEST_F(ObjectCodeText, BytesWordsAndTheLocationCounter) {
  // 184 is $B8. The word 0x1234 then comes out low byte first, while 0xD9EE keeps its written
  // order.
  code.emit_byte(184);
  code.emit_word(0x1234);
  code.emit_word_high_first(0xD9EE);
  EXPECT_EQ(text(), "$B8/$34/$12/$D9/$EE/");
  // One byte and two words: 1 + 2 + 2. The counter follows bytes of machine code, not characters
  // of text.
  EXPECT_EQ(code.location_counter(), 5);
  // Stands for a WAIT written in the source. The next emit_wait then adds nothing, which is why
  // the text below is unchanged.
  code.set_wait_emitted(true);
  code.emit_wait();
  EXPECT_EQ(text(), "$B8/$34/$12/$D9/$EE/");
  code.emit_byte(0x90);  // any byte ends the explicit WAIT
  code.emit_wait();
  code.emit_wait();  // the WAIT just emitted is no explicit prefix
  EXPECT_EQ(text(), "$B8/$34/$12/$D9/$EE/$90/$9B/$9B/");
}

// A symbolic value is written by name, with "<" for one byte and ">" for two. A nonzero offset
// follows as four hex digits even for a byte, and a negative one in two's complement, so -2 reads
// $FFFE.
TEST_F(ObjectCodeText, SymbolicValues) {
  struct Case {
    uint16_t number;
    ValueSize size;
    const char* written;
    uint16_t location;
  };
  const Case cases[] = {
      {0, ValueSize::byte, "<X/", 1},
      {0, ValueSize::word, ">X/", 2},
      {2, ValueSize::word, ">X+$0002/", 2},
      {0xFFFE, ValueSize::word, ">X+$FFFE/", 2},
      {0x00AB, ValueSize::byte, "<X+$00AB/", 1},
  };
  for (const Case& c : cases) {
    CapturedConsole console;
    // A new object for each case, so that the location counter starts at zero and shows the size
    // of this value alone.
    ObjectCode fresh{console};
    AsmValue value;
    value.number = c.number;
    value.symbolic = true;
    value.symbol = "X";
    fresh.emit_operand(value, c.size);
    EXPECT_EQ(fresh.view(), c.written);
    // The written form is added to the message because several cases share the same expected
    // location.
    EXPECT_EQ(fresh.location_counter(), c.location) << c.written;
  }
}

// The text is "$00/$F0/", with the two values starting at positions 0 and 4. Adding 0x20 to 0xF0
// gives 0x110, of which $10 remains; the carry does not reach the neighbouring value.
TEST_F(ObjectCodeText, AddedToAnEmittedByteModulo256) {
  code.emit_byte(0);
  code.emit_byte(0xF0);
  code.add_to_emitted_byte(0, 0xFE);
  code.add_to_emitted_byte(4, 0x20);
  EXPECT_EQ(text(), "$FE/$10/");
  // From a position before the byte, up to its first digit.
  code.add_to_emitted_byte(3, 1);
  // Position 3 is the "/" between the values. The search moves on to the digit at 5, so the second
  // value goes from $10 to $11 and the first is untouched.
  EXPECT_EQ(text(), "$FE/$11/");
}

TEST(InlineAssemblerTest, EachRunStartsAfresh) {
  CapturedConsole console;
  InlineAssembler assembler(console);
  // Uses the same assembler for each text, so anything a run left behind would show in the next
  // one.
  auto run = [&](std::string_view text) {
    assembler.start_inline_input();
    for (char ch : text) assembler.append_inline_input(ch);
    bool result = assembler.assemble_inline(false);
    return std::make_pair(std::string(assembler.object_code(), assembler.object_code_length()),
                          result);
  };
  // The first run ends with a defined label, a failed statement and a false result. L lies at 1
  // and the jump ends at 3, hence -2 or $FE.
  EXPECT_EQ(run("FWAIT/L: JZ L/FOO"), std::make_pair(std::string("$9B/$74/$FE {!Error: Unknown "
                                                                 "Instruction}"),
                                                     false));
  // No WAIT is carried over, L is no longer defined, no error is left.
  EXPECT_EQ(run("FLDZ/JZ L/L:"), std::make_pair(std::string("$9B/$D9/$EE/$74/$00 "), true));
  // An empty text must also clear the object code of the run before it.
  EXPECT_EQ(run(""), std::make_pair(std::string(""), true));
}

}  // namespace
}  // namespace lit::assembler::asm_test

namespace lit::assembler::asm_test {
namespace {

// Arbitrary text, pieced together from words, operands and odd
// characters, must only ever give object code within its capacity or the
// overflow stop (run under the sanitizers, this also checks every access).
TEST(InlineAssemblerTest, ArbitraryTextIsAssembledWithinBounds) {
  // Holds unfinished constructs such as "ST(" and "'ABC", numbers too large for a word, and bytes
  // above 127, which are negative where char is signed.
  static const char* const pieces[] = {
      "MOV",  "ADD",   "XCHG",      "LEA",   "JMP",  "CALL",  "JZ",    "LOOPN", "SHL",  "IN",
      "OUT",  "INT",   "RET",       "MUL",   "PUSH", "INC",   "FLD",   "FADD",  "FSUB", "FIADD",
      "FILD", "FSTCW", "FADDP",     "FINIT", "DB",   "NEW",   "END",   "REP",   "ES:",  "FWAIT",
      "L1:",  "L1",    "AX",        "AL",    "BX",   "BP",    "SI",    "DI",    "ES",   "CL",
      "DX",   "ST",    "ST(",       "BYTE",  "WORD", "DWORD", "QWORD", "TBYTE", "PTR",  "FAR",
      "NEAR", "SHORT", "[",         "]",     "+",    "-",     ",",     ";",     "/",    ":",
      "(",    ")",     "'",         "\"",    "<",    ">",     "$",     "$FFFF", "1",    "127",
      "300",  "65535", "123456789", "'AB'",  "'ABC", " ",     "\t",    "\x80",  "\xff", "}",
      "{",    "*",     "@",         "_"};
  // Taken from the array, so pieces can be added without touching the loop below.
  const std::size_t piece_count = sizeof(pieces) / sizeof(pieces[0]);
  // A fixed seed gives the same 3000 texts on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next_random = [&seed]() {
    // Unsigned arithmetic wraps modulo 2^32 by definition, which the generator needs. The upper
    // bits are used because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  CapturedConsole console;
  // One assembler serves all rounds, so a round that ended in a stop is followed by one that must
  // start properly from whatever was left.
  InlineAssembler assembler(console);
  for (int round = 0; round < 3000; ++round) {
    assembler.start_inline_input();
    // Rounds 0, 10, 20 and so on take up to 1499 pieces, enough to run into the capacity limits;
    // the others stay below 60.
    const int length = static_cast<int>(next_random() % (round % 10 == 0 ? 1500 : 60));
    for (int i = 0; i < length; ++i) {
      for (const char* ch = pieces[next_random() % piece_count]; *ch != '\0'; ++ch) {
        // The result is ignored on purpose: once the store is full the remaining characters are
        // dropped and the round goes on.
        assembler.append_inline_input(*ch);
      }
      // About one piece in three is followed by a blank, so words also run together, as in
      // "MOVAX".
      if (next_random() % 3 == 0) assembler.append_inline_input(' ');
    }
    try {
      // Whether the text assembles is of no interest here. Another kind of exception is not caught
      // below and fails the test.
      assembler.assemble_inline(next_random() % 2 == 0);
    } catch (const RunStop& stop) {
      EXPECT_EQ(stop.exit_code, 1);
    }
    // Checked after a stop as well as after a normal return; ASSERT ends the test at the first
    // round that breaks it.
    ASSERT_LE(assembler.object_code_length(), InlineAssembler::object_code_capacity);
    // Keeps the captured text from piling up over the rounds.
    console.clear();
  }
}

}  // namespace
}  // namespace lit::assembler::asm_test
