#pragma once
// The cross-reference store: for every identifier, index entry and section
// name, the sections in which it occurs, each marked as use or definition.
// A list starts at name_refs of its entry; record 0 ends every list.
#include <cstdint>
#include <vector>

#include "common/reporting.h"
#include "platform/zeroed_allocator.h"
#include "formatter/formatter_names.h"

namespace lit::formatter {

constexpr int max_cross_refs = 32000;
// Added to a section number for an occurrence that is a definition: this
// value with the usual capacities, K times it with --capacity=K, so that it
// stays above every section number.
constexpr uint32_t definition_tag_base = 10240;

class CrossRefs {
 public:
  // k multiplies the records and the definition tag.
  CrossRefs(FormatterNames& names, Reporter& reporter, int k = 1);

  uint32_t definition_tag() const { return definition_tag_; }
  int capacity() const { return max_cross_refs_; }

  // The empty store: no records handed out, nothing pending.
  void reset();

  // An occurrence of identifier or index entry p in section current_section.
  void add_name_ref(NameRef p, int current_section);
  // An occurrence of section name p in section current_section; a section
  // that uses the name again adds nothing.
  void add_section_ref(NameRef p, int current_section);

  uint32_t section_tag(int r) const { return section_tag_[static_cast<size_t>(r)]; }
  int next_ref(int r) const { return static_cast<int>(next_ref_[static_cast<size_t>(r)]); }
  // Relinking, when a list is put in the order it is printed in.
  void set_next_ref(int r, int next) {
    next_ref_[static_cast<size_t>(r)] = static_cast<uint32_t>(next);
  }
  int first_ref(NameRef p) { return static_cast<int>(names_.name_refs(p)); }
  void set_first_ref(NameRef p, int r) { names_.set_name_refs(p, static_cast<uint32_t>(r)); }

  // Whether the next identifier occurrence recorded is a definition (@!,
  // the name after procedure or var, after @d or @f) or a plain use (@?).
  void mark_next_name_defined() { pending_definition_ = definition_tag(); }
  void mark_next_name_used() { pending_definition_ = 0; }
  // Whether the section names recorded from now on are defined there (the
  // name that begins a Pascal part) or used.
  void mark_section_names_defined(bool defined) {
    section_ref_tag_ = defined ? definition_tag() : 0;
  }
  // 0 or definition_tag(): added to the next identifier occurrence recorded.
  uint32_t pending_definition() const { return pending_definition_; }
  // 0 or definition_tag(): added to the next section-name occurrence recorded.
  uint32_t section_ref_tag() const { return section_ref_tag_; }
  int cross_ref_count = 0;

 private:
  uint32_t pending_definition_ = 0;
  uint32_t section_ref_tag_ = 0;
  int new_record(uint32_t tag, int next);

  FormatterNames& names_;
  Reporter& reporter_;
  int max_cross_refs_;
  uint32_t definition_tag_;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> section_tag_;
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> next_ref_;
};

}  // namespace lit::formatter
