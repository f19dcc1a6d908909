#pragma once
#include <string>

#include "platform/arguments.h"

namespace lit {

// Argument n cut before its first "-", or, when it has none, before its
// first "/": the option marks.
std::string file_argument(const Arguments& args, int n);

// The name with its extension replaced; only the backslash separates
// directories.
std::string change_extension(const std::string& name, const std::string& extension);

}  // namespace lit
