#include "litls/analysis.h"

#include <algorithm>
#include <cctype>

#include "litls/program_run.h"
#include "litls/section_resolver.h"
#include "litls/uri.h"

namespace lit::litls {

namespace {
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> split_file_lines(const std::string& text) {
  // Lines end as the programs end them: CR, CR LF or LF; byte 26 ends the
  // file.
  std::vector<std::string> lines;
  std::string cur;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == 26) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}
}  // namespace

std::vector<std::string> program_arguments(const std::string& master, const Settings& settings,
                                           bool& default_change_missing, FileSystem& files) {
  // Without a change file named, both programs look for one beside the
  // master and note its absence on the console: that note is no fault.
  default_change_missing = settings.change_file.empty();
  std::string name = file_part(master);
  std::vector<std::string> args;
  // "prog" is how the programs are started on prog.lit: the change file
  // prog.chg is then taken too, as both programs take it by default.
  std::string stem = name;
  bool lit = name.size() > 4 && lower(name.substr(name.size() - 4)) == ".lit";
  if (lit) stem = name.substr(0, name.size() - 4);
  bool stem_is_file = static_cast<bool>(files.open_read(stem));
  args.push_back(lit && !stem_is_file ? stem : name);
  if (!settings.change_file.empty()) {
    args.push_back(settings.change_file);
  } else if (args[0] == name) {
    // Named in full, the master would be taken for its own change file.
    std::string chg = stem + ".chg";
    if (files.open_read(chg))
      args.push_back(chg);
    else
      args.push_back(stem + ".CHG");
  }
  if (settings.eight_bit) args.push_back("--8bit");
  return args;
}

Analysis::Analysis(const DocumentTexts& documents, FileSystem& disk, const std::string& master,
                   const Settings& settings)
    : master_(master), base_dir_(directory_of(master)) {
  OverlayFiles files(documents, disk, base_dir_);
  bool drop_missing_change = false;
  Arguments args(program_arguments(master, settings, drop_missing_change, files));
  source_ = read_merged(files, args);
  if (source_.files.empty()) source_.files.push_back(master);
  read_file_lines(files);
  keep_bytes_as_written();
  scan_ = scan_source(source_);
  resolved_ = resolve_section_names(scan_);
  for (size_t i = 0; i < source_.lines.size(); ++i) {
    const MergedLine& m = source_.lines[i];
    merged_at_[{m.file, m.line}].push_back(static_cast<int>(i));
  }

  std::vector<std::string> numeric_names;
  for (const MacroDefinition& m : scan_.macros)
    if (m.numeric) numeric_names.push_back(m.name);
  EmittorRun emittor = run_emittor(files, args, numeric_names);
  numeric_ = std::move(emittor.numeric_values);
  PrintorRun printor = run_printor(files, args);
  index_ = read_index(printor.qel);
  add_messages(emittor.messages, "emittor", drop_missing_change);
  add_messages(printor.messages, "printor", drop_missing_change);
  add_failure(emittor.exit_code, "emittor");
  add_failure(printor.exit_code, "printor");
}

// Exit codes 0 to 3 are the ends the programs report themselves; any
// other is an internal failure, most often a file that failed as it was
// read, which the console may not show.
void Analysis::add_failure(int exit_code, const char* program) {
  if (exit_code >= 0 && exit_code <= 3) return;
  diagnostics_.push_back({start_of(0),
                          std::string(program) + " stopped with exit code " +
                              std::to_string(exit_code) +
                              " (an internal failure: a file could not be read, or no memory)",
                          false, program});
}

void Analysis::read_file_lines(OverlayFiles& files) {
  for (const std::string& path : source_.files) {
    std::string text;
    if (files.read_text(path, text)) lines_[path] = split_file_lines(text);
  }
}

// The reader shows the bytes 128 to 255 as blanks (without the eight-bit
// option); names are offered and compared as the file spells them, so the
// merged lines take their bytes from the files, column for column.
void Analysis::keep_bytes_as_written() {
  for (MergedLine& m : source_.lines) {
    if (m.file < 0) continue;
    const auto& lines = file_lines(source_.files[static_cast<size_t>(m.file)]);
    if (m.line < 0 || static_cast<size_t>(m.line) >= lines.size()) continue;
    const std::string& raw = lines[static_cast<size_t>(m.line)];
    for (size_t i = 0; i < m.text.size() && i < raw.size(); ++i)
      if (static_cast<unsigned char>(raw[i]) >= 128) m.text[i] = raw[i];
  }
}

bool Analysis::reads(const std::string& path) const {
  return std::find(source_.files.begin(), source_.files.end(), path) != source_.files.end();
}

