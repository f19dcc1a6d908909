#include "common/section_names.h"

namespace lit {

// No two names in the tree begin one another: a full name is refused when it
// begins a known name or a known name begins it. So the names that an
// abbreviation matches are either the one known name that begins the text,
// or the run of names, consecutive in the order of names, that the text
// begins; and a walk from the root meets the names next to a new one before
// it runs out.

NameRef SectionNameTree::lookup_section_name(int l) {
  // With l above 3 at least one character is left before the dots; "..." alone is a full name.
  if (l > 3 && section_name_buf[l] == '.' && section_name_buf[l - 1] == '.' &&
      section_name_buf[l - 2] == '.')
    return lookup_section_prefix(l - 3);
  return lookup_section_full(l);
}

bool SectionNameTree::text_begins(NameRef p, int l) const {
  SectionComparison c = compare_section_name(names_, p, text(), l);
  return c == SectionComparison::prefix || c == SectionComparison::equal;
}

void SectionNameTree::follow_table_reset() {
  if (section_root() == 0 && !index_.empty()) index_.clear();
}

void SectionNameTree::hang(NameRef q, SectionNameIndex::Neighbours around) {
  // Of two neighbours in a search tree one lies below the other, on its
  // inner side: the lower one has no child there, the upper one has.
  if (around.before != 0 && names_.name_kind[around.before] == 0)
    names_.set_right(around.before, q);
  else if (around.after != 0)
    names_.set_left(around.after, q);
  else
    names_.set_section_root(q);  // the tree was empty: the root
}

NameRef SectionNameTree::lookup_section_full(int l) {
  follow_table_reset();
  NameRef p = index_.find(text(), l);
  if (p != 0) return p;
  SectionNameIndex::Neighbours around = index_.neighbours(text(), l);
  bool begins_next = around.after != 0 && text_begins(around.after, l);
  bool begun_by_previous =
      around.before != 0 &&
      compare_section_name(names_, around.before, text(), l) == SectionComparison::extension;
  if (begins_next || begun_by_previous) {
    reporter_.report_front_end_error("! Incompatible section names");
    return 0;
  }
  NameRef q = static_cast<NameRef>(names_.name_count);
  names_.store_new_entry(text(), l);
  hang(q, around);
  names_.set_left(q, 0);
  names_.set_right(q, 0);
  names_.set_meaning(q, 0);
  index_.insert(q, around);
  return q;
}

NameRef SectionNameTree::lookup_section_prefix(int l) {
  follow_table_reset();
  // A name equal to the text is the only one the text can stand for.
  if (NameRef p = index_.find(text(), l); p != 0) return p;
  SectionNameIndex::Neighbours around = index_.neighbours(text(), l);
  NameRef first = around.after;
  if (first != 0 && text_begins(first, l)) {
    NameRef second = index_.next(first);
    if (second == 0 || !text_begins(second, l)) return first;
    reporter_.report_front_end_error("! Ambiguous prefix");
    // The walk from the root reaches the first match (in the order of
    // names) as the last match on its way down, with that match's right
    // subtree put aside. Each time it takes up a right subtree it goes down
    // its left side to the smallest name there, the next in order: a match
    // whose right subtree is then put aside, or a name past the matches,
    // which ends the walk. So the answer is the first match, in order from
    // the first, that has no right subtree or is followed by a non-match.
    NameRef last = first;
    for (NameRef p = second; names_.name_kind[last] != 0 && p != 0 && text_begins(p, l);
         p = index_.next(p))
      last = p;
    return last;
  }
  if (around.before != 0 &&
      compare_section_name(names_, around.before, text(), l) == SectionComparison::extension)
    return around.before;
  reporter_.report_front_end_error("! Name does not match");
  return 0;
}

}  // namespace lit
