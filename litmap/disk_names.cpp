/*
 * A name that exists as given is returned as it is; otherwise its directory is searched for an
 * entry that differs only in letter case.
 */
#include "litmap/disk_names.h"

#include <strings.h>

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace lit {

std::string name_on_disk(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path path(host_path(name));
  if (fs::exists(path, ec)) return name;
  fs::path dir = path.parent_path();
  std::string base = path.filename().string();
  std::string found;
  int matches = 0;
  for (const auto& e : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    std::string other = e.path().filename().string();
    if (strcasecmp(other.c_str(), base.c_str()) == 0) {
      found = other;
      ++matches;
    }
  }
  // Two candidates, such as a.lit beside A.LIT, decide nothing, and a directory that can't be
  // opened gives none.
  if (matches != 1) return name;
  // Only the last part changes; the directory stays as the user wrote it.
  size_t cut = name.find_last_of("\\/");
  return (cut == std::string::npos ? std::string() : name.substr(0, cut + 1)) + found;
}

}  // namespace lit
