#pragma once
// The long options both programs take. Each is an argument of its own and
// may stand anywhere; it is taken out of the arguments before the file
// names and the option letters are read, so that it changes nothing else
// about the command line. An argument that names an existing file stays a
// file name, as any argument does.
#include <functional>
#include <string>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"

namespace lit {

struct LongOptions {
  // --capacity=K: the capacity factor, 1 to 64.
  int capacity_factor = 1;
  // --8bit: the bytes 128 to 255 are kept in strings, comments and text.
  bool eight_bit = false;
  // The first long option that was malformed (--capacity without "=K", a K
  // that is no whole number from 1 to 64); empty when there was none.
  std::string bad_option;
};

// The arguments without the long options, which go into options.
Arguments take_long_options(const Arguments& args, FileSystem& files, LongOptions& options);

// What a program prints, on a line of its own, for a malformed long option,
// before its usage text.
std::string bad_option_message(const std::string& option);

// The long options taken out of args. A malformed one is reported on a line
// of its own and usage_stop ends the run (with the usage text), before any
// file is touched.
LongOptions take_long_options_or_stop(Arguments& args, FileSystem& files, Console& console,
                                      const std::function<void()>& usage_stop);

}  // namespace lit
