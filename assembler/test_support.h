#pragma once
// Helpers for the assembler's tests: running a text through a fresh
// assembler, and writing expected object code and console text compactly.
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lit::assembler::asm_test {

struct AsmRun {
  std::string object_code;
  std::string console;
  bool result = false;
};

// Assembles `text` in a fresh assembler with a captured console.
AsmRun assemble(std::string_view text, bool with_comments = false);

// "B8 01 00" -> "$B8/$01/$00 ": the object code of a block whose values
// are all numeric; the last separator has become a blank.
std::string hex_bytes(std::string_view bytes);

// What the console shows for a statement error: the statement text and,
// below it, `column` blanks, "^Error" and the message.
std::string error_console(std::string_view statement_text, int column, std::string_view message);

// One statement (or a few) and everything the assembler makes of it.
struct EncodingCase {
  std::string statement;
  std::string object_code;
  std::string console;      // empty for a statement without errors
  std::string disassembly;  // the instructions as the disassembler names
                            // them, joined by " ; "; empty: not checked
};

// Shown by the test framework when a case fails.
void PrintTo(const EncodingCase& c, std::ostream* out);

// For the checks against the system disassembler.
bool objdump_available();
// "$B8/$01/$00 " (with line ends) -> the bytes; false when the text holds
// anything but numeric bytes.
bool numeric_bytes(const std::string& object_code, std::string& bytes);
// The standard output of a shell command.
std::string run_command(const std::string& command);
// The system disassembler's reading of the bytes: offset -> instruction text,
// blanks collapsed; empty when it cannot be run.
std::map<unsigned, std::string> disassemble_bytes(const std::string& bytes);

const std::vector<EncodingCase>& encoding_cases_8086();
const std::vector<EncodingCase>& encoding_cases_8087();

}  // namespace lit::assembler::asm_test
