/*
 * Splits a token list into the parts of a program: heading, declarations, routines with their
 * local parts, and main block. find_parts first runs PartFinder, which follows the grammar by
 * index over the code tokens and throws NoShape at the first thing it cannot place. When that
 * happens, parts_by_layout makes a second, looser split from words at the left margin. In both, a
 * part is a range of token indexes, and comments and directives before the next part's first code
 * token belong to the part before.
 */
#include "litimport/program_parts.h"

#include "litimport/pascal_words.h"

namespace litimport {

namespace {

// Asm lines count as code, but not as words, so an assembler line that begins with `case` opens
// nothing in compound_end.
bool is_code(const Token& t) { return t.kind != TokenKind::comment && t.kind != TokenKind::directive; }

bool is_declaration_word(const std::string& w) {
  return w == "label" || w == "const" || w == "type" || w == "var" || w == "threadvar" ||
         w == "resourcestring" || w == "uses" || w == "exports";
}

bool is_routine_word(const std::string& w) {
  return w == "procedure" || w == "function" || w == "constructor" || w == "destructor" || w == "operator";
}

// A failed search for the joints; the caller then keeps the program whole.
struct NoShape {};

class PartFinder {
 public:
  // Keeps a reference, so the token list must outlive the finder. Indexes in the methods below
  // count code tokens; code_ turns them into token indexes.
  explicit PartFinder(const std::vector<Token>& tokens) : tokens_(tokens) {
    for (size_t i = 0; i < tokens.size(); ++i)
      if (is_code(tokens[i])) code_.push_back(i);
  }

  ProgramShape run() {
    ProgramShape shape;
    try {
      find(shape);
      shape.found = true;
    } catch (const NoShape&) {
      // Parts found before the failure are dropped, so a caller does not get half a program.
      shape.parts.clear();
      shape.found = false;
    }
    return shape;
  }

 private:
  size_t count() const { return code_.size(); }
  // Gives an empty string past the end and for tokens that are not words, so lookahead can compare
  // without checks. An escaped `&begin` keeps its `&` and so is not taken for `begin`.
  std::string word(size_t i) const {
    if (i >= count()) return {};
    const Token& t = tokens_[code_[i]];
    return t.kind == TokenKind::word ? lower(t.text) : std::string();
  }
  bool symbol(size_t i, const char* s) const {
    return i < count() && tokens_[code_[i]].kind == TokenKind::symbol && tokens_[code_[i]].text == s;
  }
  void need(size_t i) const {
    if (i >= count()) throw NoShape{};
  }

  Part make(PartKind kind, const std::string& w, size_t from, size_t to) const {
    Part p;
    p.kind = kind;
    p.word = w;
    // Here the indexes change from code tokens to tokens. from must be a valid code index, while
    // to may equal count(), which means the end of the list.
    p.first = code_[from];
    p.end = to < count() ? code_[to] : tokens_.size();
    return p;
  }

  // The index after the first `;` at bracket level 0 from i on.
  size_t past_semicolon(size_t i) const {
    int depth = 0;
    for (; i < count(); ++i) {
      const Token& t = tokens_[code_[i]];
      if (t.kind != TokenKind::symbol) continue;
      if (t.text == "(" || t.text == "[" || t.text == "(.") ++depth;
      if (t.text == ")" || t.text == "]" || t.text == ".)") --depth;
      // In `procedure p(a: integer; b: char);` the first `;` stands at depth 1 and is passed over;
      // the second, at depth 0, ends the heading.
      if (t.text == ";" && depth <= 0) return i + 1;
    }
    throw NoShape{};
  }

  bool routine_start(size_t i) const {
    std::string w = word(i);
    if (is_routine_word(w)) return true;
    // `class` alone is not enough, since it also stands in type declarations; a routine word must
    // follow it.
    if (w == "class" || w == "generic") return is_routine_word(word(i + 1));
    return false;
  }

  bool starts_part(size_t i) const {
    std::string w = word(i);
    return is_declaration_word(w) || routine_start(i) || w == "begin" || w == "asm" ||
           w == "implementation" || w == "initialization" || w == "finalization" || w == "end" ||
           w == "interface";
  }

