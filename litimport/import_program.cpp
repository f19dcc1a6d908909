#include "litimport/import_program.h"

#include "litimport/lit_document.h"
#include "litimport/pascal_lexer.h"
#include "litimport/program_parts.h"
#include "litimport/round_trip.h"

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
    LitDocument doc = write_document(lexed, shape, request);
    if (!doc.written) return refused(doc.refusal.line, doc.refusal.reason);
    std::string source = with_crlf(doc.text);
    RoundTrip check = check_round_trip(source, doc.expected);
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
