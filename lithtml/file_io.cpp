/*
 * Finds and reads the document, and writes a page in one of two ways: write_page takes all pieces
 * at once, while begin_page hands out a stream that the caller fills and passes to end_page with
 * the number of bytes written. Failures come back as false, a null stream or an empty name.
 */
#include "lithtml/file_io.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace lithtml {
namespace {

bool read_file(const std::string& name, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return false;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return false;
  text.clear();
  auto size = std::filesystem::file_size(name, ec);
  // The size only saves reallocations; the loop below reads to the end of the file whatever it
  // says.
  if (!ec) text.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  // fread returns 0 both at the end and on an error, so ferror has to tell them apart.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

char fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_folded(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string resolve_document(const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) return name;
  std::filesystem::path path(name);
  std::filesystem::path dir = path.parent_path();
  std::string wanted = path.filename().string();
  std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec);
  std::string found;
  int matches = 0;
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (equal_folded(candidate, wanted) && std::filesystem::is_regular_file(it->path(), ec)) {
      ++matches;
      found = it->path().string();
    }
  }
  // If a.QEL is asked for and the folder holds both A.QEL and a.qel, the choice is ambiguous and
  // no file is returned.
  return matches == 1 ? found : std::string();
}

bool read_document(const std::string& name, std::string& text) {
  std::string path = resolve_document(name);
  if (path.empty() || !read_file(path, text)) return false;
  std::size_t eof = text.find('\x1A');
  if (eof != std::string::npos) text.resize(eof);
  return true;
}

bool write_page(const std::string& name, std::FILE* out,
                const std::vector<std::string_view>& pieces) {
  // out belongs to the caller: it is flushed below but not closed.
  std::FILE* f = name.empty() ? out : std::fopen(name.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = true;
  for (std::string_view piece : pieces) {
    if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), f) != piece.size()) {
      ok = false;
    }
  }
  if (std::fflush(f) != 0) ok = false;
  if (!name.empty() && std::fclose(f) != 0) ok = false;
  return ok;
}

std::FILE* begin_page(const std::string& name) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(name, ec)) {
    if (std::FILE* f = std::fopen(name.c_str(), "r+b")) return f;
  }
  return std::fopen(name.c_str(), "wb");
}

bool end_page(std::FILE* file, const std::string& name, std::uintmax_t length) {
  // Closing first puts the buffered bytes into the file, so its size is final when compared. An
  // old page of 900 bytes written over with 600 still measures 900 and is cut to 600.
  bool ok = std::fclose(file) == 0;
  std::error_code ec;
  if (ok && std::filesystem::file_size(name, ec) != length) {
    std::filesystem::resize_file(name, length, ec);
    ok = !ec;
  }
  return ok;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent reports an error for missing files, hence the tests before it; a page not yet made
  // matches nothing.
  return std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec) &&
         std::filesystem::equivalent(a, b, ec);
}

}  // namespace lithtml