  // Whether `class`, `object` or `interface` at i opens a body that ends
  // with `end`.
  bool opens_body(size_t i) const {
    std::string w = word(i);
    if (w == "record") return true;
    std::string before = i > 0 ? word(i - 1) : std::string();
    // In `procedure of object` the word ends a type and has no body.
    if (w == "object") return before != "of";
    if (w == "class" || w == "objcclass" || w == "objcprotocol" || w == "objccategory" ||
        w == "interface" || w == "dispinterface") {
      // A body can follow only `=` or `packed`. This keeps out `class procedure` within a class
      // and the `interface` of a unit.
      if (i == 0 || !(symbol(i - 1, "=") || before == "packed")) return false;
      // `TA = class;` and `TA = class of TB;` have no `end` of their own.
      if (symbol(i + 1, ";") || word(i + 1) == "of") return false;
      // Goes to the bracket that closes the list of ancestors: `TB = class(TA);` is complete at
      // the `;`, while other text after the bracket means a body.
      if (symbol(i + 1, "(")) {
        size_t j = i + 1;
        int depth = 0;
        for (; j < count(); ++j) {
          if (symbol(j, "(")) ++depth;
          if (symbol(j, ")") && --depth == 0) break;
        }
        if (symbol(j + 1, ";")) return false;
      }
      return true;
    }
    return false;
  }

  // A declaration part from its word at i up to the next part.
  size_t declaration_end(size_t i) const {
    int brackets = 0, bodies = 0;
    for (size_t j = i + 1; j < count(); ++j) {
      // A new part begins only after a `;` outside brackets and bodies. So the `function` in `type
      // f = function: integer;` does not end the part, nor does a method heading within a class.
      if (brackets == 0 && bodies == 0 && symbol(j - 1, ";") && starts_part(j)) return j;
      const Token& t = tokens_[code_[j]];
      if (t.kind == TokenKind::symbol) {
        if (t.text == "(" || t.text == "[" || t.text == "(.") ++brackets;
        if (t.text == ")" || t.text == "]" || t.text == ".)") --brackets;
      } else if (opens_body(j)) {
        ++bodies;
      } else if (word(j) == "end") {
        // An `end` with no open body belongs to something else, so the search is given up rather
        // than cut in the wrong place. The `case` of a variant record is not counted, as it shares
        // the record's `end`.
        if (--bodies < 0) throw NoShape{};
      }
    }
    return count();
  }

  // A compound statement (or `asm` block) from its word at i; the index
  // after its `end`.
  size_t compound_end(size_t i) const {
    // For `begin case x of 1: begin end; end; end` the depth goes 1, 2, 3, 2, 1, 0, and the result
    // is the index after the last `end`.
    int depth = 1;
    for (size_t j = i + 1; j < count(); ++j) {
      std::string w = word(j);
      if (w == "begin" || w == "case" || w == "try" || w == "asm") ++depth;
      if (w == "end" && --depth == 0) return j + 1;
    }
    throw NoShape{};
  }

  // A name as written after `procedure`: words joined by dots.
  std::string routine_name(size_t i) const {
    std::string name;
    while (i < count() && tokens_[code_[i]].kind == TokenKind::word) {
      name += tokens_[code_[i]].text;
      if (!symbol(i + 1, ".")) break;
      name += '.';
      // Steps over the word and its dot, so `TList.Add` is joined from two words into one name.
      i += 2;
    }
    return name;
  }

