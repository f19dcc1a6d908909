#pragma once
// The words litimport treats specially: the compiler's reserved words,
// which it writes in lower case (the only case the formatter lays out),
// and the directives that may follow a routine heading.
#include <string_view>

namespace litimport {

// A reserved word of the compiler in any of its modes, given in lower case.
bool is_reserved_word(std::string_view lower_word);

// A word that may follow the semicolon of a routine heading (`forward`,
// `cdecl`, `overload`, ...), given in lower case.
bool is_routine_directive(std::string_view lower_word);

// The reserved word of the formatter that a reserved word of the compiler
// is best laid out like, or an empty view when the formatter knows the
// word itself or has no better likeness for it.
std::string_view formatter_likeness(std::string_view lower_word);

}  // namespace litimport
