/*
 * Hands out a document's text in blocks, from memory or from an open file, and ends it at the
 * first byte 26.
 */
#include "lithtml/input_source.h"

#include <cstring>

namespace lithtml {
namespace {

constexpr char kEndOfFile = 26;

}  // namespace

StringSource::StringSource(std::string_view text) : text_(text) {
  std::size_t eof = text_.find(kEndOfFile);
  if (eof != std::string_view::npos) text_ = text_.substr(0, eof);
}

std::size_t StringSource::read(char* buf, std::size_t n) {
  std::size_t k = text_.size() < n ? text_.size() : n;
  if (k > 0) std::memcpy(buf, text_.data(), k);
  text_.remove_prefix(k);
  return k;
}

std::size_t FileSource::read(char* buf, std::size_t n) {
  if (ended_ || n == 0) return 0;
  std::size_t k = std::fread(buf, 1, n, file_);
  // A short count means the end or a failure; either way ended_ stays set, so that a later call
  // does not read on.
  if (k < n) {
    ended_ = true;
    if (std::ferror(file_)) error_ = true;
  }
  if (const void* eof = std::memchr(buf, kEndOfFile, k)) {
    k = static_cast<const char*>(eof) - buf;
    ended_ = true;
  }
  return k;
}

}  // namespace lithtml