  // A routine from its first word at i; with_body false for the headings
  // of a unit's interface.
  Part routine(size_t& i, bool with_body) {
    // i is moved past the routine on return, so the caller goes on from there.
    size_t start = i;
    while (word(i) == "class" || word(i) == "generic") ++i;
    std::string w = word(i);
    ++i;
    Part p;
    // An operator is followed by a symbol or a word that is not its name, so its name is left
    // empty.
    std::string name = w == "operator" ? std::string() : routine_name(i);
    size_t j = past_semicolon(i);
    bool body = with_body;
    // Directives such as `cdecl; forward;` come one after another, each with its own `;`. An
    // opening `[` is read the same way, up to the `;` behind its closing bracket.
    while (j < count() && (is_routine_directive(word(j)) || symbol(j, "["))) {
      std::string d = word(j);
      if (d == "forward" || d == "external") body = false;
      // `inline` alone is a hint and the body still follows; with a bracket it holds the routine's
      // code itself.
      if (d == "inline" && symbol(j + 1, "(")) body = false;
      j = past_semicolon(j);
    }
    if (!body) {
      p = make(PartKind::routine_heading, w, start, j);
      p.name = name;
      i = j;
      return p;
    }
    std::vector<Part> locals;
    while (true) {
      need(j);
      std::string v = word(j);
      if (v == "label" || v == "const" || v == "type" || v == "var" || v == "threadvar" ||
          v == "resourcestring") {
        j = declaration_end(j);
      } else if (routine_start(j)) {
        // Nested routines are read by recursion, which moves j past each of them. Their ranges lie
        // within the range of the outer routine.
        locals.push_back(routine(j, true));
      } else if (v == "begin" || v == "asm") {
        j = compound_end(j);
        // A routine's body ends with `end;`. Anything else, such as `end.`, means the structure
        // was misread.
        if (!symbol(j, ";")) throw NoShape{};
        ++j;
        break;
      } else {
        throw NoShape{};
      }
    }
    p = make(PartKind::routine, w, start, j);
    p.name = name;
    p.locals = std::move(locals);
    i = j;
    return p;
  }

  void find(ProgramShape& shape) {
    size_t i = 0;
    std::string w = word(0);
    if (w == "program" || w == "library" || w == "unit") {
      shape.headed = true;
      shape.is_unit = w == "unit";
      // Starts after the word `program`, so a list like `(input, output)` is passed within its
      // brackets.
      size_t j = past_semicolon(1);
      // The `uses` clause of a program or library joins the heading; for a unit it comes after
      // `interface` and is taken below.
      if (word(j) == "uses" && !shape.is_unit) j = past_semicolon(j);
      Part head = make(PartKind::heading, w, 0, j);
      head.name = routine_name(1);
      if (shape.is_unit && word(j) == "interface") {
        j = j + 1;
        if (word(j) == "uses") j = past_semicolon(j);
        // The heading of a unit is stretched over `interface` and its `uses`, so the first part
        // after it is a declaration or a routine heading.
        head.end = j < count() ? code_[j] : tokens_.size();
      }
      shape.parts.push_back(head);
      i = j;
    }
    // Until `implementation` is met, routines in a unit are headings without bodies, and routine
    // must not look for one.
    bool in_interface = shape.is_unit;
    while (i < count()) {
      std::string v = word(i);
      if (is_declaration_word(v)) {
        size_t j = declaration_end(i);
        shape.parts.push_back(make(PartKind::declarations, v, i, j));
        i = j;
      } else if (routine_start(i)) {
        shape.parts.push_back(routine(i, !in_interface));
      } else if (v == "implementation") {
        in_interface = false;
        size_t j = i + 1;
        if (word(j) == "uses") j = past_semicolon(j);
        shape.parts.push_back(make(PartKind::unit_part, v, i, j));
        i = j;
      } else if (v == "begin" || v == "initialization" || v == "finalization" || v == "end") {
        // A bare `end` closes a unit without start-up code. Otherwise compound_end runs to the
        // last `end`, so `initialization` and a `finalization` after it form one part.
        size_t j = v == "end" ? i + 1 : compound_end(i);
        if (!symbol(j, ".")) throw NoShape{};
        ++j;
        shape.parts.push_back(make(PartKind::main_block, v, i, j));
        i = j;
        // The main block must be the last code; comments after it are already within its range.
        if (i < count()) throw NoShape{};
      } else {
        throw NoShape{};
      }
    }
  }

