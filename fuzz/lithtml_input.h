#pragma once
// How lithtml's fuzz target reads its input: the bytes are the Qel
// document, read from the in-memory file set; the page is written there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "lithtml/lithtml.h"
#include "platform/files.h"

namespace lit {

struct LithtmlFuzzRun {
  int exit_code = 0;
  std::string page;
  bool page_written = false;
};

inline LithtmlFuzzRun run_lithtml_on_fuzz_input(const uint8_t* data, size_t size) {
  LithtmlFuzzRun result;
  MemoryFileSystem files;
  files.files["d.QEL"] = std::string(reinterpret_cast<const char*>(data), size);
  // The messages are not looked at: they go nowhere.
  static std::FILE* nowhere = std::fopen("/dev/null", "w");
  result.exit_code = lithtml::run_lithtml({"d.QEL", "-o", "d.html"}, files, nowhere, nowhere);
  auto page = files.files.find("d.html");
  if (page != files.files.end()) {
    result.page = page->second;
    result.page_written = true;
  }
  return result;
}

// The most a page may be for a document of that size: each byte of the
// document makes at most some tens of bytes of markup, macros add at most
// four times the document and 4 KB, and the head of the page holds the
// style sheet and the contents.
inline size_t largest_page(size_t document_size) {
  return 100 * document_size + (64 << 10);
}

// Whether the bytes are well-formed UTF-8 (no surrogates, nothing above
// U+10FFFF, no overlong forms).
inline bool is_utf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80                 ? 1
               : c >= 0xC2 && c <= 0xDF ? 2
               : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4
                                        : 0;
    if (n == 0 || i + n > s.size()) return false;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
    for (size_t k = 1; k < n; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
    }
    i += n;
  }
  return true;
}

}  // namespace lit
