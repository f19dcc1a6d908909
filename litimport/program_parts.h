#pragma once
// The natural joints of a Pascal program or unit: its heading, each
// declaration part, each routine (with the routines local to it) and the
// main block. Only the tokens that are code count here; comments and
// directives between two parts are handed out by the section planner.
#include <cstddef>
#include <string>
#include <vector>

#include "litimport/pascal_lexer.h"

namespace litimport {

enum class PartKind { heading, declarations, routine, routine_heading, main_block, unit_part };

struct Part {
  PartKind kind;
  std::string word;  // the word that starts it, in lower case ("const", "function", ...)
  std::string name;  // a routine's name as written (`TList.Add`), or the program's
  // The part's code tokens, as indexes into the token list: from the first
  // one up to, not including, `end`.
  size_t first = 0;
  size_t end = 0;
  std::vector<Part> locals;  // routines declared inside a routine
};

struct ProgramShape {
  bool is_unit = false;
  bool headed = false;  // begins with `program`, `unit` or `library`
  std::vector<Part> parts;
  bool found = false;  // false when the joints could not be found
};

// Whether the first code word makes the text a program or a unit at all.
bool looks_like_program(const std::vector<Token>& tokens);

// The parts by the program's structure, or, where that cannot be followed,
// by its layout (a part begins at a word like `procedure` at the start of
// its line after a semicolon).
ProgramShape find_parts(const std::vector<Token>& tokens);

}  // namespace litimport