  const std::vector<Token>& tokens_;
  std::vector<size_t> code_;
};

}  // namespace

// The first code token alone decides; a list with only comments and directives gives false.
bool looks_like_program(const std::vector<Token>& tokens) {
  for (const Token& t : tokens) {
    if (!is_code(t)) continue;
    if (t.kind != TokenKind::word) return false;
    std::string w = lower(t.text);
    return w == "program" || w == "unit" || w == "library" || is_declaration_word(w) ||
           is_routine_word(w) || w == "begin" || w == "class" || w == "generic";
  }
  return false;
}

namespace {

// The joints by layout, for a program whose structure the finder cannot
// follow (conditional directives around alternative headings, say): a part
// begins at each word that starts one when it stands at the very start of
// its line after a semicolon.
ProgramShape parts_by_layout(const std::vector<Token>& tokens) {
  ProgramShape shape;
  // Only the last `begin` at the margin is taken for the main block: the
  // others begin the bodies of routines.
  size_t last_begin = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].kind == TokenKind::word && lower(tokens[i].text) == "begin" && tokens[i].first_on_line &&
        (tokens[i].space_before.empty() || tokens[i].space_before.back() == '\n'))
      last_begin = i;
  const Token* previous = nullptr;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (!is_code(t)) continue;
    std::string w = t.kind == TokenKind::word ? lower(t.text) : std::string();
    // first_on_line is also true for indented words, so the whitespace must end in a line end, or
    // be empty, to prove the margin.
    bool at_margin = t.first_on_line && (t.space_before.empty() || t.space_before.back() == '\n');
    bool after_semicolon = previous && previous->kind == TokenKind::symbol && previous->text == ";";
    // The first code token begins a part whatever it is, and comments before it lie outside the
    // parts.
    bool starts = !previous || (at_margin && after_semicolon &&
                                (is_declaration_word(w) || is_routine_word(w) || w == "class" ||
                                 (w == "begin" && i == last_begin) ||
                                 w == "implementation" || w == "initialization" || w == "finalization"));
    if (starts) {
      // Closing the earlier part at the start of this one leaves no gap between them.
      if (!shape.parts.empty()) shape.parts.back().end = i;
      Part p;
      p.first = i;
      p.word = w;
      bool heading = !previous && (w == "program" || w == "unit" || w == "library");
      p.kind = heading                 ? PartKind::heading
               : is_declaration_word(w) ? PartKind::declarations
               : w == "implementation"  ? PartKind::unit_part
               : (w == "begin" || w == "initialization" || w == "finalization") ? PartKind::main_block
                                                                                 : PartKind::routine;
      // The test is needed because the routine kind also takes a first token that is no routine
      // word.
      if (p.kind == PartKind::routine && is_routine_word(w) + (w == "class") > 0) {
        size_t j = i + 1;
        while (j < tokens.size() && !is_code(tokens[j])) ++j;
        if (w == "class" && j < tokens.size()) {
          // For `class function` the part's word becomes `function`, the same word that routine
          // gives.
          p.word = lower(tokens[j].text);
          ++j;
          while (j < tokens.size() && !is_code(tokens[j])) ++j;
        }
        if (j < tokens.size() && tokens[j].kind == TokenKind::word && p.word != "operator") p.name = tokens[j].text;
      }
      if (p.kind == PartKind::heading) {
        size_t j = i + 1;
        while (j < tokens.size() && !is_code(tokens[j])) ++j;
        if (j < tokens.size() && tokens[j].kind == TokenKind::word) p.name = tokens[j].text;
      }
      shape.parts.push_back(p);
    }
    // Reached by code tokens alone, so a comment between a `;` and the next word does not hide the
    // `;`.
    previous = &t;
  }
  if (!shape.parts.empty()) shape.parts.back().end = tokens.size();
  if (!shape.parts.empty()) {
    std::string w = shape.parts[0].word;
    shape.headed = w == "program" || w == "unit" || w == "library";
    shape.is_unit = w == "unit";
  }
  // A single part is no split, so it counts as not found, though it stays in the list.
  shape.found = shape.parts.size() > 1;
  return shape;
}

}  // namespace

ProgramShape find_parts(const std::vector<Token>& tokens) {
  ProgramShape shape = PartFinder(tokens).run();
  if (!shape.found) shape = parts_by_layout(tokens);
  return shape;
}

}  // namespace litimport
