#include "litls/console_messages.h"

#include <string_view>

namespace lit::litls {

namespace {
bool starts(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}
bool ends(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Reads digits at s[i..]; false when there are none or too many.
bool number(std::string_view s, size_t& i, int& v) {
  size_t start = i;
  v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) v = v * 10 + (s[i++] - '0');
  return i > start;
}

// The location at the end of a message line: ". (l.N)", ". (change file #k
// l.N)" (EMITTOR) or ". (change file l.N)" (PRINTOR). Gives the length of
// the message before it.
bool location(std::string_view line, Program program, size_t& text_end, int& stream, int& count) {
  if (!ends(line, ")")) return false;
  size_t at = line.rfind(". (");
  if (at == std::string_view::npos) return false;
  std::string_view loc = line.substr(at + 3, line.size() - at - 4);
  size_t i = 0;
  stream = 0;
  if (starts(loc, "change file ")) {
    i = 12;
    if (program == Program::emittor) {
      if (i >= loc.size() || loc[i] != '#') return false;
      ++i;
      if (!number(loc, i, stream) || i >= loc.size() || loc[i] != ' ') return false;
      ++i;
    } else {
      stream = 1;
    }
  }
  if (!starts(loc.substr(i), "l.")) return false;
  i += 2;
  if (!number(loc, i, count) || i != loc.size()) return false;
  text_end = at;
  return true;
}

std::vector<std::string_view> split_lines(std::string_view s) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t end = s.find('\n', pos);
    if (end == std::string_view::npos) end = s.size();
    lines.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The name between "<" and ">" of "! Never used: <name>" and its kind.
std::string quoted_name(std::string_view text) {
  size_t lt = text.find('<');
  if (lt == std::string_view::npos || !ends(text, ">")) return {};
  return std::string(text.substr(lt + 1, text.size() - lt - 2));
}
}  // namespace

std::vector<ConsoleMessage> read_console(const std::string& console, Program program) {
  std::vector<ConsoleMessage> out;
  std::vector<std::string_view> lines = split_lines(console);
  // EMITTOR shows the output-line form before its banner (the change files
  // are primed then) and while it writes the Pascal file.
  bool banner = program == Program::printor;
  bool writing = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // The banner follows the messages of the priming on their last line.
    if (line.find("This is EMITTOR") != std::string_view::npos && !starts(line, "! "))
      banner = true;
    if (program == Program::emittor && starts(line, "Writing the output file")) writing = true;
    ConsoleMessage m;
    if (starts(line, "! ")) {
      size_t text_end = 0;
      if (location(line, program, text_end, m.stream, m.count)) {
        m.text = line.substr(0, text_end);
        m.detail = quoted_name(m.text);
        if (program == Program::emittor && (writing || !banner)) {
          m.where = banner ? ConsoleMessage::Where::output_line : ConsoleMessage::Where::start_up;
          if (i + 1 < lines.size()) {
            std::string_view shown = lines[++i];
            if (size_t b = shown.find("... This is EMITTOR"); b != std::string_view::npos) {
              shown = shown.substr(0, b + 4);
              banner = true;
            }
            m.column = static_cast<int>(shown.size()) - (ends(shown, "... ") ? 4 : 0);
          }
        } else {
          m.where = ConsoleMessage::Where::source_line;
          if (i + 1 < lines.size()) m.column = static_cast<int>(lines[i + 1].size());
          if (i + 2 < lines.size()) {
            std::string_view rest = lines[i + 2];
            rest.remove_prefix(std::min(rest.size(), static_cast<size_t>(m.column)));
            if (ends(rest, " ")) rest.remove_suffix(1);
            m.shown = std::string(lines[i + 1]) + std::string(rest);
          }
          i += 2;
        }
      } else {
        m.text = line;
        m.warning = !starts(line, "! Sorry") && !starts(line, "! This can't happen");
        m.detail = quoted_name(line);
        // The line that had to be broken follows on a line of its own.
        if (starts(line, "! Line had to be broken") && ends(line, "):")) ++i;
      }
    } else if (starts(line, "@i ") && ends(line, ": Include file not found.")) {
      m.text = line;
      m.where = ConsoleMessage::Where::include_line;
      m.detail = line.substr(3, line.size() - 3 - 25);
    } else if (starts(line, "CHG file ")) {
      m.text = line;
      m.warning = true;
    } else if (starts(line, "LIT file not found") || starts(line, "No memory") ||
               starts(line, "Unable to create") || starts(line, "Internal error #") ||
               starts(line, "No buffer")) {
      m.text = line;
    } else {
      continue;
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace lit::litls
