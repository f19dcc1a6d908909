/*
 * Rewrites positions in a compiler message in one scan from left to right. rewrite_message asks
 * find_position for the next match, hands it to the place callback and copies the text between
 * matches unchanged. find_position cuts the message into names at the characters of ends_name,
 * compares them through names_pascal_file and lets read_position parse what follows. Offsets stay
 * indexes into the whole message, so a match tells directly where copying and searching go on.
 */
#include "litmap/message_filter.h"

#include "common/char_classes.h"

namespace lit::litmap {

namespace {
// Numbers beyond this many digits name no line of any Pascal file.
constexpr size_t max_digits = 9;

// '(' and ':' have to end a name, because read_position expects one of them right at the name's
// end.
bool ends_name(char c) {
  return c == ' ' || c == '\t' || c == '(' || c == ')' || c == ':' || c == '"' || c == '\'' ||
         c == '\r' || c == '\n';
}
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string_view last_part(std::string_view name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// Digits at pos: their value, and pos moved past them; false when there are
// none or too many.
bool read_number(std::string_view s, size_t& pos, int32_t& value) {
  size_t start = pos;
  int32_t v = 0;
  while (pos < s.size() && is_digit(s[pos])) {
    // Tested before the digit is added: nine digits give at most 999999999, which fits int32_t, so
    // v cannot overflow.
    if (pos - start == max_digits) return false;
    v = v * 10 + (s[pos] - '0');
    ++pos;
  }
  if (pos == start) return false;
  value = v;
  return true;
}

// The position written right after a name that ends at pos.
std::optional<MessagePosition> read_position(std::string_view s, size_t pos) {
  MessagePosition m;
  if (pos >= s.size()) return std::nullopt;
  if (s[pos] == '(') {
    ++pos;
    if (!read_number(s, pos, m.line)) return std::nullopt;
    m.shape = PositionShape::line_only;
    if (pos < s.size() && s[pos] == ',') {
      ++pos;
      if (!read_number(s, pos, m.column)) return std::nullopt;
      m.shape = PositionShape::parenthesised;
    }
    if (pos >= s.size() || s[pos] != ')') return std::nullopt;
    // Still the end offset in the whole message; find_position takes the start away.
    m.length = pos + 1;
    return m;
  }
  if (s[pos] == ':') {
    ++pos;
    if (!read_number(s, pos, m.line)) return std::nullopt;
    if (pos >= s.size() || s[pos] != ':') return std::nullopt;
    ++pos;
    // "greet.PAS:3: error" fails here, since a blank and not a column follows the second colon.
    if (!read_number(s, pos, m.column)) return std::nullopt;
    if (pos >= s.size() || s[pos] != ':') return std::nullopt;
    m.shape = PositionShape::colons;
    m.length = pos + 1;
    return m;
  }
  return std::nullopt;
}
}  // namespace

bool names_pascal_file(std::string_view name, std::string_view pascal_name) {
  std::string_view a = last_part(name), b = last_part(pascal_name);
  // A name that ends in a slash has an empty last part and must not match, even if pascal_name is
  // empty too.
  if (a.empty() || a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::optional<MessagePosition> find_position(std::string_view message, size_t from,
                                             std::string_view pascal_name) {
  size_t pos = from;
  while (pos < message.size()) {
    if (ends_name(message[pos])) {
      ++pos;
      continue;
    }
    size_t start = pos;
    while (pos < message.size() && !ends_name(message[pos])) ++pos;
    if (!names_pascal_file(message.substr(start, pos - start), pascal_name)) continue;
    std::optional<MessagePosition> m = read_position(message, pos);
    // read_position worked on a copy of pos, so the scan goes on from the end of this name and can
    // still match a later one.
    if (!m) continue;
    m->start = start;
    // For "In greet.PAS(5,2)" the end is 17 and the start 3, which leaves a length of 14.
    m->length -= start;
    return m;
  }
  return std::nullopt;
}

std::string write_position(const std::string& file, int32_t line, int32_t column,
                           PositionShape shape) {
  std::string l = std::to_string(line), c = std::to_string(column);
  switch (shape) {
    case PositionShape::parenthesised:
      return file + "(" + l + "," + c + ")";
    case PositionShape::line_only:
      return file + "(" + l + ")";
    case PositionShape::colons:
      return file + ":" + l + ":" + c + ":";
  }
  return file;
}

std::string rewrite_message(
    std::string_view message, std::string_view pascal_name,
    const std::function<std::optional<Rewrite>(const MessagePosition&)>& place) {
  std::string out;
  std::string note;
  size_t copied = 0;
  for (size_t from = 0;;) {
    std::optional<MessagePosition> m = find_position(message, from, pascal_name);
    if (!m) break;
    // Moved on before place is asked: a position without a place would otherwise be found again
    // forever.
    from = m->start + m->length;
    std::optional<Rewrite> r = place(*m);
    // copied stays behind here, so the skipped position goes out unchanged with the next piece of
    // text.
    if (!r) continue;
    out.append(message.substr(copied, m->start - copied));
    out.append(r->position);
    copied = from;
    if (note.empty()) note = r->note;
  }
  out.append(message.substr(copied));
  if (!note.empty()) {
    // The note goes before the line's own end, whatever it is.
    size_t end = out.size();
    while (end > 0 && (out[end - 1] == '\r' || out[end - 1] == '\n')) --end;
    out.insert(end, " " + note);
  }
  return out;
}

}  // namespace lit::litmap
