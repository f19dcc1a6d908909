#include "common/file_names.h"

#include <cctype>

namespace lit {

std::string file_argument(const Arguments& args, int n) {
  std::string s = args.text(n);
  size_t mark = s.find('-');
  if (mark == std::string::npos) mark = s.find('/');
  if (mark != std::string::npos) s.resize(mark);
  return s;
}

std::string change_extension(const std::string& name, const std::string& extension) {
  // Positions count from 1; 0 means the character does not occur. A "."
  // in a directory's name is no extension: "../work/prog" keeps its path.
  size_t dot = name.rfind('.');
  size_t slash = name.find_last_of("\\/");
  size_t dot_pos = dot == std::string::npos ? 0 : dot + 1;
  size_t slash_pos = slash == std::string::npos ? 0 : slash + 1;
  if (dot_pos > slash_pos) return name.substr(0, dot_pos) + extension;
  return name + "." + extension;
}

bool names_existing_file(FileSystem& files, const std::string& name, const std::string& extension) {
  if (name.empty()) return false;
  std::string lower = extension;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The extension is added, never put in place of one: prog.lit-d is not
  // taken for prog.lit. The file layer finds the one name that differs in
  // letter case only, so these also find prog.Lit.
  for (const std::string& candidate : {name, name + "." + lower, name + "." + extension})
    if (files.open_read(candidate)) return true;
  return false;
}

FileArguments::FileArguments(const Arguments& args, FileSystem& files) : args_(args) {
  whole_.resize(static_cast<size_t>(args.count()) + 1, false);
  for (int n = 1; n <= args.count(); ++n)
    whole_[static_cast<size_t>(n)] =
        names_existing_file(files, args.text(n), n == 1 ? "LIT" : "CHG");
}

std::string FileArguments::file_argument(int n) const {
  if (names_file(n)) return args_.text(n);
  return lit::file_argument(args_, n);
}

bool FileArguments::names_file(int n) const {
  return n >= 1 && n <= args_.count() && whole_[static_cast<size_t>(n)];
}

}  // namespace lit
