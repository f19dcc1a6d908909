/*
 * Proves a LIT source by extracting it and comparing the outcome with the planned tokens.
 * check_round_trip runs EMITTOR on files held in memory, lexes the Pascal file it wrote and walks
 * those tokens and the expected list side by side. The first mismatch ends the walk with a reason
 * and a line; `same` is set only when both lists run out together.
 */
#include "litimport/round_trip.h"

#include "extractor/emittor.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace litimport {

namespace {

// The first diagnostic of EMITTOR's console text, without its location.
std::string first_message(const std::string& console) {
  // A line starting with `!` is preferred to one starting with `(`, wherever they stand; with
  // neither, the whole console text is returned.
  size_t at = console.find("\n!");
  if (at == std::string::npos) {
    at = console.find("\n(");
    if (at == std::string::npos) return console;
  }
  size_t end = console.find('\n', at + 1);
  return console.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

std::string shown(const std::string& key) {
  if (key.empty()) return "the end of the program";
  // Drops the first two characters of the key, so a key that is not empty must have at least two.
  std::string s = key.substr(2);
  if (s.size() > 40) s = s.substr(0, 40) + "...";
  return s;
}

}  // namespace

RoundTrip check_round_trip(const std::string& lit_source, const std::vector<Expected>& expected) {
  RoundTrip r;
  lit::MemoryFileSystem files;
  files.files["p.lit"] = lit_source;
  files.files["p.ch"] = "";
  lit::CapturedConsole console;
  lit::AmpleMemory memory;
  lit::extractor::Emittor emittor(console, files, memory, lit::Arguments({"p.lit", "p.ch"}));
  int code = emittor.run();
  const std::string& text = console.text();
  // Exit code 0 alone is not enough: the console must also say that no errors were found.
  if (code != 0 || text.find("(No errors were found.)") == std::string::npos) {
    r.reason = "EMITTOR does not extract it cleanly: " + first_message(text);
    r.line = expected.empty() ? 0 : expected.front().line;
    return r;
  }
  auto pas = files.files.find("p.PAS");
  if (pas == files.files.end()) {
    r.reason = "EMITTOR wrote no Pascal file";
    return r;
  }
  // Stored before the comparison, so the caller has the Pascal text even when a later check fails.
  r.pascal = pas->second;
  LexResult out = lex_pascal(r.pascal, CommentNesting::flat);
  if (!out.error.empty()) {
    r.reason = "EMITTOR's Pascal file cannot be read back: " + out.error;
    return r;
  }
  size_t e = 0;
  for (const Token& t : out.tokens) {
    std::string key = token_key(t);
    // A token with an empty key takes no part in the comparison and does not advance `e`.
    if (key.empty()) continue;
    // Catches a differing token and a surplus one alike; a surplus token is reported against "the
    // end of the program", at the last expected line.
    if (e >= expected.size() || expected[e].key != key) {
      r.line =
          e < expected.size() ? expected[e].line : (expected.empty() ? 0 : expected.back().line);
      r.reason = "EMITTOR's Pascal file has " + shown(key) + " where the program has " +
                 shown(e < expected.size() ? expected[e].key : std::string());
      return r;
    }
    if (expected[e].keeps_line && t.line != expected[e].line) {
      r.line = expected[e].line;
      r.pascal_line = t.line;
      r.reason =
          "the program puts the number of this line into itself (Assert, {$I %LINE%}), and EMITTOR "
          "would write it on line " +
          std::to_string(t.line) + " of the Pascal file";
      return r;
    }
    ++e;
  }
  if (e < expected.size()) {
    r.line = expected[e].line;
    r.reason = "EMITTOR's Pascal file ends before " + shown(expected[e].key);
    return r;
  }
  r.same = true;
  return r;
}

}  // namespace litimport
