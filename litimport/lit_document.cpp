/*
 * Turns a lexed Pascal program into the text of a LIT document. It covers the token list with
 * pieces, cuts the long ones into named or continued sections, and writes each piece as
 * commentary, head and code. Pieces and the ranges they give up to named sections are half-open
 * ranges of token indexes, so a cut moves only indexes. One writer handles all the code and
 * collects definitions as it goes, which is why the first section is held back and joined with
 * them at the end. If the writer refuses a piece, the refusal is handed back without a text.
 */
#include "litimport/lit_document.h"

#include <map>
#include <set>

#include "litimport/pascal_words.h"
#include "litimport/qel_text.h"

namespace litimport {

namespace {

bool is_code(const Token& t) { return t.kind != TokenKind::comment && t.kind != TokenKind::directive; }

// One section to be written: a range of tokens, the comments that become
// its commentary, the local routines put in its place, and its name.
struct Piece {
  size_t begin = 0, end = 0;
  // Standalone comments from begin up to here can become commentary; with first_code equal to
  // begin, every comment stays in the code and the title speaks instead.
  size_t first_code = 0;
  std::string name;   // the section name; empty for the unnamed program
  std::string title;  // the commentary when no comment stands before it
  // Ranges inside this piece that give way to a section name; split_statements adds to them after
  // add_locals has put in the routines.
  std::vector<CodeWriter::Replacement> locals;
  std::vector<Piece> children;
};

// About a thousand tokens of statements make a section that the formatter
// lays out well within its stores (3000 scraps for one part).
constexpr size_t statements_per_section = 600;

// Good for one build: its counts and the held-back first section are not reset. lexed and request
// are kept by reference and have to outlive it.
class DocumentBuilder {
 public:
  DocumentBuilder(const LexResult& lexed, const DocumentRequest& request)
      : tokens_(lexed.tokens), lexed_(lexed), request_(request), writer_(lexed.tokens, request.code_page_set) {}

  LitDocument build(const ProgramShape& shape) {
    LitDocument doc;
    if (writer_.uses_line_numbers()) writer_.keep_lines(request_.dropped_lines);
    std::vector<Piece> pieces;
    if (request_.whole || !shape.found || shape.parts.empty())
      pieces.push_back(whole_piece(shape));
    else
      pieces = top_pieces(shape);
    std::string body;
    bool first = true;
    for (const Piece& p : pieces)
      if (!write_piece(p, first, body)) {
        doc.refusal = writer_.refusal();
        return doc;
      }
    // finish() has to wait until the loop is done, because the definitions it inserts can come
    // from any piece.
    doc.text = preamble() + finish(body) + after_end();
    doc.expected = writer_.expected();
    // The text after the program's end forms a section of its own that write_piece has not
    // counted.
    doc.sections = sections_ + (after_end().empty() ? 0 : 1);
    doc.written = true;
    return doc;
  }

 private:
  size_t count() const { return tokens_.size(); }

  size_t last_code(size_t first, size_t end) const {
    size_t last = first;
    for (size_t i = first; i < end && i < count(); ++i)
      if (is_code(tokens_[i])) last = i;
    return last;
  }

  // Comments and directives on the same line as the part's last code stay
  // with that part.
  size_t boundary_after(size_t last) const {
    // After x := 1; { a } with { b } on the next line, the result is the index of { b }, which
    // then goes to the next part.
    size_t j = last + 1;
    while (j < count() && !is_code(tokens_[j]) && !tokens_[j].first_on_line) ++j;
    return j;
  }

  size_t previous_code(size_t i) const {
    while (i > 0) {
      --i;
      if (is_code(tokens_[i])) return i;
    }
    return 0;
  }

  std::string quoted(const std::string& name) const { return name.empty() ? std::string() : "|" + name + "|"; }

  // Words are compared as they stand, so a part's word has to be in lower case already. What
  // matches no earlier case is titled as the end of the unit.
  std::string title_of(const Part& p, bool is_unit) const {
    const std::string& w = p.word;
    if (p.kind == PartKind::heading) return "The " + w + " " + quoted(p.name) + ".";
    if (p.kind == PartKind::declarations) {
      static const std::map<std::string, std::string> titles = {
          {"label", "The labels."},
          {"const", "The constants."},
          {"type", "The types."},
          {"var", "The variables."},
          {"threadvar", "The thread variables."},
          {"resourcestring", "The resource strings."},
          {"uses", "The units used."},
          {"exports", "The routines exported."}};
      auto it = titles.find(w);
      return it == titles.end() ? "Declarations." : it->second;
    }
    if (p.kind == PartKind::routine || p.kind == PartKind::routine_heading) {
      std::string t = "The ";
      t += w;
      if (!p.name.empty()) {
        t += ' ';
        t += quoted(p.name);
      }
      t += p.kind == PartKind::routine_heading ? ", declared here." : ".";
      return t;
    }
    if (p.kind == PartKind::unit_part) return "The implementation.";
    if (w == "begin") return is_unit ? "The initialization of the unit." : "The main program.";
    if (w == "initialization") return "The initialization of the unit.";
    if (w == "finalization") return "The finalization of the unit.";
    return "The end of the unit.";
  }

