#pragma once
// A quick first reading of a document for what the top of its page must
// show before the body is written: the starred sections with their titles,
// the sections there are (so that links go only to sections on the page),
// and whether the lists of changed sections, the index and the section
// names follow. It knows only the section starts, comments, macro bodies
// and those three lists; for a document PRINTOR wrote it finds what the
// interpreter finds, and the program checks that afterwards.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "lithtml/input_source.h"
#include "lithtml/interpreter.h"

namespace lithtml {

struct Prescan {
  std::unordered_set<std::uint32_t> sections;
  std::vector<TocEntry> toc;
  bool has_changes = false;
  bool has_index = false;
  bool has_names = false;
};

Prescan prescan(InputSource& source);

// Whether a rendering found the same as the prescan.
bool agrees(const Prescan& prescan, const Rendering& rendering);

}  // namespace lithtml
