#pragma once
// The end of the document: the list of changed sections, the index of
// identifiers and index entries sorted in the formatter's collating order,
// and the list of section names with where they are defined and used.
#include <array>
#include <cstdint>
#include <vector>

#include "common/reporting.h"
#include "formatter/cross_refs.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "formatter/qel_output.h"
#include "formatter/section_writer.h"
#include "formatter/token_output.h"
#include "formatter/token_store.h"

namespace lit::formatter {

constexpr int collation_size = 230;
// Groups on the sorting stack at once (times the capacity factor, since a
// larger name table can keep more groups waiting).
constexpr int max_sort_groups = 3001;

// Position i holds the character that sorts i-th; 0 ends a name.
const std::array<uint8_t, collation_size>& collation_order();

class IndexWriter {
 public:
  IndexWriter(FormatterNames& names, CrossRefs& refs, TokenStore& store, QelOutput& out,
              TokenOutput& output, SectionWriter& sections, FormatterState& state,
              Reporter& reporter, int k = 1)
      : names_(names),
        refs_(refs),
        store_(store),
        out_(out),
        output_(output),
        sections_(sections),
        state_(state),
        reporter_(reporter),
        bucket_next_(static_cast<size_t>(names.max_index()) + 17),
        max_groups_(max_sort_groups * k),
        sort_groups_(static_cast<size_t>(max_groups_) + 1) {}

  void write_index();
  void write_section_list(NameRef p);

 private:
  struct SortGroup {
    uint8_t depth;
    NameRef first;
  };
  // Enters name p in the bucket of character c.
  void put_in_bucket(NameRef p, uint8_t c) {
    if (index_buckets_[c] == 0) used_buckets_[static_cast<size_t>(used_bucket_count_++)] = c;
    bucket_next_[p] = index_buckets_[c];
    index_buckets_[c] = p;
  }
  void push_buckets(int d);
  void write_entry(NameRef q);
  static uint8_t folded(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c;
  }

  FormatterNames& names_;
  CrossRefs& refs_;
  TokenStore& store_;
  QelOutput& out_;
  TokenOutput& output_;
  SectionWriter& sections_;
  FormatterState& state_;
  Reporter& reporter_;
  std::array<NameRef, 256> index_buckets_{};
  // The characters whose buckets are not empty, in the order first used.
  std::array<uint8_t, 256> used_buckets_{};
  int used_bucket_count_ = 0;
  std::vector<NameRef> bucket_next_;
  int max_groups_;
  std::vector<SortGroup> sort_groups_;
  int sort_group_count_ = 0;
};

}  // namespace lit::formatter
