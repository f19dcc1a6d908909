#pragma once
// An index beside the section-name tree, so that a lookup costs the same
// however many names there are: the tree keeps the shape its order of entry
// gives it (a list, when names come sorted), and its walks decide the order
// of the section-name list and of the messages about names. The index finds
// a name by a hash of its text, and its neighbours in the order of names by
// a second search tree kept balanced with random priorities (a treap), whose
// nodes are also linked in that order.
#include <cstdint>
#include <vector>

#include "common/name_table.h"

namespace lit {

// How a text compares with the name of an entry, walking both from their
// first characters.
enum class SectionComparison {
  equal,
  extension,  // the entry's name is a proper prefix of the text
  prefix,     // the text is a proper prefix of the entry's name
  less,       // the text sorts before the name
  greater,    // the text sorts after the name
};

SectionComparison compare_section_name(const NameTable& names, NameRef p, const uint8_t* text,
                                       int l);

class SectionNameIndex {
 public:
  // The names next to a text in the order of names: the last one before it
  // and the first one from it on (which may equal it); 0 where there is none.
  struct Neighbours {
    NameRef before = 0;
    NameRef after = 0;
  };

  // Sized, like the name table's own arrays, by its highest index.
  explicit SectionNameIndex(const NameTable& names);

  bool empty() const { return count_ == 0; }
  void clear();

  // The section name whose text is exactly this one, or 0.
  NameRef find(const uint8_t* text, int l) const;
  Neighbours neighbours(const uint8_t* text, int l) const;
  // The name after p in the order of names, or 0 after the last.
  NameRef next(NameRef p) const { return order_next_[p]; }

  // Adds the new section name p, whose characters are stored, with the
  // neighbours that its text has among the names indexed so far.
  void insert(NameRef p, Neighbours around);

 private:
  uint32_t slot_of(const uint8_t* text, int l) const;
  static uint32_t priority(NameRef p);
  // Moves the nodes of subtree t whose names sort before p's to *low, the
  // others to *high.
  void split(NameRef t, NameRef p, NameRef* low, NameRef* high);

  const NameTable& names_;
  int slot_bits_;
  std::vector<NameRef> slots_;
  int count_ = 0;
  NameRef root_ = 0;
  std::vector<NameRef> left_;
  std::vector<NameRef> right_;
  std::vector<NameRef> order_next_;
};

}  // namespace lit
