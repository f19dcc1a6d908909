#include "litmap/origin_recorder.h"

#include <algorithm>
#include <iterator>

#include "extractor/change_merger.h"
#include "extractor/expander.h"
#include "extractor/extractor_names.h"
#include "extractor/pascal_writer.h"
#include "extractor/token_memory.h"

namespace lit::litmap {

OriginRecorder::OriginRecorder()
    : chains(1), breakpoints_(extractor::zz), levels_(extractor::max_expansion_depth + 2) {}

void OriginRecorder::attach(const extractor::ExtractionView& view) {
  view_.emplace(view);
}

int32_t OriginRecorder::place_here(int column) {
  const extractor::ChangeMerger& m = view_->merger;
  InputPlace p;
  if (m.active_changes > 0) {
    p.stream = m.change_stack[static_cast<size_t>(m.active_changes)];
    p.count = m.change_line_no[static_cast<size_t>(p.stream)];
  } else {
    p.count = m.line_number;
  }
  p.column = column;
  p.section = view_->current_section;
  places.push_back(p);
  return static_cast<int32_t>(places.size() - 1);
}

void OriginRecorder::section_started() {
  int pos = std::max(0, view_->line.line_pos - 2);
  section_starts_[view_->current_section] = place_here(pos + 1);
}

void OriginRecorder::token_started(int pos) {
  const extractor::TokenMemory& t = view_->tokens;
  int bank = t.fill_bank;
  int fill = t.tok_fill[static_cast<size_t>(bank)];
  auto& b = breakpoints_[static_cast<size_t>(bank)];
  // Only the token taken last before a byte is stored counts for it, so a
  // token that stores nothing gives its place to the next one.
  if (!b.empty() && b.back().first == fill) {
    int32_t keep = b.back().second;
    int32_t fresh = place_here(pos + 1);
    places[static_cast<size_t>(keep)] = places[static_cast<size_t>(fresh)];
    places.pop_back();
    return;
  }
  b.emplace_back(fill, place_here(pos + 1));
}

// Once phase one is over, every stored byte takes the place of the last
// token taken before it was stored.
void OriginRecorder::build_byte_origins() {
  const extractor::TokenMemory& t = view_->tokens;
  byte_origins_.assign(extractor::zz, {});
  for (int bank = 0; bank < extractor::zz; ++bank) {
    auto& out = byte_origins_[static_cast<size_t>(bank)];
    const auto& b = breakpoints_[static_cast<size_t>(bank)];
    size_t k = 0;
    int32_t place = -1;
    int fill = t.tok_fill[static_cast<size_t>(bank)];
    out.resize(static_cast<size_t>(fill));
    for (int pos = 0; pos < fill; ++pos) {
      while (k < b.size() && b[k].first <= pos) place = b[k++].second;
      out[static_cast<size_t>(pos)] = Origin{place, 0};
    }
  }
  breakpoints_.clear();
  byte_origins_built_ = true;
}

Origin OriginRecorder::stored_origin(int bank, int pos) const {
  const auto& v = byte_origins_[static_cast<size_t>(bank)];
  if (pos < 0 || static_cast<size_t>(pos) >= v.size()) return {};
  return v[static_cast<size_t>(pos)];
}

// A byte of a macro's text is written where the macro was defined and came
// in through the level's use; an argument's bytes carry their full origin.
Origin OriginRecorder::effective(int bank, int pos, int depth) const {
  Origin o = stored_origin(bank, pos);
  static const Level none{};
  size_t slot = static_cast<size_t>(std::max(depth, 0));
  const Level& l = slot < levels_.size() ? levels_[slot] : none;
  if (l.kind == LevelKind::parameter) return o;
  return Origin{o.place, l.chain};
}

Origin OriginRecorder::section_start(int32_t s) const {
  auto it = section_starts_.find(s);
  if (it == section_starts_.end()) return {};
  return Origin{it->second, 0};
}

void OriginRecorder::token_read(uint32_t text, int pos) {
  if (!byte_origins_built_) build_byte_origins();
  int bank = static_cast<int>(text % extractor::zz);
  const extractor::TokenMemory& t = view_->tokens;
  const extractor::TokenEncoding& e = t.encoding();
  last_byte_ = t.byte_at(bank, pos);
  last_pair_kind_ = -1;
  last_read_ = effective(bank, pos, view_->expander.expansion_depth());
  if (extractor::starts_token_pair(static_cast<uint8_t>(last_byte_)) &&
      pos + e.pair_width() - 1 < t.tok_fill[static_cast<size_t>(bank)]) {
    extractor::TokenPair pair = t.token_at(bank, pos);
    last_pair_kind_ = static_cast<int>(pair.kind);
    if (pair.kind == extractor::PairKind::section_number && !e.is_long_section_number(pair))
      last_read_ = section_start(pair.index);
  }
}

void OriginRecorder::level_entered(NameRef p) {
  int depth = view_->expander.expansion_depth();
  // A run with larger capacities may nest deeper than the usual stack.
  size_t slot = static_cast<size_t>(std::max(depth, 0));
  if (slot >= levels_.size()) levels_.resize(slot + 1);
  Level& l = levels_[slot];
  const extractor::ExtractorNames& names = view_->names;
  if (last_byte_ == extractor::param_token ||
      (last_pair_kind_ == static_cast<int>(extractor::PairKind::name) && names.length(p) == 0)) {
    l = Level{LevelKind::parameter, 0};
    return;
  }
  if (last_pair_kind_ == static_cast<int>(extractor::PairKind::section_ref)) {
    l = Level{LevelKind::section, 0};
    return;
  }
  std::string name;
  for (int i = 0; i < names.length(p); ++i) name.push_back(static_cast<char>(names.char_at(p, i)));
  auto key = std::pair(name, last_read_);
  auto it = chain_index_.find(key);
  int32_t chain;
  if (it != chain_index_.end()) {
    chain = it->second;
  } else {
    chain = static_cast<int32_t>(chains.size());
    chains.push_back({name, last_read_});
    chain_index_.emplace(key, chain);
  }
  l = Level{LevelKind::macro, chain};
}

// The argument's bytes are those of the calling text, except that a
// parameter token of an enclosing call becomes a two-byte name token.
void OriginRecorder::argument_taken(uint32_t text, int from, int to) {
  if (!byte_origins_built_) build_byte_origins();
  const extractor::TokenMemory& t = view_->tokens;
  int depth = view_->expander.expansion_depth();
  int src_bank = static_cast<int>(text % extractor::zz);
  int pair_width = t.encoding().pair_width();
  int dest_bank = t.fill_bank;
  int dest = t.text_start[static_cast<size_t>(t.text_count)];
  int dest_end = t.tok_fill[static_cast<size_t>(dest_bank)];
  auto& out = byte_origins_[static_cast<size_t>(dest_bank)];
  if (out.size() < static_cast<size_t>(dest_end)) out.resize(static_cast<size_t>(dest_end));
  for (int pos = from; pos < to && dest < dest_end;) {
    uint8_t a = t.byte_at(src_bank, pos);
    Origin o = effective(src_bank, pos, depth);
    int width = extractor::starts_token_pair(a) ? pair_width : 1;
    int dest_width = a == extractor::param_token ? pair_width : width;
    for (int i = 0; i < dest_width && dest < dest_end; ++i) out[static_cast<size_t>(dest++)] = o;
    pos += width;
  }
}

void OriginRecorder::section_ended(int32_t s) {
  last_read_ = section_start(s);
  last_byte_ = -1;
  last_pair_kind_ = -1;
}

// The characters appended since the last event belong to the item being
// written then.
void OriginRecorder::sync() {
  size_t n = static_cast<size_t>(std::max(0, view_->writer.pas_len()));
  if (mirror_.size() > n) mirror_.resize(n);
  while (mirror_.size() < n) mirror_.push_back(attribution_);
}

void OriginRecorder::item_begins() {
  sync();
  // What "@]" settles still goes to the assembler with the origin of the
  // item it belongs to; the object code then takes its statements'.
  if (last_byte_ == extractor::x_asm_end) {
    if (in_block_) statements_.clear();
    in_block_ = false;
    return;
  }
  attribution_ = last_read_;
  // A second "@[" inside a block is ignored, and so is its place.
  if (last_byte_ == extractor::x_asm_begin && !in_block_) {
    in_block_ = true;
    block_origin_ = last_read_;
    inline_input_.clear();
  }
}

void OriginRecorder::run_opened() {
  held_origin_ = attribution_;
}

void OriginRecorder::held_write(bool begins) {
  sync();
  if (begins) {
    saved_attribution_ = attribution_;
    attribution_ = held_origin_;
  } else {
    attribution_ = saved_attribution_;
  }
}

void OriginRecorder::line_flushing() {
  sync();
}

void OriginRecorder::line_flushed(int written, int removed) {
  // A line of an assembler block went to the assembler's input whole.
  if (written < 0) inline_input_.insert(inline_input_.end(), mirror_.begin(), mirror_.end());
  if (written >= 0) {
    size_t w = std::min(static_cast<size_t>(written), mirror_.size());
    pascal_lines.emplace_back(mirror_.begin(), mirror_.begin() + static_cast<long>(w));
  }
  size_t r = std::min(static_cast<size_t>(std::max(0, removed)), mirror_.size());
  mirror_.erase(mirror_.begin(), mirror_.begin() + static_cast<long>(r));
  sync();
}

// A statement is placed where its first character came from; a position
// the input never had (it cannot happen) falls back to the block.
void OriginRecorder::statement_started(int input_pos, int object_pos) {
  Origin o = block_origin_;
  if (input_pos >= 0 && static_cast<size_t>(input_pos) < inline_input_.size() &&
      inline_input_[static_cast<size_t>(input_pos)].place >= 0)
    o = inline_input_[static_cast<size_t>(input_pos)];
  statements_.emplace_back(object_pos, o);
}

// Each character of object code belongs to the statement that began last
// at or before its position.
void OriginRecorder::object_char_copied(int index) {
  sync();
  auto after = std::upper_bound(statements_.begin(), statements_.end(), index,
                                [](int i, const std::pair<int, Origin>& s) { return i < s.first; });
  attribution_ = after == statements_.begin() ? block_origin_ : std::prev(after)->second;
}

}  // namespace lit::litmap