  Piece whole_piece(const ProgramShape& shape) {
    Piece p;
    p.begin = 0;
    p.end = count();
    // Without any code this stays at count(), so the search for commentary runs over the whole
    // file.
    p.first_code = count();
    for (size_t i = 0; i < count(); ++i)
      if (is_code(tokens_[i])) {
        p.first_code = i;
        break;
      }
    p.title = "The program.";
    if (shape.found && !shape.parts.empty() && shape.parts[0].kind == PartKind::heading)
      p.title = title_of(shape.parts[0], shape.is_unit);
    return p;
  }

  // Makes each local routine a child piece and a range to be replaced in its parent. The path
  // builds the name, so Twice inside Hello is Hello.Twice. Comments between the preceding code and
  // the routine go with the routine.
  void add_locals(Piece& piece, const Part& part, const std::string& path) {
    for (const Part& local : part.locals) {
      Piece child;
      child.begin = boundary_after(previous_code(local.first));
      child.end = boundary_after(last_code(local.first, local.end));
      child.first_code = local.first;
      std::string local_path = (path.empty() ? std::string() : path + ".") +
                               (local.name.empty() ? local.word : local.name);
      // A second use of one path, upper and lower case taken as equal, gives Routine 2
      // |Hello.Twice|; EMITTOR would join two sections of the same name.
      int n = ++name_uses_[lower(local_path)];
      child.name = "Routine " + (n > 1 ? std::to_string(n) + " " : std::string()) + quoted(local_path);
      child.title = title_of(local, false);
      // The inner routines come first, since split_statements counts and cuts only the code that
      // they leave in the child.
      add_locals(child, local, local_path);
      split_statements(child, "|" + local_path + "|");
      piece.locals.push_back({child.begin, child.end, child.name});
      piece.children.push_back(std::move(child));
    }
  }

  // Each piece begins where the one before it ended and the final one runs to count(), so no
  // comment or directive is lost between two sections.
  std::vector<Piece> top_pieces(const ProgramShape& shape) {
    std::vector<Piece> pieces;
    size_t begin = 0;
    const std::vector<Part>& parts = shape.parts;
    for (size_t k = 0; k < parts.size(); ++k) {
      const Part& part = parts[k];
      size_t last = last_code(part.first, part.end);
      // A run of routine headings without bodies is one section.
      size_t k_end = k;
      while (part.kind == PartKind::routine_heading && k_end + 1 < parts.size() &&
             parts[k_end + 1].kind == PartKind::routine_heading)
        ++k_end;
      if (k_end > k) last = last_code(parts[k_end].first, parts[k_end].end);
      Piece p;
      p.begin = begin;
      p.end = k_end + 1 < parts.size() ? boundary_after(last) : count();
      p.first_code = part.first;
      p.title = k_end > k ? std::string(shape.is_unit ? "The routines of the interface." : "Routine headings.")
                          : title_of(part, shape.is_unit);
      add_locals(p, part, part.name);
      if (part.kind == PartKind::routine || part.kind == PartKind::main_block) {
        split_statements(p, part.kind == PartKind::main_block ? std::string("the main block")
                            : part.name.empty()                ? "the " + part.word
                                                               : quoted(part.name));
        pieces.push_back(std::move(p));
      } else {
        split_declarations(std::move(p), pieces);
      }
      begin = pieces.back().end;
      k = k_end;
    }
    return pieces;
  }

  bool replaced(const Piece& p, size_t i) const {
    for (const auto& r : p.locals)
      if (i >= r.first && i < r.end) return true;
    return false;
  }

