/*
 * Lays the editor's open texts over another file system. Every name goes through resolve first;
 * document_path then looks for an open document under that path, and below_ is asked only when it
 * gives none. open_read and real_path keep the same order, so the path reported belongs to the
 * text read. Created texts go into written, which reads do not consult.
 */
#include "litls/overlay_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lit::litls {

namespace {
bool same_ignoring_case(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

// "." and ".." are taken out as written (an include line "@i ..\lib\x"
// names the file the editor has open as /w/lib/x), not through the disk.
std::string OverlayFiles::resolve(const std::string& name) const {
  std::string path = host_path(name);
  if (path.empty()) return path;
  // A base of "/" gets no second slash, so "p.lit" becomes "/p.lit"; an empty base or "." leaves
  // the name relative.
  if (path[0] != '/' && !base_dir_.empty() && base_dir_ != ".")
    path = base_dir_.back() == '/' ? base_dir_ + path : base_dir_ + "/" + path;
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  return normal.empty() ? path : normal;
}

const std::string* OverlayFiles::document_path(const std::string& path) const {
  if (auto it = documents_.find(path); it != documents_.end()) return &it->first;
  // As on disk: a name that differs only in letter case finds the one
  // document that matches it.
  const std::string* found = nullptr;
  for (const auto& [doc, text] : documents_) {
    if (!same_ignoring_case(doc, path)) continue;
    // A second match makes the name ambiguous, and open_read then goes to the file below.
    if (found) return nullptr;
    found = &doc;
  }
  return found;
}

std::unique_ptr<InputFile> OverlayFiles::open_read(const std::string& name) {
  std::string path = resolve(name);
  if (const std::string* doc = document_path(path))
    return std::make_unique<StringInput>(documents_.at(*doc));
  return below_.open_read(path);
}

std::unique_ptr<OutputFile> OverlayFiles::create(const std::string& name) {
  // std::map keeps its entries in place, so text stays valid while further files are created.
  std::string& text = written[resolve(name)];
  text.clear();
  return std::make_unique<StringOutput>(text);
}

std::string OverlayFiles::real_path(const std::string& name) const {
  std::string path = resolve(name);
  if (const std::string* doc = document_path(path)) return *doc;
  std::string found = found_host_path(path);
  return found.empty() ? path : found;
}

bool OverlayFiles::read_text(const std::string& name, std::string& text) {
  text.clear();
  std::unique_ptr<InputFile> in;
  try {
    in = open_read(name);
  } catch (const IoFailure&) {
    return false;
  }
  if (!in) return false;
  uint8_t buf[65536];
  try {
    for (size_t n; (n = in->read(buf, sizeof buf)) > 0;)
      text.append(reinterpret_cast<const char*>(buf), n);
  } catch (const IoFailure&) {
    // text may still hold the part read before the failure.
    return false;
  }
  return true;
}

}  // namespace lit::litls
