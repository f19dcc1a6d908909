/*
 * Splits a command line into long options, recorded in a LongOptions, and the remaining arguments,
 * which keep their order. take_long_options only notes a malformed option;
 * take_long_options_or_stop runs it, replaces the caller's arguments and then reports.
 */
#include "common/long_options.h"

#include <vector>

#include "common/capacity.h"
#include "common/file_names.h"

namespace lit {

namespace {

constexpr const char* capacity_option = "--capacity";
constexpr const char* eight_bit_option = "--8bit";

// K of "--capacity=K": decimal digits only, from 1 to 64; 0 when malformed.
int capacity_value(const std::string& a) {
  std::string prefix = std::string(capacity_option) + "=";
  if (a.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string digits = a.substr(prefix.size());
  // Three digits let leading zeros through, so 007 gives 7, and keep k at 999 or below before the
  // range test.
  if (digits.empty() || digits.size() > 3) return 0;
  int k = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    k = 10 * k + (c - '0');
  }
  return k >= min_capacity_factor && k <= max_capacity_factor ? k : 0;
}

}  // namespace

Arguments take_long_options(const Arguments& args, FileSystem& files, LongOptions& options) {
  std::vector<std::string> rest;
  for (int n = 1; n <= args.count(); ++n) {
    std::string a = args.text(n);
    // A bare prefix test: --capacity8 counts as this option too, so it is reported as malformed
    // instead of staying among the arguments.
    bool capacity = a.compare(0, std::string(capacity_option).size(), capacity_option) == 0;
    bool is_option = (capacity || a == eight_bit_option) && !names_existing_file(files, a, "LIT") &&
                     !names_existing_file(files, a, "CHG");
    if (!is_option) {
      rest.push_back(a);
      continue;
    }
    if (!capacity) {
      options.eight_bit = true;
      continue;
    }
    int k = capacity_value(a);
    if (k == 0) {
      // Only the first malformed option is kept, while a good one after it still sets the factor.
      if (options.bad_option.empty()) options.bad_option = a;
    } else {
      // A later --capacity=K overwrites an earlier one.
      options.capacity_factor = k;
    }
  }
  return Arguments(std::move(rest));
}

std::string bad_option_message(const std::string& option) {
  return "Bad option " + option + ": --capacity=K takes a whole number K from 1 to 64";
}

LongOptions take_long_options_or_stop(Arguments& args, FileSystem& files, Console& console,
                                      const std::function<void()>& usage_stop) {
  LongOptions options;
  args = take_long_options(args, files, options);
  if (!options.bad_option.empty()) {
    console.write(bad_option_message(options.bad_option));
    console.line_break();
    usage_stop();
  }
  return options;
}

}  // namespace lit
