/*
 * Derives file names from command-line arguments and from other names by text search alone.
 */
#include "common/file_names.h"

namespace lit {

std::string file_argument(const Arguments& args, int n) {
  std::string s = args.text(n);
  size_t mark = s.find('-');
  if (mark == std::string::npos) mark = s.find('/');
  if (mark != std::string::npos) s.resize(mark);
  return s;
}

std::string change_extension(const std::string& name, const std::string& extension) {
  // Positions count from 1; 0 means the character does not occur.
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('\\');
  size_t dot_pos = dot == std::string::npos ? 0 : dot + 1;
  size_t slash_pos = slash == std::string::npos ? 0 : slash + 1;
  // In "a.b\prog" dot_pos is 2 and slash_pos is 4: the dot belongs to the directory, so the
  // extension is appended.
  if (dot_pos > slash_pos) return name.substr(0, dot_pos) + extension;
  return name + "." + extension;
}

}  // namespace lit
