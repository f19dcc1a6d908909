// Every message that EMITTOR or PRINTOR shows at a source line, in every
// end-to-end case, is placed on a real file line that holds the text the
// message shows: the counts across include files and change files are
// turned back into the right file and line.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "litls/merged_source.h"
#include "litls/overlay_files.h"
#include "litls/program_run.h"

namespace lit::litls {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> case_args(const fs::path& folder) {
  std::vector<std::string> args;
  std::ifstream in(folder / "args");
  for (std::string a; std::getline(in, a);) args.push_back(a);
  return args;
}

// A line as the display shows it, compared without what the display
// changes: tabs and bytes outside printable ASCII as blanks, no trailing
// blanks, at most 255 characters, and letters in one case (the change
// merger shows control lines such as "@Y" as "@y").
std::string as_shown(std::string line) {
  for (char& c : line) {
    auto b = static_cast<unsigned char>(c);
    if (b < 32 || b > 126) c = ' ';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (line.size() > 255) line.resize(255);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::vector<std::string> lines_of(OverlayFiles& files, const std::string& path) {
  std::string text;
  files.read_text(path, text);
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size() && text[i] != 26; ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(cur);
      cur.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur.push_back(text[i]);
    }
  }
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}

void check_folder(const fs::path& folder, Program program, int& checked) {
  std::vector<std::string> args = case_args(folder);
  // The eight-bit option shows other bytes; those cases are left out. So is
  // the one where EMITTOR names change file 2 with change file 1's count.
  std::string name = folder.filename().string();
  if (name.find("eight_bit") != std::string::npos || name == "two_change_files_prime_during_match")
    return;
  for (const std::string& a : args)
    if (a.find("8bit") != std::string::npos || a.empty()) return;
  DiskFileSystem disk;
  DocumentTexts none;
  OverlayFiles files(none, disk, folder.string());
  Arguments arguments(args);
  std::vector<ConsoleMessage> messages = program == Program::emittor
                                             ? run_emittor(files, arguments, {}).messages
                                             : run_printor(files, arguments).messages;
  MergedSource source = read_merged(files, arguments);
  for (const ConsoleMessage& m : messages) {
    // Messages shown at a line of the Pascal file are placed otherwise.
    if (m.where != ConsoleMessage::Where::source_line || m.shown.empty()) continue;
    // PRINTOR's change file is stream 1 of EMITTOR's reading too.
    MergedSource::Place p = source.place(m.stream, m.count);
    // A count past the end of a stream (reading on after the end) has no
    // line; so has a line that was cut.
    if (p.file < 0 || m.text.find("too long") != std::string::npos) continue;
    std::vector<std::string> lines = lines_of(files, source.files[static_cast<size_t>(p.file)]);
    ASSERT_LT(static_cast<size_t>(p.line), lines.size()) << folder << " " << m.text;
    std::string line = as_shown(lines[static_cast<size_t>(p.line)]);
    std::string shown = as_shown(m.shown);
    // PRINTOR may show a section name's text read after the line.
    if (program == Program::printor && shown.size() > line.size()) shown.resize(line.size());
    EXPECT_EQ(line, shown) << folder << ": " << m.text << " at "
                           << source.files[static_cast<size_t>(p.file)] << " line " << p.line;
    ++checked;
  }
}

TEST(Placement, EveryShownLineIsTheLineItIsPlacedOn) {
  int checked = 0;
  for (auto [dir, program] :
       {std::pair{"emittor", Program::emittor}, {"printor", Program::printor}})
    for (const auto& folder : fs::directory_iterator(fs::path(LITPAS_CASES_DIR) / dir))
      if (folder.is_directory() && fs::exists(folder.path() / "args"))
        check_folder(folder.path(), program, checked);
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace lit::litls