  // A long statement part is cut between its statements into named
  // sections used in its place, so that the formatter's stores for one
  // section part are never exhausted and the reader gets pages, not a wall.
  void split_statements(Piece& p, const std::string& whose) {
    size_t code = 0;
    for (size_t i = p.begin; i < p.end; ++i)
      if (is_code(tokens_[i]) && !replaced(p, i)) ++code;
    if (code <= statements_per_section) return;
    // The final `end` and its `begin`, matched from the back.
    size_t last_end = p.end;
    for (size_t i = p.end; i > p.begin;) {
      --i;
      if (tokens_[i].kind == TokenKind::word && lower(tokens_[i].text) == "end" && !replaced(p, i)) {
        last_end = i;
        break;
      }
    }
    if (last_end == p.end) return;
    int depth = 0;
    size_t open = p.end;
    // The walk starts on the final end itself, which makes the depth 1; an inner end raises it to
    // 2 and its begin brings it back to 1, so 0 is reached at the word that opens the statement
    // part.
    for (size_t i = last_end + 1; i > p.begin;) {
      --i;
      if (tokens_[i].kind != TokenKind::word || replaced(p, i)) continue;
      std::string w = lower(tokens_[i].text);
      if (w == "end") ++depth;
      if ((w == "begin" || w == "case" || w == "try" || w == "asm") && --depth == 0) {
        open = i;
        break;
      }
    }
    // p.end can equal count(), so it is ruled out before the token is read. A body that opens with
    // asm is left in one section.
    if (open == p.end || lower(tokens_[open].text) != "begin") return;
    // Statement ends at the outer level of that compound statement.
    std::vector<size_t> cuts;
    depth = 0;
    int parens = 0;
    size_t since = 0;
    for (size_t i = open + 1; i < last_end; ++i) {
      const Token& t = tokens_[i];
      if (!is_code(t) || replaced(p, i)) continue;
      ++since;
      std::string w = t.kind == TokenKind::word ? lower(t.text) : std::string();
      // repeat and until count here but not in the backward search: they pair with each other and
      // never with an end, yet a semicolon between them is still inside one statement.
      if (w == "begin" || w == "case" || w == "try" || w == "asm" || w == "repeat") ++depth;
      if (w == "end" || w == "until") --depth;
      if (t.kind == TokenKind::symbol && (t.text == "(" || t.text == "[" || t.text == "(.")) ++parens;
      if (t.kind == TokenKind::symbol && (t.text == ")" || t.text == "]" || t.text == ".)")) --parens;
      // Between two statements of the outer level; inside one statement
      // (a long case) only when there is no other way, and never inside
      // parentheses, which EMITTOR wants balanced in each section.
      bool outer = depth == 0 && since >= statements_per_section / 2;
      // With 600 tokens to a section, an outer cut needs 300 since the last cut and an inner one
      // 1200. A case of 1000 tokens right after a cut is therefore left whole and cut at the
      // semicolon behind its end.
      bool inner = depth > 0 && parens == 0 && since >= statements_per_section * 2;
      if (t.kind == TokenKind::symbol && t.text == ";" && (outer || inner)) {
        cuts.push_back(i + 1);
        since = 0;
      }
    }
    if (cuts.empty()) return;
    // begin and the comments on its line stay in the piece, as does the final end, so the names of
    // the parts stand between the two.
    size_t from = boundary_after(open);
    cuts.push_back(last_end);
    for (size_t c = 0; c < cuts.size(); ++c) {
      // A cut is the index after a semicolon; one back is the semicolon itself, and the comments
      // behind it on its line go along.
      size_t to = c + 1 < cuts.size() ? boundary_after(cuts[c] - 1) : last_end;
      if (to <= from) continue;
      bool inside_local = false;
      // Parts cut earlier are in locals too, but they end no later than from and so do not
      // overlap.
      for (const auto& r : p.locals)
        if (from < r.end && to > r.first) inside_local = true;
      // The parts cut so far stand, and the rest of the code stays in the piece.
      if (inside_local) return;
      Piece part;
      part.begin = from;
      part.end = to;
      part.first_code = from;
      // Two routines of one name (overloads, operators) give their parts
      // names of their own.
      int n = ++name_uses_["statements " + std::to_string(c + 1) + " of " + lower(whose)];
      part.name = "Statements " + std::to_string(c + 1) + " of " +
                  (n > 1 ? "routine " + std::to_string(n) + ", " : std::string()) + whose;
      part.title = "Statements of " + whose + ", part " + std::to_string(c + 1) + ".";
      p.locals.push_back({from, to, part.name});
      p.children.push_back(std::move(part));
      from = to;
    }
  }

  // A long declaration part goes on in further sections of the unnamed
  // program, cut after a semicolon outside parentheses (EMITTOR wants the
  // parentheses of each section's code balanced).
  void split_declarations(Piece p, std::vector<Piece>& pieces) {
    // The cuts below copy the piece, and each copy would bring along the same locals and children.
    if (!p.locals.empty()) {
      pieces.push_back(std::move(p));
      return;
    }
    int depth = 0;
    size_t since = 0;
    size_t from = p.begin;
    std::string title = p.title;
    for (size_t i = p.first_code; i < p.end; ++i) {
      const Token& t = tokens_[i];
      if (!is_code(t)) continue;
      ++since;
      if (t.kind != TokenKind::symbol) continue;
      if (t.text == "(" || t.text == "[" || t.text == "(.") ++depth;
      if (t.text == ")" || t.text == "]" || t.text == ".)") --depth;
      // Only parentheses and brackets are counted, so a cut can fall inside a long record; the
      // next section of the unnamed program carries on there.
      if (t.text == ";" && depth == 0 && since >= statements_per_section) {
        size_t to = boundary_after(i);
        if (to >= p.end) break;
        Piece part = p;
        part.begin = from;
        part.end = to;
        if (from != p.begin) {
          // With first_code at its start, a further piece takes no commentary from its comments
          // and is titled, for example, The constants, continued.
          part.first_code = from;
          part.title = title.substr(0, title.size() - 1) + ", continued.";
        }
        pieces.push_back(std::move(part));
        from = to;
        since = 0;
      }
    }
    if (from != p.begin) {
      p.first_code = from;
      p.title = title.substr(0, title.size() - 1) + ", continued.";
    }
    p.begin = from;
    pieces.push_back(std::move(p));
  }

