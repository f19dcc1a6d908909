/*
 * Leads from a character of the Pascal text back to the source in two steps. origin_at picks the
 * recorded origin of the character, and place turns that origin into a file, line and column
 * through the recorder's places and the stream lines. note and source_lines build their text on
 * place and pass over origins that have none.
 */
#include "litmap/origin_places.h"

#include <algorithm>
#include <utility>

namespace lit::litmap {

bool OriginPlaces::origin_at(int32_t l, int32_t c, Origin& origin) const {
  if (l < 1 || l > pascal_line_count()) return false;
  const auto& chars = recorder_.pascal_lines[static_cast<size_t>(l - 1)];
  if (chars.empty() || c < 0) return false;
  size_t i = 0;
  if (c == 0) {
    // The line number was checked against the recorder only, so pascal_text_ must have at least as
    // many lines. On a line of blanks the search stops at the last character.
    const std::string& text = pascal_text_[static_cast<size_t>(l - 1)];
    while (i + 1 < chars.size() && i < text.size() && text[i] == ' ') ++i;
  } else {
    // Column 50 of a line with 10 origins gives index 9, the last one.
    i = std::min(static_cast<size_t>(c - 1), chars.size() - 1);
  }
  origin = chars[i];
  // origin has been overwritten even when this returns false.
  return origin.place >= 0;
}

bool OriginPlaces::place(const Origin& origin, SourcePlace& out) const {
  if (origin.place < 0 || static_cast<size_t>(origin.place) >= recorder_.places.size())
    return false;
  const InputPlace& p = recorder_.places[static_cast<size_t>(origin.place)];
  FileLine fl = streams_.place(p.stream, p.count);
  if (fl.file < 0) return false;
  out.file = streams_.file_names[static_cast<size_t>(fl.file)];
  out.line = fl.line;
  out.column = p.column;
  out.section = p.section;
  return true;
}

std::string OriginPlaces::note(const Origin& origin) const {
  SourcePlace here;
  if (!place(origin, here)) return {};
  std::string uses;
  int32_t section = here.section;
  // From the innermost use outwards; the section is that of the outermost
  // use, whose code the Pascal text is part of.
  for (int32_t chain = origin.chain, steps = 0;
       chain > 0 && static_cast<size_t>(chain) < recorder_.chains.size() && steps < 64; ++steps) {
    // A chain of 0 ends the walk, and the limit of 64 steps ends it even if the uses formed a
    // ring.
    const MacroUse& u = recorder_.chains[static_cast<size_t>(chain)];
    SourcePlace at;
    if (place(u.use, at)) {
      uses += ", macro " + u.macro + " used at " +
              write_position(at.file, at.line, at.column, PositionShape::parenthesised);
      section = at.section;
    }
    // A use that stood inside another macro carries that macro's chain in its own origin.
    chain = u.use.chain;
  }
  return "[section " + std::to_string(section) + uses + "]";
}

std::string OriginPlaces::source_lines(int32_t l) const {
  if (l < 1 || l > pascal_line_count()) return {};
  std::string out;
  std::vector<std::pair<std::string, int32_t>> seen;
  for (const Origin& o : recorder_.pascal_lines[static_cast<size_t>(l - 1)]) {
    SourcePlace p;
    if (!place(o, p)) continue;
    // The column is left out, so many characters from one source line give a single entry.
    auto key = std::pair(p.file, p.line);
    bool known = false;
    for (const auto& s : seen) known = known || s == key;
    if (known) continue;
    seen.push_back(key);
    if (!out.empty()) out += " ";
    out += write_position(p.file, p.line, 0, PositionShape::line_only);
  }
  return out;
}

}  // namespace lit::litmap
