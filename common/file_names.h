#pragma once
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/files.h"

namespace lit {

// Argument n cut before its first "-", or, when it has none, before its
// first "/": the option marks.
std::string file_argument(const Arguments& args, int n);

// The name with its extension replaced. The extension is sought in the last
// path component only: both the backslash and "/" separate directories.
std::string change_extension(const std::string& name, const std::string& extension);

// Whether the name opens as a text file as it stands, or with "." and the
// default extension (LIT or CHG, in any letter case) added.
bool names_existing_file(FileSystem& files, const std::string& name, const std::string& extension);

// The file names the command line gives. An argument that names an existing
// file is a file name as a whole, whatever "-" or "/" it holds, and holds no
// option; any other argument is cut before its option mark. The first
// argument names the master (default extension LIT), the others change
// files (CHG).
class FileArguments {
 public:
  FileArguments(const Arguments& args, FileSystem& files);
  // The file name argument n gives; empty when there are fewer arguments.
  std::string file_argument(int n) const;
  // Whether argument n is a file name as a whole, so no option is sought in
  // it.
  bool names_file(int n) const;
  const Arguments& arguments() const { return args_; }

 private:
  Arguments args_;
  std::vector<bool> whole_;
};

}  // namespace lit
