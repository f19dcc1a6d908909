#include "lithtml/lithtml.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "lithtml/command_line.h"
#include "lithtml/diagnostics.h"
#include "lithtml/file_io.h"
#include "lithtml/interpreter.h"
#include "lithtml/page.h"

namespace lithtml {
namespace {

void error_line(std::FILE* err, const std::string& text) {
  std::string line = "lithtml: ";
  line += text;
  line += '\n';
  std::fputs(line.c_str(), err);
}

// The page's name when the document has no \title: the file name without
// its folder and extension.
std::string base_name(const std::string& input) {
  std::size_t slash = input.rfind('/');
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

int run_checked(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  CommandLine cl = parse_command_line(args);
  if (cl.kind == CommandLine::Kind::usage) {
    std::fputs(kUsage, out);
    return kExitClean;
  }
  if (cl.kind == CommandLine::Kind::error) {
    error_line(err, cl.error);
    std::fputs(kUsage, err);
    return kExitUsage;
  }
  std::string text;
  if (!read_document(cl.input, text)) {
    error_line(err, "cannot read " + cl.input);
    return kExitFiles;
  }
  if (!cl.to_stdout && same_file(cl.input, cl.output)) {
    error_line(err, "the page would replace its own document " + cl.input);
    return kExitFiles;
  }
  Diagnostics diagnostics(cl.input);
  Rendering rendering = render_document(text, diagnostics);
  std::string head = page_head(rendering, base_name(cl.input));
  bool written =
      write_page(cl.to_stdout ? std::string() : cl.output, out, {head, rendering.body, kPageTail});
  for (const std::string& line : diagnostics.lines()) {
    std::fputs(line.c_str(), err);
    std::fputc('\n', err);
  }
  if (!written) {
    error_line(err, "cannot write " + (cl.to_stdout ? std::string("standard output") : cl.output));
    return kExitFiles;
  }
  return diagnostics.count() > 0 ? kExitProblems : kExitClean;
}

}  // namespace

int run_lithtml(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  try {
    return run_checked(args, out, err);
  } catch (const std::bad_alloc&) {
    error_line(err, "not enough memory");
    return kExitFiles;
  } catch (const std::exception& e) {
    error_line(err, std::string("internal error: ") + e.what());
    return kExitFiles;
  }
}

}  // namespace lithtml
