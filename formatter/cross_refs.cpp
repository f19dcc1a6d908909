#include "formatter/cross_refs.h"

#include "formatter/word_categories.h"

namespace lit::formatter {

CrossRefs::CrossRefs(FormatterNames& names, Reporter& reporter, int k)
    : names_(names),
      reporter_(reporter),
      max_cross_refs_(max_cross_refs * k),
      definition_tag_(definition_tag_base * static_cast<uint32_t>(k)),
      section_tag_(static_cast<size_t>(max_cross_refs_) + 1),
      next_ref_(section_tag_.size()) {
  reset();
}

void CrossRefs::reset() {
  cross_ref_count = 0;
  pending_definition_ = 0;
  section_ref_tag_ = 0;
  // Record 0 ends every list and reads as neither definition nor use.
  section_tag_[0] = 0;
  next_ref_[0] = 0;
}

int CrossRefs::new_record(uint32_t tag, int next) {
  if (cross_ref_count == max_cross_refs_) reporter_.report_overflow("cross reference");
  ++cross_ref_count;
  auto r = static_cast<size_t>(cross_ref_count);
  section_tag_[r] = tag;
  next_ref_[r] = static_cast<uint32_t>(next);
  return cross_ref_count;
}

void CrossRefs::add_name_ref(NameRef p, int current_section) {
  // Reserved words and one-letter names are recorded only as definitions.
  if (pending_definition_ == 0 &&
      (is_reserved_word(names_.name_category(p)) || names_.length(p) == 1))
    return;
  auto t = static_cast<uint32_t>(current_section) + pending_definition_;
  pending_definition_ = 0;
  int q = first_ref(p);
  if (q != 0) {
    // Sections come in increasing order, so only the head can be this one.
    uint32_t head = section_tag(q);
    if (head == t || head == t + definition_tag_) return;
    if (t == head + definition_tag_) {
      section_tag_[static_cast<size_t>(q)] = t;
      return;
    }
  }
  set_first_ref(p, new_record(t, q));
}

void CrossRefs::add_section_ref(NameRef p, int current_section) {
  auto t = static_cast<uint32_t>(current_section) + section_ref_tag_;
  int q = first_ref(p);
  int r = 0;  // the record the new one follows; 0 for the head of the list
  if (q != 0) {
    if (section_ref_tag_ == 0) {
      // A use goes after all the definitions.
      while (section_tag(q) >= definition_tag_) {
        r = q;
        q = next_ref(q);
      }
      // Uses come newest first, so a use already noted for this section
      // heads them; the section is listed once however often it uses the name.
      if (q != 0 && section_tag(q) == t) return;
    } else if (section_tag(q) >= definition_tag_) {
      // A later definition goes after the first one.
      r = q;
      q = next_ref(q);
    }
  }
  int n = new_record(t, q);
  section_ref_tag_ = 0;
  if (r == 0)
    set_first_ref(p, n);
  else
    set_next_ref(r, n);
}

}  // namespace lit::formatter
