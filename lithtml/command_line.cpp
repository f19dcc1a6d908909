/*
 * Sorts the arguments in one pass into input, output and the standard output switch, then derives
 * the page's name if none of them gave one. The first problem ends the pass.
 */
#include "lithtml/command_line.h"

#include <algorithm>

namespace lithtml {
namespace {

std::string with_slashes(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  return name;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine cl;
  if (args.empty()) return cl;
  cl.kind = CommandLine::Kind::run;
  bool output_given = false;
  // Returns a copy of cl, so fields filled by earlier arguments stay set beside the error.
  auto fail = [&cl](std::string message) {
    cl.kind = CommandLine::Kind::error;
    cl.error = std::move(message);
    return cl;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-" || a == "-o") {
      if (output_given) return fail("the page's name is given twice");
      output_given = true;
      if (a == "-") {
        cl.to_stdout = true;
        continue;
      }
      if (i + 1 == args.size()) return fail("-o needs a file name");
      // The next argument is taken whole, so -o -x names a file -x.
      const std::string& name = args[++i];
      if (name == "-") {
        cl.to_stdout = true;
      } else if (name.empty()) {
        return fail("-o needs a file name");
      } else {
        cl.output = with_slashes(name);
      }
      continue;
    }
    if (a.size() > 1 && a[0] == '-') return fail("unknown option " + a);
    if (a.empty()) return fail("an empty file name");
    if (!cl.input.empty()) return fail("more than one Qel file: " + a);
    cl.input = with_slashes(a);
  }
  if (cl.input.empty()) return fail("no Qel file given");
  if (!cl.to_stdout && cl.output.empty()) cl.output = page_name(cl.input);
  return cl;
}

// Looks only for "/", so the name must have been through with_slashes. For a.b/prog the base is 4
// and the dot 1, so .html is added; for .qel both are 0 and the result is .qel.html.
std::string page_name(const std::string& input) {
  std::size_t slash = input.rfind('/');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = input.rfind('.');
  if (dot == std::string::npos || dot < base || dot == base) return input + ".html";
  return input.substr(0, dot) + ".html";
}

}  // namespace lithtml
