#include "litimport/import_program.h"

#include "litimport/lit_document.h"
#include "litimport/pascal_lexer.h"
#include "litimport/program_parts.h"
#include "litimport/round_trip.h"

#include <algorithm>
#include <set>

namespace litimport {

namespace {

std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool names_code_page(const LexResult& lexed) {
  for (const Token& t : lexed.tokens)
    if (t.kind == TokenKind::directive && lower(normalized_directive(t.text)).find("$codepage") != std::string::npos)
      return true;
  return false;
}

constexpr int max_line_rounds = 200;

// The line ends left out so far, in the order they were chosen, and those
// that were tried and gave back.
struct LineDrops {
  std::vector<int> order;
  std::set<int> tried;
};

// Where the token is too low in the Pascal file, leaves out a line end
// between it and the previous token that must keep its line (which stands
// right already): that of an empty line first, else the first one between
// two lines of code (a long line then joins the one before it, so that
// EMITTOR's break falls where a line end was). Where the token is too high
// (a joined line did not break where hoped), the last choice is taken back
// and never tried again.
bool adjust_line_ends(const LexResult& lexed, const std::vector<Expected>& expected, const RoundTrip& check,
                      LineDrops& drops, std::set<int>& dropped) {
  if (check.pascal_line < check.line) {
    if (drops.order.empty()) return false;
    dropped.erase(drops.order.back());
    drops.order.pop_back();
    return true;
  }
  int previous = 0;
  for (const Expected& e : expected)
    if (e.keeps_line && e.line < check.line) previous = e.line;
  std::set<int> used;
  for (const Token& t : lexed.tokens)
    for (int l = t.line; l <= t.end_line; ++l) used.insert(l);
  auto take = [&](int l) {
    if (dropped.count(l) || drops.tried.count(l)) return false;
    dropped.insert(l);
    drops.order.push_back(l);
    drops.tried.insert(l);
    return true;
  };
  for (int l = check.line; l > previous && l >= 2; --l)
    if (!used.count(l) && take(l)) return true;
  for (int l = std::max(previous + 1, 2); l <= check.line; ++l)
    if (used.count(l) && take(l)) return true;
  return false;
}

ImportResult refused(int line, std::string reason) {
  ImportResult r;
  r.line = line;
  r.reason = std::move(reason);
  return r;
}

}  // namespace

ImportResult import_program(std::string_view pascal, const std::string& title) {
  if (pascal.find('\0') != std::string_view::npos)
    return refused(0, "this is not a Pascal text: it holds a zero byte");
  // A carriage return alone ends a line, for the compiler as for EMITTOR;
  // read as a line feed it needs no rule of its own anywhere below.
  std::string text(pascal);
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) text[i] = '\n';
  pascal = text;
  LexResult lexed = lex_pascal(pascal, nesting_asked_for(pascal));
  if (!lexed.error.empty()) return refused(lexed.error_line, lexed.error);
  if (!looks_like_program(lexed.tokens)) {
    for (const Token& t : lexed.tokens)
      if (t.kind != TokenKind::comment && t.kind != TokenKind::directive)
        return refused(t.line, "this is not a Pascal program or unit");
    return refused(0, "this is not a Pascal program or unit: it holds no code");
  }
  ProgramShape shape = find_parts(lexed.tokens);
  DocumentRequest request;
  request.title = title;
  request.code_page_set = pascal.substr(0, 3) == "\xEF\xBB\xBF" || names_code_page(lexed);
  // The sections at the joints first; should the joints have been misread
  // in a way that EMITTOR reads differently, the program in one section.
  for (bool whole : {false, true}) {
    if (whole && !shape.found) break;
    request.whole = whole;
    request.dropped_lines.clear();
    LineDrops drops;
    LitDocument doc;
    RoundTrip check;
    std::string source;
    // Where lines are kept and EMITTOR breaks a long line in two, a line
    // end near it is left out, and the check runs again.
    for (int round = 0; round < max_line_rounds; ++round) {
      doc = write_document(lexed, shape, request);
      if (!doc.written) return refused(doc.refusal.line, doc.refusal.reason);
      source = with_crlf(doc.text);
      check = check_round_trip(source, doc.expected);
      if (check.same || check.pascal_line == 0 ||
          !adjust_line_ends(lexed, doc.expected, check, drops, request.dropped_lines))
        break;
    }
    if (check.same) {
      ImportResult r;
      r.written = true;
      r.lit_source = std::move(source);
      r.sections = doc.sections;
      return r;
    }
    if (whole || !shape.found) return refused(check.line, check.reason);
  }
  return refused(0, "no LIT source keeps the program's meaning");
}

}  // namespace litimport
