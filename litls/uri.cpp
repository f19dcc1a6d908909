/*
 * Converts between file URIs and host paths, and between byte and UTF-16 columns of a line. Both
 * column functions step through the line by the same sequence lengths, so they agree on where a
 * character ends, and a malformed byte moves both by one. Nothing here reports an error: a URI
 * that is not a local file gives an empty path.
 */
#include "litls/uri.h"

namespace lit::litls {

namespace {
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence at s[i], 1 for a byte that begins none,
// and the UTF-16 units it stands for.
int sequence(std::string_view s, size_t i, int& units) {
  auto b = static_cast<unsigned char>(s[i]);
  // Lead bytes C0 and C1 could only begin overlong forms, so they count as malformed, like stray
  // continuation bytes.
  int n = b < 0x80 ? 1 : b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (n == 0 || (n > 1 && b >= 0xF5)) n = 0;
  for (int k = 1; k < n; ++k)
    if (i + static_cast<size_t>(k) >= s.size() ||
        (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
      n = 0;
  if (n == 0) {
    units = 1;
    return 1;
  }
  units = n == 4 ? 2 : 1;
  return n;
}
}  // namespace

std::string uri_to_path(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (uri.substr(0, scheme.size()) != scheme) return {};
  std::string_view rest = uri.substr(scheme.size());
  // file://host/path: only the local host is ours.
  size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  std::string_view host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  rest = rest.substr(slash);
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A "%" without two hex digits after it stays as written; %20 becomes 2 * 16 + 0 = 32, a
    // blank.
    if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) >= 0 && hex(rest[i + 2]) >= 0) {
      path.push_back(static_cast<char>(hex(rest[i + 1]) * 16 + hex(rest[i + 2])));
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      break;
    } else {
      path.push_back(rest[i]);
    }
  }
  return path;
}

std::string path_to_uri(std::string_view path) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (char c : path) {
    // Where char is signed, 0xC3 would be negative without the cast and index outside digits.
    auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
        std::string_view("/-._~").find(c) != std::string_view::npos) {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(digits[b >> 4]);
      uri.push_back(digits[b & 15]);
    }
  }
  return uri;
}

int utf16_column(std::string_view line, int b) {
  if (b <= 0) return 0;
  int units = 0;
  size_t i = 0;
  // A b inside a character counts that whole character: for "é", b = 1 gives 1, as b = 2 does.
  while (i < line.size() && i < static_cast<size_t>(b)) {
    int u;
    i += static_cast<size_t>(sequence(line, i, u));
    units += u;
  }
  if (static_cast<size_t>(b) > line.size()) units += b - static_cast<int>(line.size());
  return units;
}

int byte_column(std::string_view line, int u) {
  if (u <= 0) return 0;
  int units = 0;
  size_t i = 0;
  // A u between the halves of a surrogate pair lands after the character: u = 1 on a four-byte one
  // gives 4.
  while (i < line.size() && units < u) {
    int w;
    i += static_cast<size_t>(sequence(line, i, w));
    units += w;
  }
  return static_cast<int>(i) + (units < u ? u - units : 0);
}

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash; the general case would give "/p" an empty directory.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string file_part(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lit::litls
