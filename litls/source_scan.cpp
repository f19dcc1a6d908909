/*
 * Scans a merged literate source line by line and records its sections, section names, identifiers
 * and macro definitions. The scanner carries a small state from line to line: the part of the
 * section it is in, the depth of braced comments, whether it is between bars, and the macro whose
 * replacement text is still open. Control codes change that state, and only Pascal text yields
 * identifiers. A section name may run over several lines, in which case the scan resumes where the
 * name ended. full_names then expands an abbreviation from the names collected.
 */
#include "litls/source_scan.h"

#include <algorithm>
#include <cctype>

namespace lit::litls {

namespace {
bool letter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Runs of blanks and tabs as one blank, none at either end: the lexers
// gather a name so.
std::string reduce_blanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Line ends are trimmed too, because a macro's replacement text joins its lines with them.
std::string trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\n");
  return s.substr(b, e - b + 1);
}

// Serves one scan only: run moves the result out. The source is held by reference and must outlive
// the scanner.
class Scanner {
 public:
  explicit Scanner(const MergedSource& source) : source_(source) {}

  SourceScan run() {
    for (size_t li = 0; li < source_.lines.size(); ++li) scan_line(static_cast<int>(li));
    // The end of the source closes an open macro and the last section, as the next section would.
    // For an empty source last is -1, and the guards keep text from being called with it.
    int last = static_cast<int>(source_.lines.size()) - 1;
    close_macro(last, last < 0 ? 0 : static_cast<int>(text(last).size()));
    if (!out_.sections.empty()) out_.sections.back().last_line = std::max(last, 0);
    return std::move(out_);
  }

 private:
  enum class Mode { preamble, commentary, definition, code };

  const std::string& text(int li) const { return source_.lines[static_cast<size_t>(li)].text; }