const std::vector<std::string>& Analysis::file_lines(const std::string& path) const {
  static const std::vector<std::string> none;
  auto it = lines_.find(path);
  return it == lines_.end() ? none : it->second;
}

FilePlace Analysis::place(const Span& span) const {
  if (span.line < 0 || static_cast<size_t>(span.line) >= source_.lines.size()) return start_of(0);
  const MergedLine& m = source_.lines[static_cast<size_t>(span.line)];
  if (m.file < 0) return start_of(0);
  return {source_.files[static_cast<size_t>(m.file)], m.line, span.begin, span.end};
}

std::vector<int> Analysis::merged_lines(const std::string& path, int l) const {
  auto f = std::find(source_.files.begin(), source_.files.end(), path);
  if (f == source_.files.end()) return {};
  auto it = merged_at_.find({static_cast<int>(f - source_.files.begin()), l});
  return it == merged_at_.end() ? std::vector<int>{} : it->second;
}

const std::vector<std::string>& Analysis::names_for(const std::string& written) const {
  if (auto r = resolved_.find(written); r != resolved_.end()) return r->second;
  auto it = names_cache_.find(written);
  if (it == names_cache_.end())
    it = names_cache_.emplace(written, full_names(scan_, written)).first;
  return it->second;
}

FilePlace Analysis::start_of(int file) const {
  if (file < 0 || static_cast<size_t>(file) >= source_.files.size()) file = 0;
  return {source_.files[static_cast<size_t>(file)], 0, 0, 0};
}

FilePlace Analysis::place_of_name(const std::string& name, bool definition) const {
  for (const SectionNameUse& u : scan_.names) {
    if (u.definition != definition) continue;
    const auto& names = names_for(u.written);
    if (std::find(names.begin(), names.end(), name) != names.end()) return place(u.span);
  }
  return start_of(0);
}

FilePlace Analysis::place_of_include(const std::string& name) const {
  for (const std::string& path : source_.files) {
    const auto& lines = file_lines(path);
    for (size_t l = 0; l < lines.size(); ++l) {
      const std::string& t = lines[l];
      if (t.size() < 3 || t[0] != '@' || (t[1] != 'i' && t[1] != 'I') || t[2] != ' ') continue;
      if (t.compare(3, name.size(), name) == 0 &&
          (t.size() == 3 + name.size() || t[3 + name.size()] == ' '))
        return {path, static_cast<int>(l), 0, static_cast<int>(t.size())};
    }
  }
  return start_of(0);
}

FilePlace Analysis::place_of(const ConsoleMessage& m) const {
  using Where = ConsoleMessage::Where;
  switch (m.where) {
    case Where::source_line: {
      MergedSource::Place p = source_.place(m.stream, m.count);
      if (p.file < 0) return start_of(0);
      FilePlace f = start_of(p.file);
      f.line = p.line;
      f.begin = std::max(m.column, 0);
      f.end = f.begin + 1;
      const auto& lines = file_lines(f.path);
      if (static_cast<size_t>(p.line) < lines.size()) {
        int len = static_cast<int>(lines[static_cast<size_t>(p.line)].size());
        f.begin = std::min(f.begin, len);
        f.end = std::min(f.end, len);
        // At the end of a line the character before the scan is marked.
        if (f.begin == f.end && f.begin > 0) --f.begin;
      } else {
        f.begin = f.end = 0;
      }
      return f;
    }
    case Where::include_line:
      return place_of_include(m.detail);
    case Where::start_up: {
      // The change files are being primed: the message is about one.
      MergedSource::Place p = source_.place(1, 1);
      return start_of(m.text.find("Change file") != std::string::npos ? p.file : 0);
    }
    case Where::nowhere:
      if (!m.detail.empty()) return place_of_name(m.detail, m.text.rfind("! Never used", 0) == 0);
      return start_of(0);
    case Where::output_line:
      if (!m.detail.empty()) return place_of_name(m.detail, false);
      break;
  }
  return start_of(0);
}

void Analysis::add_messages(const std::vector<ConsoleMessage>& messages, const char* program,
                            bool drop_missing_change) {
  for (const ConsoleMessage& m : messages) {
    if (drop_missing_change && m.text.rfind("CHG file ", 0) == 0) continue;
    FileDiagnostic d{place_of(m), m.text, m.warning, program};
    // Both programs read the source alike and report its faults alike.
    bool same = false;
    for (FileDiagnostic& e : diagnostics_) {
      if (e.message == d.message && e.place.path == d.place.path && e.place.line == d.place.line &&
          e.place.begin == d.place.begin && e.source != d.source) {
        if (e.source.find(program) == std::string::npos) e.source += std::string(", ") + program;
        same = true;
        break;
      }
    }
    if (!same) diagnostics_.push_back(std::move(d));
  }
}

}  // namespace lit::litls
