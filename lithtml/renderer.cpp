#include "lithtml/renderer.h"

#include "lithtml/chars.h"
#include "lithtml/html_text.h"

namespace lithtml {
namespace {

// The body goes to its sink in pieces of about this size.
constexpr std::size_t kFlush = 1 << 18;

}  // namespace

Renderer::Renderer(lit::InputFile& document, Diagnostics& diagnostics, const RenderSetup& setup)
    : in_(document),
      diag_(diagnostics),
      setup_(setup),
      out_(setup.fragment ? Region::fragment : Region::text, setup.sink) {}

void Renderer::run() {
  begin_document();
  while (in_.ready()) {
    if (macros_.expanding() && !watch_expansion()) continue;
    flush_long_body();
    if (!special_bytes(run_kind())[static_cast<unsigned char>(*in_.p)]) {
      copy_plain_run();
    } else {
      step();
    }
  }
  end_document();
}

// A long text before the first section: the title is what the preamble
// has defined so far, and the page need not wait longer.
void Renderer::flush_long_body() {
  if (out_.pending() < kFlush) return;
  take_title();
  if (title_taken_) out_.flush();
}

// The page's title is \title as the preamble defines it: taken when the
// first section starts (or when the text before it has grown long, or at
// the end of a document without sections).
void Renderer::take_title() {
  if (title_taken_ || setup_.fragment) return;
  title_taken_ = true;
  if (const std::string* title = macros_.find("title")) {
    Diagnostics quiet;
    quiet.set_silent(true);
    found_.title_html = strip_links(render_inline(*title, quiet));
  }
}

std::string Renderer::render_inline(std::string_view text, Diagnostics& diagnostics) {
  TextFile file(text);
  RenderSetup setup;
  setup.fragment = true;
  Renderer renderer(file, diagnostics, setup);
  renderer.run();
  return std::move(renderer.body());
}

RunKind Renderer::run_kind() const {
  if (math_.on()) return RunKind::math;
  if (refs_.active) return RunKind::refs;
  if (out_.block() == Block::title) return RunKind::title;
  return RunKind::text;
}

void Renderer::copy_plain_run() {
  RunKind kind = run_kind();
  const bool* special = special_bytes(kind);
  const char* q = plain_run(in_.p + 1, in_.end, kind);
  std::string& o = out_.text();
  for (;;) {
    o.append(in_.p, q - in_.p);
    in_.p = q;
    // A line end followed by more plain text is a blank in the output;
    // taking it here spares a step for every line of commentary.
    if (string_ || q == in_.end) break;
    const char* r = q;
    if (*r == '\r') ++r;
    if (r < in_.end && *r == '\n') ++r;
    if (r == q || r == in_.end || special[static_cast<unsigned char>(*r)] || is_blank(*r)) {
      break;
    }
    o += '\n';
    in_.line_read();
    in_.p = r;
    q = plain_run(r + 1, in_.end, kind);
  }
  state_ = State::mid;
}

void Renderer::step() {
  unsigned char c = static_cast<unsigned char>(*in_.p);
  switch (c) {
    case '\r':
    case '\n':
      line_end();
      return;
    case '\\':
      control();
      return;
    case '{':
      ++in_.p;
      open_brace();
      return;
    case '}':
      ++in_.p;
      close_brace();
      return;
    case '$':
      ++in_.p;
      dollar();
      return;
    case '%':
      // A comment: the rest of the line and its line end are not read.
      while (in_.p < in_.end && *in_.p != '\r' && *in_.p != '\n') ++in_.p;
      if (in_.p < in_.end) in_.line_read();
      if (in_.p < in_.end && *in_.p == '\r') ++in_.p;
      if (in_.p < in_.end && *in_.p == '\n') ++in_.p;
      if (state_ == State::mid) state_ = State::skip;
      in_.skip_blanks();
      return;
    default:
      break;
  }
  if (math_.on()) {
    math_char(c);
  } else {
    plain_char(c);
  }
}

void Renderer::line_end() {
  bool empty_line = state_ == State::new_line;
  if (*in_.p == '\r') {
    ++in_.p;
    if (in_.p < in_.end && *in_.p == '\n') ++in_.p;
  } else {
    ++in_.p;
  }
  in_.line_read();
  if (empty_line) {
    paragraph_break();
  } else if (state_ == State::mid && !math_.on() && out_.in_block()) {
    out_.text() += string_ ? ' ' : '\n';
  }
  state_ = State::new_line;
  in_.skip_blanks();
}

void Renderer::paragraph_break() {
  // An empty line ends a paragraph of commentary; inside a code part, the
  // index or the lists it has no meaning.
  Region region = out_.region();
  if (region == Region::text || region == Region::fragment) {
    if (math_.on() && region == Region::text) {
      diag_.report(in_.line(), "$ not closed before the end of the paragraph");
      math_.end();
    }
    close_block();
  }
}

void Renderer::control() {
  const char* start = in_.p;
  ++in_.p;
  if (in_.p == in_.end) {
    show_as_written("\\");
    return;
  }
  unsigned char c = static_cast<unsigned char>(*in_.p);
  if (is_letter(c)) {
    const char* q = in_.p;
    if ((c == 'X' && (name_depth_ > 0 || is_digit(in_.at(1)))) ||
        ((c == 'M' || c == 'N') && is_digit(in_.at(1)))) {
      ++q;  // "\X3:", "\M12." and the "\X" that closes a name stand alone
    } else {
      while (q < in_.end && is_letter(*q)) ++q;
    }
    std::string_view name(in_.p, q - in_.p);
    in_.p = q;
    control_word(name, start);
    return;
  }
  if (c == '\r' || c == '\n') {
    // A backslash at the end of a line is a blank that stays.
    if (c == '\r') ++in_.p;
    if (in_.p < in_.end && *in_.p == '\n') ++in_.p;
    in_.line_read();
    emit(" ");
    state_ = State::new_line;
    in_.skip_blanks();
    return;
  }
  ++in_.p;
  control_symbol(c, start);
}

}  // namespace lithtml