  void scan_line(int li) {
    const std::string& t = text(li);
    int n = static_cast<int>(t.size());
    // The lexers see a blank at the end of every line.
    auto at = [&](int i) { return i < n ? t[static_cast<size_t>(i)] : ' '; };
    // A section name that went on over line ends took this line up to
    // resume_col_.
    if (li < resume_line_) return;
    int i = li == resume_line_ ? resume_col_ : 0;
    while (i < n) {
      char c = t[static_cast<size_t>(i)];
      if (c == '@') {
        i = control_code(li, i, at(i + 1));
        continue;
      }
      if (mode_ == Mode::preamble) {
        ++i;
        continue;
      }
      // Pascal text is what stands between bars, or a definition or code part outside braces. In
      // "{ see |x| }" the bars make x an identifier although the comment is still open.
      bool pascal = bar_ || (mode_ != Mode::commentary && comment_depth_ == 0);
      if (!pascal) {
        if (c == '|') bar_ = true;
        if (mode_ != Mode::commentary) {
          if (c == '{') ++comment_depth_;
          if (c == '}') --comment_depth_;
        }
        ++i;
        continue;
      }
      if (c == '|' && bar_) {
        bar_ = false;
        ++i;
      } else if (c == '{' && !bar_) {
        comment_depth_ = 1;
        ++i;
      } else if (c == '\'' || c == '"') {
        // A string ends at the next equal quote or, failing that, at the line end. A doubled quote
        // needs no special case: 'it''s' is read as two strings side by side, and nothing inside
        // them is taken as code.
        size_t k = t.find(c, static_cast<size_t>(i) + 1);
        i = k == std::string::npos ? n : static_cast<int>(k) + 1;
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
        // Letters belong to the number, so the e3 of 1.5e3 and the FF of $FF are not identifiers.
        // A point counts only before a digit: "1..n" stops after the 1 and leaves n to be found.
        ++i;
        while (i < n && (word_char(at(i)) ||
                         (at(i) == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1))))))
          ++i;
      } else if (letter(c)) {
        int j = i;
        while (j < n && word_char(at(j))) ++j;
        identifier(li, i, j);
        i = j;
      } else {
        ++i;
      }
    }
  }

  // The control code at t[i], d the character after the "@"; returns the
  // position after it.
  int control_code(int li, int i, char d) {
    const std::string& t = text(li);
    int n = static_cast<int>(t.size());
    // An "@" at the end of a line is followed by the assumed blank and so begins a section. The
    // position returned then lies one past the line's length, which simply ends the caller's loop.
    if (d == ' ' || d == '\t' || d == '*') {
      new_section(li, i, d == '*');
      return i + 2;
    }
    // In the preamble, and in a braced comment of Pascal text, only a
    // section's beginning counts (the lexers pass over the rest).
    if (mode_ == Mode::preamble || (comment_depth_ > 0 && !bar_)) return i + 2;
    switch (std::tolower(static_cast<unsigned char>(d))) {
      // Both codes begin a definition part and end the macro before them, but only "@d" makes the
      // next identifier a macro name.
      case 'd':
      case 'f':
        close_macro(li, i);
        mode_ = Mode::definition;
        comment_depth_ = 0;
        bar_ = false;
        macro_name_next_ = std::tolower(static_cast<unsigned char>(d)) == 'd';
        return i + 2;
      case 'p':
        close_macro(li, i);
        start_code(li, i + 2);
        return i + 2;
      case '<':
        return section_name(li, i);
      case '^':
      case '.':
      case ':':
      case 't':
      case '=': {
        // The text up to "@>" is passed over so that its words are not recorded as identifiers;
        // without a closing "@>" the rest of the line goes.
        size_t k = t.find("@>", static_cast<size_t>(i) + 2);
        return k == std::string::npos ? n : static_cast<int>(k) + 2;
      }
      default:
        // Both characters are consumed, so the second "@" of "@@" does not start a code of its
        // own.
        return i + 2;
    }
  }

  void new_section(int li, int i, bool starred) {
    close_macro(li, i);
    // A section that starts at column 0 leaves the line before as the last one of its predecessor;
    // one that starts later in the line shares that line.
    if (!out_.sections.empty()) out_.sections.back().last_line = i == 0 ? std::max(li - 1, 0) : li;
    Section s;
    s.number = static_cast<int>(out_.sections.size()) + 1;
    s.starred = starred;
    s.start = {li, i, i + 2};
    // Line -1 marks a section with no Pascal part yet; start_code tests for it and keeps the first
    // position it is given.
    s.code = {-1, 0, 0};
    s.last_line = li;
    if (starred) {
      const std::string& t = text(li);
      size_t from = static_cast<size_t>(i) + 2;
      // The title ends at the first period on the line: "@* Input files. Some text" gives "Input
      // files". Without a period the whole rest of the line is taken.
      size_t dot = t.find('.', from);
      s.title = trimmed(t.substr(std::min(from, t.size()),
                                 dot == std::string::npos ? std::string::npos : dot - from));
    }
    out_.sections.push_back(std::move(s));
    mode_ = Mode::commentary;
    bar_ = false;
    comment_depth_ = 0;
    macro_name_next_ = false;
  }

  void start_code(int li, int col) {
    mode_ = Mode::code;
    comment_depth_ = 0;
    bar_ = false;
    macro_name_next_ = false;
    if (!out_.sections.empty() && out_.sections.back().code.line < 0)
      out_.sections.back().code = {li, col, col};
  }

  // Reads a section name from t[i] on; it may go on over line ends (each
  // read as a blank). Returns the position after it on the line where it
  // ends; later lines the name took are passed over by the scan.
  int section_name(int li, int i) {
    std::string raw;
    int l = li;
    int from = i + 2;
    bool closed = false;
    int end = 0;
    for (;;) {
      const std::string& t = text(l);
      int n = static_cast<int>(t.size());
      end = n;
      bool stopped = false;
      // The name ends at "@>"; the lexers stop short of a control code
      // that begins a section, and so does this reading.
      for (int k = from; k < n; ++k) {
        if (t[static_cast<size_t>(k)] != '@') continue;
        char d = k + 1 < n ? t[static_cast<size_t>(k) + 1] : ' ';
        if (d == '>' || d == ' ' || d == '\t' || d == '*') {
          closed = d == '>';
          stopped = true;
          end = k;
          break;
        }
        // The character after "@" is skipped as well, so in "@@>" the second "@" cannot pair with
        // ">" and end the name.
        ++k;
      }
      raw.append(t, static_cast<size_t>(std::min(from, n)),
                 static_cast<size_t>(std::max(end - from, 0)));
      // The length test bounds the reading of a name that is never closed, which would otherwise
      // swallow the rest of the source.
      if (stopped || l + 1 >= static_cast<int>(source_.lines.size()) || raw.size() > max_name)
        break;
      raw.push_back(' ');
      ++l;
      from = 0;
    }
    const std::string& t = text(l);
    int n = static_cast<int>(t.size());
    // When a section-starting code stopped the name, the position stays on that "@", so the scan
    // meets it again and begins the section.
    int after = closed ? end + 2 : end;
    SectionNameUse u;
    u.written = reduce_blanks(raw);
    // The span lies on the first line only; a name that goes on is marked up to that line's end.
    u.span = {li, i, l == li ? after : static_cast<int>(text(li).size())};
    u.section = current_section();
    // Outside a Pascal part a section name begins the part it defines.
    u.definition = mode_ != Mode::code && u.section > 0;
    if (u.definition) {
      close_macro(li, i);
      int k = after;
      while (k < n && (t[static_cast<size_t>(k)] == ' ' || t[static_cast<size_t>(k)] == '\t')) ++k;
      // Accepts "=" as well as "+=" after the name, and the code starts behind it. Without an
      // equals sign the code starts right after the name.
      if (k < n && t[static_cast<size_t>(k)] == '+') ++k;
      if (k < n && t[static_cast<size_t>(k)] == '=') after = k + 1;
      Section& s = out_.sections.back();
      if (s.defines.empty()) s.defines = u.written;
      start_code(l, after);
    }
    out_.names.push_back(std::move(u));
    if (l > li) {
      resume_line_ = l;
      resume_col_ = after;
      return static_cast<int>(text(li).size());
    }
    return after;
  }

  void identifier(int li, int i, int j) {
    const std::string& t = text(li);
    std::string name = t.substr(static_cast<size_t>(i), static_cast<size_t>(j - i));
    out_.identifiers.push_back({name, {li, i, j}, current_section()});
    // Only the first identifier after "@d" gets past this test; the flag is cleared at once, so
    // those in the replacement text are just recorded.
    if (!macro_name_next_ || mode_ != Mode::definition) return;
    macro_name_next_ = false;
    MacroDefinition m;
    m.name = name;
    m.span = {li, i, j};
    m.section = current_section();
    int n = static_cast<int>(t.size());
    int k = j;
    while (k < n && (t[static_cast<size_t>(k)] == ' ' || t[static_cast<size_t>(k)] == '\t')) ++k;
    if (k < n && (t[static_cast<size_t>(k)] == '(' || t[static_cast<size_t>(k)] == '[')) {
      // A parameter: "(#)" or "[#]" stands before the equals signs.
      int p = k;
      while (k < n && t[static_cast<size_t>(k)] != '=') ++k;
      m.parameter = trimmed(t.substr(static_cast<size_t>(p), static_cast<size_t>(k - p)));
    }
    if (k < n && t[static_cast<size_t>(k)] == '=') {
      // One equals sign means numeric, two mean text. "max = 10" is numeric with its replacement
      // from k + 1; "incr(#) == #+1" has the parameter "(#)" and its replacement from k + 2.
      m.numeric = k + 1 >= n || t[static_cast<size_t>(k) + 1] != '=';
      // The index is taken before the push_back below and so names the new entry; it stays valid
      // when the vector grows. A macro without an equals sign is recorded but not opened.
      open_macro_ = static_cast<int>(out_.macros.size());
      from_ = {li, m.numeric ? k + 1 : k + 2, 0};
    }
    out_.macros.push_back(std::move(m));
  }

  // The replacement text of the open macro ends before column col of line li.
  void close_macro(int li, int col) {
    // With no macro open this does nothing, so any boundary may call it.
    if (open_macro_ < 0) return;
    std::string r;
    // The limit is tested before each line, so the text can pass it by the rest of one line but is
    // not cut inside a line.
    for (int l = from_.line; l <= li && r.size() < max_replacement; ++l) {
      const std::string& t = text(l);
      size_t b = l == from_.line ? std::min(static_cast<size_t>(from_.begin), t.size()) : 0;
      size_t e = l == li ? std::min(static_cast<size_t>(std::max(col, 0)), t.size()) : t.size();
      if (l > from_.line) r.push_back('\n');
      if (e > b) r.append(t, b, e - b);
    }
    out_.macros[static_cast<size_t>(open_macro_)].replacement = trimmed(r);
    open_macro_ = -1;
  }

  // Sections are numbered from 1, so 0 means that none has begun.
  int current_section() const { return static_cast<int>(out_.sections.size()); }

  static constexpr size_t max_replacement = 4000;
  // The lexers keep 400 characters of a name; past that it is not one.
  static constexpr size_t max_name = 400;
  int resume_line_ = -1;
  int resume_col_ = 0;
  const MergedSource& source_;
  SourceScan out_;
  Mode mode_ = Mode::preamble;
  int comment_depth_ = 0;
  bool bar_ = false;
  bool macro_name_next_ = false;
  int open_macro_ = -1;
  Span from_;
};
}  // namespace

SourceScan scan_source(const MergedSource& source) {
  return Scanner(source).run();
}

bool is_abbreviation(const std::string& written) {
  // The three dots alone are not an abbreviation, since at least one character must stand before
  // them.
  return written.size() > 3 && written.compare(written.size() - 3, 3, "...") == 0;
}

// The result has at least one entry: an abbreviation that nothing matches stands for itself.
// "Get..." gives both "Get a line" and "Get a file" if both are written out, in source order and
// without repeats; other abbreviations are not candidates.
std::vector<std::string> full_names(const SourceScan& scan, const std::string& written) {
  if (!is_abbreviation(written)) return {written};
  std::string prefix = written.substr(0, written.size() - 3);
  std::vector<std::string> found;
  for (const SectionNameUse& u : scan.names) {
    if (is_abbreviation(u.written) || u.written.compare(0, prefix.size(), prefix) != 0) continue;
    if (u.written.size() < prefix.size()) continue;
    if (std::find(found.begin(), found.end(), u.written) == found.end()) found.push_back(u.written);
  }
  if (found.empty()) found.push_back(written);
  return found;
}

}  // namespace lit::litls
