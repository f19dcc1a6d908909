#include "formatter/index_writer.h"

#include "formatter/qel_macros.h"
#include "formatter/word_categories.h"

namespace lit::formatter {

// Capital letters have no place here because names are folded to lower case first: 256 codes less
// 26 capitals gives the 230 positions.
const std::array<uint8_t, collation_size>& collation_order() {
  static const std::array<uint8_t, collation_size> order = [] {
    std::array<uint8_t, collation_size> o{};
    int i = 0;
    o[i++] = 0;
    o[i++] = ' ';
    for (int c = 1; c <= 31; ++c) o[i++] = static_cast<uint8_t>(c);
    for (int c = '!'; c <= '/'; ++c) o[i++] = static_cast<uint8_t>(c);
    for (int c = ':'; c <= '@'; ++c) o[i++] = static_cast<uint8_t>(c);
    for (int c = '['; c <= '^'; ++c) o[i++] = static_cast<uint8_t>(c);
    o[i++] = '`';
    for (int c = '{'; c <= 255; ++c) o[i++] = static_cast<uint8_t>(c);
    o[i++] = '_';
    for (int c = 'a'; c <= 'z'; ++c) o[i++] = static_cast<uint8_t>(c);
    for (int c = '0'; c <= '9'; ++c) o[i++] = static_cast<uint8_t>(c);
    return o;
  }();
  return order;
}

namespace {

// The position of each character in the collating order; the upper-case
// letters, folded before the names are sorted, have none.
const std::array<uint8_t, 256>& collation_rank() {
  static const std::array<uint8_t, 256> rank = [] {
    std::array<uint8_t, 256> r{};
    const auto& order = collation_order();
    for (int i = 0; i < collation_size; ++i)
      r[order[static_cast<size_t>(i)]] = static_cast<uint8_t>(i);
    return r;
  }();
  return rank;
}

}  // namespace

void IndexWriter::write_index() {
  if (state_.any_change) {
    // Just the changed sections, separated by ", ", the last one followed by ".".
    out_.end_output_line();
    out_.put_text(qel::changed_sections);
    bool first = true;
    for (int k = 1; k <= state_.current_section; ++k) {
      if (!state_.section_changed[static_cast<size_t>(k)]) continue;
      if (!first) out_.put_text(", ");
      out_.put_section_number(k);
      first = false;
    }
    out_.put_char('.');
  }
  out_.end_output_line();
  out_.put_text(qel::index_start);
  out_.end_output_line();

  index_buckets_.fill(0);
  used_bucket_count_ = 0;
  for (int h = 0; h < NameTable::chain_count; ++h) {
    for (NameRef p = names_.hash_heads[static_cast<size_t>(h)]; p != 0; p = names_.name_link[p]) {
      if (names_.name_refs(p) == 0) continue;
      uint8_t c = names_.length(p) > 0 ? folded(names_.char_at(p, 0)) : 0;
      put_in_bucket(p, c);
    }
  }
  sort_group_count_ = 0;
  push_buckets(1);
  while (sort_group_count_ > 0) {
    SortGroup g = sort_groups_[static_cast<size_t>(sort_group_count_)];
    if (bucket_next_[g.first] != 0 && g.depth != 255) {
      --sort_group_count_;
      for (NameRef p = g.first; p != 0;) {
        NameRef next = bucket_next_[p];
        uint8_t c = names_.length(p) > g.depth ? folded(names_.char_at(p, g.depth)) : 0;
        put_in_bucket(p, c);
        p = next;
      }
      push_buckets(g.depth + 1);
    } else {
      --sort_group_count_;
      for (NameRef p = g.first; p != 0; p = bucket_next_[p]) write_entry(p);
    }
  }
  out_.put_text(qel::names_start);
  out_.end_output_line();
}

void IndexWriter::push_buckets(int d) {
  // The buckets in use go on the stack from the last in the collating
  // order to the first, so that the first comes off first; only they are
  // looked at, in order of their rank.
  const auto& rank = collation_rank();
  int n = used_bucket_count_;
  for (int i = 1; i < n; ++i) {
    uint8_t c = used_buckets_[static_cast<size_t>(i)];
    int j = i;
    for (; j > 0 && rank[used_buckets_[static_cast<size_t>(j - 1)]] < rank[c]; --j)
      used_buckets_[static_cast<size_t>(j)] = used_buckets_[static_cast<size_t>(j - 1)];
    used_buckets_[static_cast<size_t>(j)] = c;
  }
  used_bucket_count_ = 0;
  for (int k = 0; k < n; ++k) {
    uint8_t c = used_buckets_[static_cast<size_t>(k)];
    if (sort_group_count_ >= max_groups_) reporter_.report_overflow("sorting");
    ++sort_group_count_;
    // A name can be at most 255 characters long when it is sorted by its
    // 255th; past that its group counts as equal names.
    uint8_t depth = rank[c] == 0 || d >= 255 ? 255 : static_cast<uint8_t>(d);
    sort_groups_[static_cast<size_t>(sort_group_count_)] = SortGroup{depth, index_buckets_[c]};
    index_buckets_[c] = 0;
  }
}

void IndexWriter::write_entry(NameRef q) {
  out_.put_text(qel::index_entry);
  WordCategory category = names_.name_category(q);
  if (category == wc_ordinary)
    out_.put_text(names_.length(q) == 1 ? qel::one_letter : qel::identifier);
  else if (category == wc_index_custom)
    out_.put_text(qel::custom_index);
  else if (category == wc_index_mono)
    out_.put_text(qel::typewriter);
  else if (is_reserved_word(category))
    out_.put_text(qel::reserved_word);
  out_.put_identifier(names_, q);

  int previous = 0;
  for (int r = refs_.first_ref(q); r != 0;) {
    int next = refs_.next_ref(r);
    refs_.set_next_ref(r, previous);
    previous = r;
    r = next;
  }
  refs_.set_first_ref(q, previous);
  for (int r = previous; r != 0; r = refs_.next_ref(r)) {
    out_.put_text(", ");
    uint32_t tag = refs_.section_tag(r);
    if (tag >= refs_.definition_tag()) {
      out_.put_text(qel::defining_section);
      out_.put_section_number(tag - refs_.definition_tag());
      out_.put_char(']');
    } else {
      out_.put_section_number(tag);
    }
  }
  out_.put_char('.');
  out_.end_output_line();
}

void IndexWriter::write_section_list(NameRef p) {
  // The tree is walked with an explicit stack: a name table of thousands of
  // section names entered in sorted order makes a tree as deep as it is long.
  std::vector<NameRef> pending;
  for (;;) {
    while (p != 0) {
      pending.push_back(p);
      p = names_.name_link[p];
    }
    if (pending.empty()) return;
    p = pending.back();
    pending.pop_back();
    out_.put_text(qel::index_entry);
    store_.empty();
    output_.reset_stack();
    store_.append_token(store_.section_name_token(p));
    output_.write_tokens();
    sections_.write_section_refs(output_.current_ref(), 0);
    out_.end_output_line();
    p = names_.name_category(p);
  }
}

}  // namespace lit::formatter
