/*
 * Answers questions about a cursor place from a finished Analysis, without changing it.
 * Definition, references and hover turn the UTF-16 character into a byte column, let target_at
 * name what stands there, then search the scan or the index for that name. document_symbols and
 * complete do without target_at: one walks the sections, the other starts from the raw line. Spans
 * found on merged lines go through Analysis::place to a file position, and range_json turns their
 * byte columns back into UTF-16 for the reply.
 */
#include "litls/navigation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "litls/uri.h"
#include "platform/files.h"

namespace lit::litls {

namespace {
// How many lines of a section's code its hover shows.
constexpr int hover_code_lines = 8;

// A line outside the file has no text to convert by, so the character passes through unchanged.
int to_bytes(const Analysis& a, const std::string& path, int line, int character) {
  const auto& lines = a.file_lines(path);
  if (line < 0 || static_cast<size_t>(line) >= lines.size()) return character;
  return byte_column(lines[static_cast<size_t>(line)], character);
}

// The end counts as inside, so a cursor just behind a name still finds it: a span from 6 to 26
// covers column 26.
template <class Use>
bool covers(const Use& u, int li, int col) {
  return u.span.line == li && u.span.begin <= col && col <= u.span.end;
}

// The uses on merged line li, found by their order (the scan keeps them in
// the order of the source).
template <class Use>
const Use* use_at(const std::vector<Use>& uses, int li, int col) {
  auto it = std::lower_bound(uses.begin(), uses.end(), li,
                             [](const Use& u, int l) { return u.span.line < l; });
  for (; it != uses.end() && it->span.line == li; ++it)
    if (covers(*it, li, col)) return &*it;
  return nullptr;
}

bool same_path_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The file an include line names, with the extensions the reader tries.
std::string included_file(const Analysis& a, const std::string& line) {
  std::string name;
  // The name starts right after "@i " and stops at the next space, so "@i part" gives "part".
  for (size_t i = 3; i < line.size() && line[i] != ' '; ++i) name.push_back(line[i]);
  if (name.empty()) return {};
  std::string base = host_path(name);
  if (base.empty() || base[0] != '/')
    base = a.base_dir() + (a.base_dir().back() == '/' ? "" : "/") + base;
  // Removes "." and ".." parts by text alone, so the path can be compared with the names in
  // files().
  base = std::filesystem::path(base).lexically_normal().string();
  for (const std::string& candidate : {base, base + ".CHI", base + ".CHG"})
    for (const std::string& f : a.files())
      if (same_path_ignoring_case(f, candidate)) return f;
  // A path that nothing matches is still returned, so the include target keeps a file to point to.
  std::string found = found_host_path(base);
  return found.empty() ? base : found;
}

// Either name may be an abbreviation, so they are compared by the full names they stand for;
// "Count..." and "Count the things" match through one shared entry.
bool names_overlap(const Analysis& a, const std::string& x, const std::string& y) {
  const auto& nx = a.names_for(x);
  const auto& ny = a.names_for(y);
  for (const auto& n : nx)
    if (std::find(ny.begin(), ny.end(), n) != ny.end()) return true;
  return false;
}

std::string code_lines(const Analysis& a, const Section& s) {
  if (s.code.line < 0) return {};
  std::string out;
  int last = std::min(s.last_line, s.code.line + hover_code_lines - 1);
  for (int l = s.code.line; l <= last; ++l) {
    const std::string& t = a.source().lines[static_cast<size_t>(l)].text;
    std::string piece =
        l == s.code.line ? t.substr(std::min(static_cast<size_t>(s.code.begin), t.size())) : t;
    if (l == s.code.line && piece.find_first_not_of(" \t") == std::string::npos) continue;
    out += piece + "\n";
  }
  return out;
}

std::string numbers(const std::vector<int>& ns) {
  std::string s;
  for (size_t i = 0; i < ns.size(); ++i) s += (i ? ", " : "") + std::to_string(ns[i]);
  return s;
}

json markdown(const std::string& text) {
  return json{{"contents", {{"kind", "markdown"}, {"value", text}}}};
}
}  // namespace

// One file line can stand on several merged lines, so each is tried, section names before
// identifiers. An include line is recognised from the file's own text, and only once no name was
// found.
Target target_at(const Analysis& a, const std::string& path, int l, int col) {
  Target t;
  for (int li : a.merged_lines(path, l)) {
    if (const SectionNameUse* u = use_at(a.scan().names, li, col)) {
      t.kind = Target::Kind::section_name;
      t.text = u->written;
      return t;
    }
    if (const IdentifierUse* u = use_at(a.scan().identifiers, li, col)) {
      t.kind = Target::Kind::identifier;
      t.text = u->name;
      return t;
    }
  }
  const auto& lines = a.file_lines(path);
  if (l >= 0 && static_cast<size_t>(l) < lines.size()) {
    const std::string& s = lines[static_cast<size_t>(l)];
    if (s.size() > 3 && s[0] == '@' && (s[1] == 'i' || s[1] == 'I') && s[2] == ' ') {
      t.kind = Target::Kind::include;
      t.include_path = included_file(a, s);
    }
  }
  return t;
}

// Serves places on a single line: both columns are measured against the same text. A line outside
// the file is treated as empty.
json range_json(const Analysis& a, const FilePlace& p) {
  const auto& lines = a.file_lines(p.path);
  std::string line;
  if (p.line >= 0 && static_cast<size_t>(p.line) < lines.size())
    line = lines[static_cast<size_t>(p.line)];
  return json{{"start", {{"line", p.line}, {"character", utf16_column(line, p.begin)}}},
              {"end", {{"line", p.line}, {"character", utf16_column(line, p.end)}}}};
}

json location_json(const Analysis& a, const FilePlace& p) {
  return json{{"uri", path_to_uri(p.path)}, {"range", range_json(a, p)}};
}

// Returns null when nothing known stands at the cursor, but an empty array when a name is there
// without a definition.
json find_definition(const Analysis& a, const std::string& path, int line, int character) {
  Target t = target_at(a, path, line, to_bytes(a, path, line, character));
  json out = json::array();
  const SourceScan& scan = a.scan();
  switch (t.kind) {
    case Target::Kind::section_name:
      for (const SectionNameUse& u : scan.names)
        if (u.definition && names_overlap(a, u.written, t.text))
          out.push_back(location_json(a, a.place(u.span)));
      break;
    case Target::Kind::identifier: {
      for (const MacroDefinition& m : scan.macros)
        if (m.name == t.text) out.push_back(location_json(a, a.place(m.span)));
      // A macro definition settles the question; the index is asked only for other names.
      if (!out.empty()) break;
      // The sections where the index underlines it: its first occurrence
      // in each.
      auto [from, to] = a.index().equal_range(t.text);
      // The set lists each section once and in ascending order, even if several index entries
      // share the name.
      std::set<int> sections;
      for (auto it = from; it != to; ++it)
        for (size_t k = 0; k < it->second.sections.size(); ++k)
          if (it->second.defining[k]) sections.insert(it->second.sections[k]);
      for (int s : sections) {
        const IdentifierUse* first = nullptr;
        for (const IdentifierUse& u : scan.identifiers)
          if (u.section == s && u.name == t.text) {
            first = &u;
            break;
          }
        // Falls back to the section's start when the scan has no use of the name there. Sections
        // count from 1, hence s - 1.
        if (first)
          out.push_back(location_json(a, a.place(first->span)));
        else if (s >= 1 && static_cast<size_t>(s) <= scan.sections.size())
          out.push_back(location_json(a, a.place(scan.sections[static_cast<size_t>(s - 1)].start)));
      }
      break;
    }
    case Target::Kind::include:
      out.push_back(location_json(a, FilePlace{t.include_path, 0, 0, 0}));
      break;
    case Target::Kind::none:
      return nullptr;
  }
  return out;
}

json find_references(const Analysis& a, const std::string& path, int line, int character,
                     bool include_declaration) {
  Target t = target_at(a, path, line, to_bytes(a, path, line, character));
  json out = json::array();
  const SourceScan& scan = a.scan();
  if (t.kind == Target::Kind::section_name) {
    for (const SectionNameUse& u : scan.names)
      if ((include_declaration || !u.definition) && names_overlap(a, u.written, t.text))
        out.push_back(location_json(a, a.place(u.span)));
  } else if (t.kind == Target::Kind::identifier) {
    for (const IdentifierUse& u : scan.identifiers) {
      if (u.name != t.text) continue;
      // A macro's own definition is recognised by having the same line and start column as the
      // use. Declarations of other identifiers are still listed.
      if (!include_declaration &&
          std::any_of(scan.macros.begin(), scan.macros.end(), [&](const MacroDefinition& m) {
            return m.span.line == u.span.line && m.span.begin == u.span.begin;
          }))
        continue;
      out.push_back(location_json(a, a.place(u.span)));
    }
  } else {
    return nullptr;
  }
  return out;
}

json hover(const Analysis& a, const std::string& path, int line, int character) {
  Target t = target_at(a, path, line, to_bytes(a, path, line, character));
  const SourceScan& scan = a.scan();
  if (t.kind == Target::Kind::section_name) {
    std::string text;
    for (const std::string& full : a.names_for(t.text)) {
      // Several places in one section give its number repeatedly, so the list is sorted and made
      // unique. The lowest number leads and supplies the code; 2, 3, 4 reads as "2" and then "also
      // defined in 3, 4".
      std::vector<int> defining;
      for (const SectionNameUse& u : scan.names)
        if (u.definition && names_overlap(a, u.written, full)) defining.push_back(u.section);
      std::sort(defining.begin(), defining.end());
      defining.erase(std::unique(defining.begin(), defining.end()), defining.end());
      if (!text.empty()) text += "\n---\n";
      if (defining.empty()) {
        text += "`<" + full + ">` is never defined\n";
        continue;
      }
      text += "**" + std::to_string(defining[0]) + "** `<" + full + ">`";
      if (defining.size() > 1)
        text += " (also defined in " +
                numbers(std::vector<int>(defining.begin() + 1, defining.end())) + ")";
      text += "\n";
      std::string code = code_lines(a, scan.sections[static_cast<size_t>(defining[0] - 1)]);
      if (!code.empty()) text += "```pascal\n" + code + "```\n";
    }
    return markdown(text);
  }
  if (t.kind != Target::Kind::identifier) return nullptr;
  std::string text;
  // A name may have several macro definitions, and index lines follow them; only when neither
  // exists is the answer null.
  for (const MacroDefinition& m : scan.macros) {
    if (m.name != t.text) continue;
    text += "```pascal\n@d " + m.name + m.parameter + (m.numeric ? " = " : " == ") + m.replacement +
            "\n```\n";
    if (m.numeric) {
      auto v = a.numeric_values().find(m.name);
      if (v != a.numeric_values().end()) text += "value " + std::to_string(v->second) + "\n";
    }
  }
  auto [from, to] = a.index().equal_range(t.text);
  for (auto it = from; it != to; ++it) text += "index: " + it->second.line() + "\n";
  if (text.empty()) return nullptr;
  return markdown(text);
}

json document_symbols(const Analysis& a, const std::string& path) {
  json out = json::array();
  // The starred section that the following sections stand under.
  int group = -1;
  for (const Section& s : a.scan().sections) {
    FilePlace start = a.place(s.start);
    if (start.path != path) {
      // A starred section in another file closes the current group, so later sections here do not
      // end up under a title they do not belong to.
      if (s.starred) group = -1;
      continue;
    }
    // The section's range ends on its last line in this file.
    int last = s.last_line;
    while (last > s.start.line && a.place(Span{last, 0, 0}).path != path) --last;
    FilePlace end = a.place(Span{last, 0, 0});
    const auto& lines = a.file_lines(path);
    int end_col = static_cast<size_t>(end.line) < lines.size()
                      ? static_cast<int>(lines[static_cast<size_t>(end.line)].size())
                      : 0;
    // range_json knows one line only, so the start comes from this call and the end is replaced by
    // one made against the last line's text.
    FilePlace whole{path, start.line, start.begin, end_col};
    json range = range_json(a, whole);
    range["end"] = range_json(a, FilePlace{path, end.line, end_col, end_col})["end"];
    std::string name = std::to_string(s.number);
    if (s.starred && !s.title.empty()) name += " " + s.title;
    if (!s.defines.empty()) name += " <" + a.names_for(s.defines).front() + ">";
    json sym{{"name", name},
             {"kind", s.starred ? 3 : 12},  // Namespace, Function
             {"range", range},
             {"selectionRange", range_json(a, start)},
             {"children", json::array()}};
    if (s.starred) {
      out.push_back(sym);
      // An index is kept and not a reference, since push_back may move the elements of out.
      group = static_cast<int>(out.size()) - 1;
    } else if (group >= 0) {
      out[static_cast<size_t>(group)]["children"].push_back(sym);
    } else {
      out.push_back(sym);
    }
  }
  return out;
}

json complete(const Analysis& a, const std::string& path, int line, int character) {
  const auto& lines = a.file_lines(path);
  if (line < 0 || static_cast<size_t>(line) >= lines.size()) return json::array();
  const std::string& t = lines[static_cast<size_t>(line)];
  size_t col = std::min(static_cast<size_t>(std::max(byte_column(t, character), 0)), t.size());
  // The search starts two bytes before the cursor, so the "@<" must be complete. A "@>" between it
  // and the cursor means the name is already closed: in "begin @<Count the things@>;" column 27
  // lies behind the "@>" at 24 and gets nothing.
  size_t open = t.rfind("@<", col >= 2 ? col - 2 : 0);
  if (col < 2 || open == std::string::npos || t.find("@>", open) < col) return json::array();
  // A cursor right before "@>" gets the bare name, so the closing mark is not doubled.
  bool closed = t.compare(col, 2, "@>") == 0;
  std::set<std::string> seen;
  json items = json::array();
  // The section each name is first defined in.
  std::map<std::string, int> defined;
  // emplace keeps the first section met, and a definition written as an abbreviation counts for
  // its full name.
  for (const SectionNameUse& u : a.scan().names)
    if (u.definition)
      for (const std::string& full : a.names_for(u.written)) defined.emplace(full, u.section);
  std::vector<int> here = a.merged_lines(path, line);
  for (const SectionNameUse& u : a.scan().names) {
    // The name being typed is no answer.
    if (std::find(here.begin(), here.end(), u.span.line) != here.end() &&
        u.span.begin == static_cast<int>(open))
      continue;
    // Abbreviations are not offered, and seen lets each full name through once.
    if (is_abbreviation(u.written) || !seen.insert(u.written).second) continue;
    // Only the text between "@<" and the cursor is replaced: for "  @<Co" that is columns 4 to 6.
    json edit{
        {"range",
         {{"start", {{"line", line}, {"character", utf16_column(t, static_cast<int>(open + 2))}}},
          {"end", {{"line", line}, {"character", utf16_column(t, static_cast<int>(col))}}}}},
        {"newText", u.written + (closed ? "" : "@>")}};
    items.push_back(
        json{{"label", u.written},
             {"kind", 7},  // Class: a named piece of the program
             {"detail", defined.count(u.written) ? "section " + std::to_string(defined[u.written])
                                                 : "never defined"},
             {"filterText", u.written},
             {"textEdit", edit}});
  }
  return json{{"isIncomplete", false}, {"items", items}};
}

}  // namespace lit::litls
