// The light reading numbers the sections as PRINTOR numbers them: for every
// example and every PRINTOR case whose run ends normally, the sections of
// the Qel document ("\M12." and, starred, "\N12." at a line's start, "\*"
// after a changed section's number) are the
// sections the scan finds, starred where it finds them starred.
#include <gtest/gtest.h>

#include <filesystem>

#include "litls/analysis.h"
#include "litls/merged_source.h"
#include "litls/program_run.h"
#include "litls/source_scan.h"

namespace lit::litls {
namespace {

namespace fs = std::filesystem;

std::vector<std::pair<int, bool>> qel_sections(const std::string& qel) {
  std::vector<std::pair<int, bool>> out;
  size_t pos = 0;
  while (pos < qel.size()) {
    size_t end = qel.find('\n', pos);
    if (end == std::string::npos) end = qel.size();
    std::string_view l(qel.data() + pos, end - pos);
    if (l.size() > 3 && l[0] == '\\' && (l[1] == 'M' || l[1] == 'N') && l[2] >= '0' &&
        l[2] <= '9') {
      size_t i = 2;
      int n = 0;
      while (i < l.size() && l[i] >= '0' && l[i] <= '9') n = n * 10 + (l[i++] - '0');
      if (l.substr(i, 2) == "\\*") i += 2;  // a changed section
      if (i < l.size() && l[i] == '.') out.emplace_back(n, l[1] == 'N');
    }
    pos = end + 1;
  }
  return out;
}

std::vector<fs::path> masters() {
  std::vector<fs::path> found;
  for (const char* dir : {LITPAS_EXAMPLES_DIR, LITPAS_CASES_DIR "/printor"})
    for (const auto& folder : fs::directory_iterator(dir))
      if (folder.is_directory())
        for (const auto& f : fs::directory_iterator(folder.path()))
          if (f.path().extension() == ".lit" || f.path().extension() == ".LIT")
            found.push_back(f.path());
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SectionNumbers, AreThoseOfPrintor) {
  DiskFileSystem disk;
  DocumentTexts none;
  int compared = 0;
  for (const fs::path& path : masters()) {
    std::string master = fs::absolute(path).string();
    OverlayFiles files(none, disk, path.parent_path().string());
    bool drop = false;
    Arguments args(program_arguments(master, Settings{}, drop, files));
    PrintorRun run = run_printor(files, args);
    if (run.exit_code != 0 && run.exit_code != 1) continue;
    std::vector<std::pair<int, bool>> expected = qel_sections(run.qel);
    SourceScan scan = scan_source(read_merged(files, args));
    std::vector<std::pair<int, bool>> got;
    for (const Section& s : scan.sections) got.emplace_back(s.number, s.starred);
    EXPECT_EQ(got, expected) << master;
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace lit::litls
