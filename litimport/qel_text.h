#pragma once
// Comment text as Qel text: the commentary of a section, or the inside of
// a comment that stays in the code. Both the formatter (which typesets it)
// and the extractor (which skips it) must read it the way it was meant.
#include <string>
#include <string_view>
#include <vector>

namespace litimport {

// The text with every character that means something to Qel, to the
// formatter's comment reader or to the extractor written so that it shows
// as itself: `$` as `\$`, `@` as `@@`, a bar as `$\vert$`, braces escaped,
// control characters as blanks. Line ends are kept.
std::string qel_escaped(std::string_view text);

// The inside of a comment token: `{...}`, `(*...*)` or `//...` without its
// marks.
std::string_view comment_inside(std::string_view comment);

// Commentary lines from the inside of a comment: each line trimmed, lines
// made only of decoration (`*`, `-`, `=`, ...) dropped, empty lines at the
// start and the end dropped, and long lines wrapped at blanks.
std::vector<std::string> commentary_lines(std::string_view inside, size_t width);

// The inside of a comment that stays in the code, escaped as above, line
// by line, long lines wrapped.
std::vector<std::string> escaped_lines(std::string_view inside, size_t width);

}  // namespace litimport
