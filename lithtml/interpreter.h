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

namespace lithtml {

struct TocEntry {
  std::uint32_t number;
  bool changed;
  std::string title_html;  // without links: it stands inside the entry's link
};

struct Rendering {
  std::string body;
  std::vector<TocEntry> toc;
  std::string title_html;  // the document's \title, rendered; empty if none
  bool has_changes = false;
  bool has_index = false;
  bool has_names = false;
  int max_pad = 0;                             // the widest code indentation used
  int min_first = 0;                           // the furthest first-line offset used
  std::unordered_set<std::uint32_t> sections;  // the section anchors on the page
  std::vector<std::uint32_t> link_targets;     // every section a link points to
};

struct RenderOptions {
  // A fragment is rendered inline: no paragraphs, no first-line check, no
  // check for the document's end. For pieces of a document and for tests.
  bool fragment = false;
  // When set, section links are made only to these sections (the second
  // rendering of a document that refers to sections it does not hold).
  const std::unordered_set<std::uint32_t>* known_sections = nullptr;
};

Rendering render_qel(std::string_view text, Diagnostics& diagnostics,
                     const RenderOptions& options = {});

// Renders a whole document: a second time, silently, if some of its links
// would point to sections that are not on the page (those are reported).
Rendering render_document(std::string_view text, Diagnostics& diagnostics);

}  // namespace lithtml
