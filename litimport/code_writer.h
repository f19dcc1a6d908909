#pragma once
// Pascal code as the code part of a LIT section: every token written so
// that EMITTOR gives it back unchanged. Reserved words go to lower case,
// `@` is doubled, directives and `asm` lines become verbatim strings,
// strings that EMITTOR would spoil are split or written with `#` codes,
// names that EMITTOR would shorten or strip of underscores become macros,
// and `@&` keeps EMITTOR from folding numbers that the program wrote
// apart. Beside the text the writer lists the Pascal tokens that EMITTOR's
// output must hold, for the round-trip check.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "litimport/pascal_lexer.h"

namespace litimport {

// A Pascal token as the round-trip check compares it, and the source line
// it comes from.
struct Expected {
  std::string key;
  int line = 0;
  size_t token = 0;  // the index of the program's token it comes from
  // The token must stand on the same line of the Pascal file as in the
  // program: the compiler puts that line number into the program.
  bool keeps_line = false;
};

// The comparison key of a token; empty for comments, which EMITTOR drops.
std::string token_key(const Token& t);

// The longest text a verbatim string may hold.
constexpr size_t verbatim_capacity = 70;
// The longest run of string pieces written as one; longer ones are split.
constexpr size_t string_piece_width = 70;
// LIT lines are kept below EMITTOR's input line of 255 characters.
constexpr size_t lit_line_width = 200;

struct Refusal {
  int line = 0;
  std::string reason;
};

class CodeWriter {
 public:
  CodeWriter(const std::vector<Token>& tokens, bool code_page_set);

  // Appends the LIT text of tokens [from, to) to out: tokens in `skip` are
  // left out, and each (first, end, name) replacement puts the section
  // name in place of its tokens. Returns false with refusal() set when a
  // token cannot be written.
  struct Replacement {
    size_t first, end;
    std::string name;
  };
  bool write(size_t from, size_t to, const std::set<size_t>& skip, const std::vector<Replacement>& replacements,
             std::string& out);

  // In the program's order, which is the order of EMITTOR's output: local
  // routines are written after their parent but expanded in its place.
  std::vector<Expected> expected() const;
  // The macros for names EMITTOR cannot write itself: name -> its text.
  const std::map<std::string, std::string>& macros() const { return macros_; }
  // The reserved words used that the formatter should lay out like others.
  const std::set<std::string>& likeness_words() const { return likeness_; }
  const Refusal& refusal() const { return refusal_; }

 private:
  bool token(size_t k, std::string& text);
  bool word(const Token& t, std::string& text);
  bool number(size_t k, std::string& text);
  bool string_run(size_t k, std::string& text);
  bool symbol(size_t k, std::string& text);
  bool directive(const Token& t, std::string& text);
  bool refuse(int line, std::string reason);
  bool may_split(size_t k) const;
  bool code_follows_on_line(size_t k) const;
  void comment(const Token& t, std::string& text);
  const Token* previous_code(size_t k, size_t steps) const;
  void expect(std::string key, int line) {
    expected_.push_back({std::move(key), line, current_, line_sensitive_.count(current_) > 0});
  }
  void append(std::string& out, const std::string& space, const std::string& text);

  const std::vector<Token>& tokens_;
  bool code_page_set_;
  std::vector<Expected> expected_;
  std::map<std::string, std::string> macros_;
  std::set<std::string> likeness_;
  Refusal refusal_;
  size_t current_ = 0;
  // Per token: whether a directive before it has made strings long
  // strings ({$H+}, {$mode delphi}, ...).
  std::vector<bool> long_strings_;

 public:
  // Whether the program puts line numbers into itself: Assert where
  // assertions are on, {$I %LINE%}. Such a program is written line for
  // line (keep_lines), so that each of its lines is the same line of the
  // Pascal file.
  bool uses_line_numbers() const { return !line_sensitive_.empty(); }
  // The line ends before the program's lines in `dropped` are not written
  // (an empty line is left out, a line of code joins the one before it):
  // they make room for lines that EMITTOR had to break in two.
  void keep_lines(const std::set<int>& dropped);

 private:
  std::string line_breaks(size_t k) const;
  std::set<size_t> line_sensitive_;  // tokens whose line the compiler reads
  bool keep_lines_ = false;
  std::vector<int> breaks_;      // per token: line ends to write before it
  std::vector<bool> line_used_;  // per token: the Pascal line holds something before it
};

}  // namespace litimport
