// \def\name{body}: macros without parameters that a document defines,
// expanded where they are used.
#include "lithtml/chars.h"
#include "lithtml/renderer.h"

namespace lithtml {
void Renderer::define(const char* start) {
  const char* after_def = in_.p;
  in_.skip_blanks();
  if (in_.at(0) != '\\' || !is_letter(in_.at(1))) {
    show_as_written(std::string_view(start, after_def - start));
    return;
  }
  const char* name_begin = in_.p + 1;
  const char* q = name_begin;
  while (q < in_.end && is_letter(*q)) ++q;
  std::string_view name(name_begin, q - name_begin);
  if (q == in_.end || *q != '{') {
    in_.p = after_def;
    diag_.report_once(std::string("\\def\\") + std::string(name), in_.line(),
                      "\\def\\" + std::string(name) +
                          " with parameters is not understood; it is shown as written");
    show_as_written(std::string_view(start, after_def - start));
    return;
  }
  // The body: up to the brace that balances the first one.
  int depth = 0;
  const char* b = q;
  for (; b < in_.end; ++b) {
    if (*b == '\\') {
      if (b + 1 < in_.end) ++b;
      continue;
    }
    if (*b == '{') ++depth;
    if (*b == '}' && --depth == 0) break;
  }
  if (b == in_.end) {
    in_.p = after_def;
    diag_.report(in_.line(), "the body of \\def\\" + std::string(name) + " is not closed");
    show_as_written(std::string_view(start, after_def - start));
    return;
  }
  macros_.define(name, std::string_view(q + 1, b - q - 1));
  in_.lines_read(in_.p, b + 1);
  in_.p = b + 1;
  state_ = State::skip;
}

void Renderer::expand(const std::string& body, std::string_view name) {
  if (!macros_.take(in_.depth(), body.size())) {
    std::string written = "\\";
    written += name;
    std::string message = written;
    message += " expands too often; it is shown as written";
    diag_.report_once(message, in_.line(), message);
    show_as_written(written);
    return;
  }
  in_.enter_body(body);
}

}  // namespace lithtml
