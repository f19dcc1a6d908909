#pragma once
// Section names in a binary search tree over the name table: the left
// subtree is kept in name_link, the right one in name_kind, and the root in
// name_kind of entry 0. A name ending in three dots stands for the one known
// name that begins with the text before them.
#include <array>

#include "common/name_table.h"

namespace lit {

class SectionNameTree {
 public:
  static constexpr int buffer_size = 401;

  SectionNameTree(NameTable& names, Reporter& reporter) : names_(names), reporter_(reporter) {}

  // The name being looked up, at positions 1 to its length.
  std::array<uint8_t, buffer_size> section_name_buf{' '};

  NameRef section_root() const { return names_.name_kind[0]; }

  NameRef lookup_section_name(int l);
  NameRef lookup_section_full(int l);
  NameRef lookup_section_prefix(int l);

 private:
  enum class Comparison { equal, extension, prefix, less, greater };
  Comparison compare(NameRef p, int l) const;

  NameTable& names_;
  Reporter& reporter_;
};

}  // namespace lit
