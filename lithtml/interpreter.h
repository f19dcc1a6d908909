#pragma once
// The macro interpreter: reads a Qel document as PRINTOR writes it and
// renders it as the body of an HTML page. It knows the macros that PRINTOR's
// output calls (section starts, code layout, names, strings, operators,
// section names, footnotes, the index and the lists), the usual markup of
// commentary (groups, fonts, formulas between dollars, symbols) and the
// macros the preamble defines with \def; any other macro is shown as
// written. Everything it cannot read is reported to the diagnostics and
// rendered as well as it can be; it never reads outside the text it is
// given.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lithtml/diagnostics.h"
#include "lithtml/input_source.h"

namespace lithtml {

struct TocEntry {
  std::uint32_t number;
  bool changed;
  std::string title_html;  // without links: it stands inside the entry's link
  bool operator==(const TocEntry&) const = default;
};

struct Rendering {
  std::string body;
  std::vector<TocEntry> toc;
  std::string title_html;  // the document's \title, rendered; empty if none
  bool has_changes = false;
  bool has_index = false;
  bool has_names = false;
  std::unordered_set<std::uint32_t> sections;  // the section anchors on the page
  // Every section a number or a name refers to, linked or not.
  std::vector<std::uint32_t> link_targets;
};

// Takes the body piece by piece while it is rendered, so that a large
// document is never held whole. begin comes first, when the page's title is
// known (the \title defined before the first section).
class BodySink {
 public:
  virtual ~BodySink() = default;
  virtual void begin(const std::string& title_html) = 0;
  virtual void write(std::string_view piece) = 0;
};

struct RenderOptions {
  // A fragment is rendered inline: no paragraphs, no first-line check, no
  // check for the document's end. For pieces of a document and for tests.
  bool fragment = false;
  // When set, section links are made only to these sections (the second
  // rendering of a document that refers to sections it does not hold).
  const std::unordered_set<std::uint32_t>* known_sections = nullptr;
  // When set, the body goes there instead of into Rendering::body.
  BodySink* sink = nullptr;
  // Only the title of a starred section, which the text begins with.
  bool title_only = false;
  std::uint32_t title_section = 0;
  bool title_changed = false;
};

Rendering render_qel(std::string_view text, Diagnostics& diagnostics,
                     const RenderOptions& options = {});
Rendering render_source(InputSource& source, Diagnostics& diagnostics,
                        const RenderOptions& options = {});

// The title of starred section n as its contents entry shows it, from the
// text after "\Nn. ".
std::string render_title(std::string_view text, std::uint32_t n, bool changed);

// The sections that link to sections not on the page, each once, in order.
std::vector<std::uint32_t> missing_sections(const Rendering& rendering);
void report_missing(const std::vector<std::uint32_t>& missing, Diagnostics& diagnostics);

// Renders a whole document: a second time, silently, if some of its links
// would point to sections that are not on the page (those are reported).
Rendering render_document(std::string_view text, Diagnostics& diagnostics);

}  // namespace lithtml
