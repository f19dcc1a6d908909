/*
 * Answers questions about single Pascal words from fixed tables. The lookups compare exactly, so
 * callers must pass lower case, and a word that is not listed gives false or an empty view. The
 * tables are independent of each other: `inline` is both reserved and a routine directive, and the
 * caller's place in the text decides which meaning applies.
 */
#include "litimport/pascal_words.h"

#include <algorithm>
#include <array>

namespace litimport {

namespace {

// The size must equal the number of words. A larger size would compile and fill the rest with
// empty views, so an empty word would then count as reserved.
constexpr std::array<std::string_view, 66> reserved = {
    "and",       "array",        "as",          "asm",           "begin",          "case",
    "class",     "const",        "constructor", "destructor",    "dispinterface",  "div",
    "do",        "downto",       "else",        "end",           "except",         "exports",
    "file",      "finalization", "finally",     "for",           "function",       "goto",
    "if",        "implementation", "in",        "inherited",     "initialization", "inline",
    "interface", "is",           "label",       "library",       "mod",            "nil",
    "not",       "object",       "of",          "on",            "operator",       "or",
    "out",       "packed",       "procedure",   "program",       "property",       "raise",
    "record",    "repeat",       "resourcestring", "set",        "shl",            "shr",
    "string",    "then",         "threadvar",   "to",            "try",            "type",
    "unit",      "until",        "uses",        "var",           "while",          "with",
};

// The same rule on the size matters more here: the part finder asks about an empty string for
// tokens that are not words, and must get false.
constexpr std::array<std::string_view, 48> directives = {
    "abstract",  "alias",     "assembler", "cdecl",       "compilerproc", "cppdecl",
    "deprecated", "dynamic",  "experimental", "export",   "external",     "far",
    "far16",     "final",     "forward",   "hardfloat",   "inline",       "interrupt",
    "iocheck",   "local",     "message",   "ms_abi_cdecl", "ms_abi_default", "mwpascal",
    "near",      "noinline",  "noreturn",  "nostackframe", "oldfpccall",  "overload",
    "override",  "pascal",    "platform",  "public",      "register",     "reintroduce",
    "rtlproc",   "safecall",  "saveregisters", "softfloat", "static",     "stdcall",
    "sysv_abi_cdecl", "sysv_abi_default", "unimplemented", "varargs", "vectorcall", "virtual",
};

template <size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

}  // namespace

bool is_reserved_word(std::string_view w) { return contains(reserved, w); }

bool is_routine_directive(std::string_view w) { return contains(directives, w) || w == "winapi"; }

// For example `shl` is laid out like `div`, and `unit` like `program`. The views returned point to
// string literals, so they stay valid.
std::string_view formatter_likeness(std::string_view w) {
  struct Likeness {
    std::string_view word, like;
  };
  static constexpr Likeness table[] = {
      {"shl", "div"},     {"shr", "div"},     {"xor", "div"}, {"as", "div"},
      {"is", "div"},      {"unit", "program"}, {"library", "program"},
      {"uses", "var"},    {"constructor", "procedure"}, {"destructor", "procedure"},
      {"operator", "procedure"}, {"string", "nil"}, {"inherited", "nil"},
      {"threadvar", "var"}, {"resourcestring", "const"},
  };
  for (const Likeness& l : table)
    if (l.word == w) return l.like;
  return {};
}

}  // namespace litimport
