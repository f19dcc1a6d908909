#pragma once
// Section names in a binary search tree over the name table: the left
// subtree is kept in name_link, the right one in name_kind, and the root in
// name_kind of entry 0. A name ending in three dots stands for the one known
// name that begins with the text before them.
//
// The tree grows in the order names first appear, so a program whose names
// come sorted makes it a list. Its shape is kept all the same, since the
// walks over it and the answer to an ambiguous abbreviation depend on it;
// lookups go through an index instead and give what a walk from the root
// would give.
#include <array>

#include "common/name_table.h"
#include "common/section_name_index.h"

namespace lit {

class SectionNameTree {
 public:
  static constexpr int buffer_size = 401;

  SectionNameTree(NameTable& names, Reporter& reporter)
      : names_(names), reporter_(reporter), index_(names) {}

  // The name being looked up, at positions 1 to its length.
  std::array<uint8_t, buffer_size> section_name_buf{' '};

  NameRef section_root() const { return names_.name_kind[0]; }

  NameRef lookup_section_name(int l);
  NameRef lookup_section_full(int l);
  NameRef lookup_section_prefix(int l);

 private:
  const uint8_t* text() const { return section_name_buf.data() + 1; }
  // Whether the text (l characters) begins the name of p, or is all of it.
  bool text_begins(NameRef p, int l) const;
  // Forgets the index when the name table has been emptied under it.
  void follow_table_reset();
  // Hangs the new entry q where a walk from the root runs out: it becomes
  // the right child of the name before it if that has none, otherwise the
  // left child of the name after it.
  void hang(NameRef q, SectionNameIndex::Neighbours around);

  NameTable& names_;
  Reporter& reporter_;
  SectionNameIndex index_;
};

}  // namespace lit
