#pragma once
// A document rendered: read twice by the same renderer, first for its
// outline (what the top of the page and the links must know of the whole
// document), then for the body of its page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lithtml/diagnostics.h"
#include "lithtml/html_out.h"
#include "lithtml/outline.h"
#include "platform/files.h"

namespace lithtml {

// The first reading: nothing is written and nothing reported.
Outline read_outline(lit::InputFile& document);

// The second reading: the body goes to sink, the messages to diagnostics,
// the numbers that refer to sections not on the page among them.
void render_body(lit::InputFile& document, const Outline& outline, Diagnostics& diagnostics,
                 BodySink& sink);

// Both readings of a document in memory, for tests.
struct Rendering {
  Outline outline;
  std::string body;
};
Rendering render_document(std::string_view text, Diagnostics& diagnostics);

// A piece of Qel rendered inline: no paragraphs, no first-line check, no
// check for the document's end, every section number a link.
std::string render_fragment(std::string_view text, Diagnostics& diagnostics);
std::string render_fragment(std::string_view text);  // nothing reported

}  // namespace lithtml
