#pragma once
// What the top of a page and its links must know of the whole document
// before the body is written: its title, the starred sections for the
// table of contents, which lists follow, the sections there are (a link
// goes only to a section on the page) and the entries of the index (an
// identifier in the code links to its entry). A first reading of the
// document by the same renderer finds it.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace lithtml {

struct TocEntry {
  std::uint32_t number;
  bool changed;
  std::string title_html;  // without links: it stands inside the entry's link
  bool operator==(const TocEntry&) const = default;
};

struct Outline {
  std::string title_html;  // the document's \title, rendered; empty if none
  std::vector<TocEntry> toc;
  bool has_changes = false;
  bool has_index = false;
  bool has_names = false;
  std::unordered_set<std::uint32_t> sections;  // the section anchors on the page
  // The anchors of the entries of the index that are identifiers or
  // reserved words ("x-name", "r-name").
  std::unordered_set<std::string> anchors;
};

}  // namespace lithtml