  bool standalone(size_t i) const {
    const Token& t = tokens_[i];
    if (t.kind != TokenKind::comment || !t.first_on_line) return false;
    // Of two comments side by side on a line neither stands alone: the first has a token behind it
    // on its last line, and the second is not first on the line.
    return i + 1 >= count() || tokens_[i + 1].line > t.end_line;
  }

  // Writes the piece and then its children, depth first. The first section goes to the two members
  // instead of out. After a refusal out is incomplete, and build does not use it.
  bool write_piece(const Piece& p, bool& first, std::string& out) {
    std::set<size_t> skip;
    std::vector<std::string> commentary;
    for (size_t i = p.begin; i < p.first_code && i < p.end; ++i) {
      // Line for line, every comment keeps its place in the code.
      if (!standalone(i) || writer_.uses_line_numbers()) continue;
      // Comes before the test for empty lines, so a comment with nothing in it disappears from the
      // code as well.
      skip.insert(i);
      std::vector<std::string> lines = commentary_lines(comment_inside(tokens_[i].text), lit_line_width - 20);
      if (lines.empty()) continue;
      if (!commentary.empty() && tokens_[i].space_before.find("\n\n") != std::string::npos) commentary.push_back("");
      commentary.insert(commentary.end(), lines.begin(), lines.end());
    }
    std::string code;
    if (!writer_.write(p.begin, p.end, skip, p.locals, code)) return false;
    ++sections_;
    // The first section shows its title even when it has commentary; later ones use the title only
    // when they have none.
    std::string section = first ? "@*" + p.title + "\n" : "@ ";
    if (first) {
      for (const std::string& l : commentary) section += l + "\n";
    } else if (commentary.empty()) {
      section += p.title + "\n";
    } else {
      section += commentary[0] + "\n";
      for (size_t i = 1; i < commentary.size(); ++i) section += commentary[i] + "\n";
    }
    std::string head = p.name.empty() ? "@p" : "@<" + p.name + "@>=";
    std::string rest = head + "\n" + code + "\n\n";
    if (first) {
      first = false;
      first_section_ = section;
      first_code_ = rest;
      // The first section is put together last: it holds the definitions
      // that the writer collects on the way.
    } else {
      out += section + rest;
    }
    for (const Piece& child : p.children)
      if (!write_piece(child, first, out)) return false;
    return true;
  }

  std::string preamble() const {
    return "\\def\\title{" + qel_escaped(request_.title) + "}\n\n";
  }

  std::string definitions() const {
    std::string defs;
    if (!writer_.macros().empty()) {
      defs += "\nEMITTOR leaves underscores out of names and cuts long names short, so\n"
              "each name of that kind is written out as it stands.\n";
    }
    for (const std::string& w : writer_.likeness_words())
      defs += "@f " + w + "==" + std::string(formatter_likeness(w)) + "\n";
    for (const auto& [name, text] : writer_.macros()) defs += "@d " + name + "==" + text + "\n";
    return defs;
  }

  // Empty when only white space follows the program, and build then counts no section for it.
  std::string after_end() const {
    std::string_view rest = lexed_.after_end;
    if (rest.find_first_not_of(" \t\r\n\f") == std::string_view::npos) return {};
    std::string s = "@ The file goes on after the program's last \\.{end.}, where the compiler\n"
                    "reads no further:\n\n";
    for (const std::string& l : escaped_lines(rest, lit_line_width - 20))
      if (l.find_first_not_of(' ') != std::string::npos) s += l + "\n";
    return s;
  }

 public:
  std::string finish(std::string body) const {
    return first_section_ + definitions() + first_code_ + body;
  }

 private:
  const std::vector<Token>& tokens_;
  const LexResult& lexed_;
  const DocumentRequest& request_;
  CodeWriter writer_;
  std::map<std::string, int> name_uses_;
  int sections_ = 0;
  std::string first_section_;
  std::string first_code_;
};

}  // namespace

LitDocument write_document(const LexResult& lexed, const ProgramShape& shape, const DocumentRequest& request) {
  return DocumentBuilder(lexed, request).build(shape);
}

}  // namespace litimport
