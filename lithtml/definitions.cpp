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
  bool outermost = in_.depth() == 0;
  if (outermost && macros_.output_over(out_.written(), in_.bytes_read())) {
    report_page_too_long(name);
    std::string written = "\\";
    written += name;
    show_as_written(written);
    return;
  }
  if (!macros_.take(in_.depth(), body.size(), in_.bytes_read())) {
    std::string written = "\\";
    written += name;
    std::string message = written;
    message += " expands too often; it is shown as written";
    diag_.report_once(message, in_.line(), message);
    show_as_written(written);
    return;
  }
  if (outermost) macros_.begin_output(name, out_.written());
  in_.enter_body(body);
}

// Between two steps of an expansion: when the reading is back in the
// document the expansion has ended; when it has added too much to the
// page, it is stopped there, and the reading goes on in the document after
// the macro that began it. False when it was stopped.
bool Renderer::watch_expansion() {
  if (in_.depth() == 0) {
    macros_.end_output(out_.written());
    return true;
  }
  if (!macros_.output_over(out_.written(), in_.bytes_read())) return true;
  report_page_too_long(macros_.outer_name());
  in_.leave_bodies();
  macros_.end_output(out_.written());
  return false;
}

void Renderer::report_page_too_long(std::string_view name) {
  std::string message = "\\";
  message += name;
  message += " would make the page too long; the expansion stops here";
  diag_.report_once("page too long", in_.line(), message);
}

}  // namespace lithtml
