/*
 * Keeps section names in a binary search tree laid over the name table, with left subtrees in
 * name_link and right ones in name_kind. The text waits in section_name_buf from index 1; with
 * three closing dots it is looked up as a prefix, otherwise as a full name that is added if
 * absent. A prefix without a match and an incompatible full name give 0.
 */
#include "common/section_names.h"

namespace lit {

SectionNameTree::Comparison SectionNameTree::compare(NameRef p, int l) const {
  int pl = names_.length(p);
  const uint8_t* name = names_.chars(p);
  const uint8_t* text = section_name_buf.data() + 1;
  int i = 0;
  while (i < pl && i < l && name[i] == text[i]) ++i;
  // Against the name abc, the text abcd is an extension and ab a prefix.
  if (i == pl) return i == l ? Comparison::equal : Comparison::extension;
  if (i == l) return Comparison::prefix;
  return text[i] < name[i] ? Comparison::less : Comparison::greater;
}

NameRef SectionNameTree::lookup_section_name(int l) {
  // With l above 3 at least one character is left before the dots; "..." alone is a full name.
  if (l > 3 && section_name_buf[l] == '.' && section_name_buf[l - 1] == '.' &&
      section_name_buf[l - 2] == '.')
    return lookup_section_prefix(l - 3);
  return lookup_section_full(l);
}

NameRef SectionNameTree::lookup_section_full(int l) {
  NameRef p = section_root();
  NameRef last = 0;
  Comparison c = Comparison::greater;
  while (p != 0) {
    c = compare(p, l);
    last = p;
    if (c == Comparison::less)
      p = names_.name_link[p];
    else if (c == Comparison::greater)
      p = names_.name_kind[p];
    else
      break;
  }
  if (p == 0) {
    NameRef q = static_cast<NameRef>(names_.name_count);
    names_.store_new_entry(section_name_buf.data() + 1, l);
    // c still tells on which side of last the search ran out, and the new leaf goes there.
    if (c == Comparison::less)
      names_.name_link[last] = q;
    else
      names_.name_kind[last] = q;  // with an empty tree, last is 0: the root
    names_.name_link[q] = 0;
    names_.name_kind[q] = 0;
    names_.name_meaning[q] = 0;
    return q;
  }
  if (c == Comparison::equal) return p;
  reporter_.report_front_end_error("! Incompatible section names");
  return 0;
}

NameRef SectionNameTree::lookup_section_prefix(int l) {
  int count = 0;
  NameRef last_match = 0;
  NameRef saved = 0;
  NameRef p = section_root();
  for (;;) {
    if (p == 0) {
      if (saved == 0) break;
      p = saved;
      saved = 0;
    }
    Comparison c = compare(p, l);
    if (c == Comparison::less) {
      p = names_.name_link[p];
    } else if (c == Comparison::greater) {
      p = names_.name_kind[p];
    } else {
      last_match = p;
      ++count;
      // One saved subtree is enough: a second match overwrites it, but by then count is 2 and the
      // prefix is known to be ambiguous.
      saved = names_.name_kind[p];
      p = names_.name_link[p];
    }
  }
  if (count == 0)
    reporter_.report_front_end_error("! Name does not match");
  else if (count > 1)
    reporter_.report_front_end_error("! Ambiguous prefix");
  return last_match;
}

}  // namespace lit
