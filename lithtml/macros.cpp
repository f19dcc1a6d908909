/*
 * Stores macro bodies by name and keeps running totals of what their expansion reads and writes:
 * take() refuses a body beforehand, output_over() judges what the page has already gained.
 */
#include "lithtml/macros.h"

namespace lithtml {

const std::string* Macros::find(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second;
}

void Macros::define(std::string_view name, std::string_view body) {
  // Appending to a deque leaves its elements in place, so the pointers in names_ and those find()
  // gave out survive redefinitions.
  bodies_.emplace_back(body);
  names_[std::string(name)] = &bodies_.back();
}

bool Macros::take(std::size_t depth, std::size_t size, std::uint64_t document_bytes) {
  if (depth >= kMaxDepth || expanded_ + size > kBodyFactor * document_bytes + kBodyAllowance) {
    return false;
  }
  expanded_ += size;
  return true;
}

void Macros::begin_output(std::string_view name, std::uint64_t page_bytes) {
  expanding_ = true;
  outer_name_ = name;
  page_at_begin_ = page_bytes;
}

void Macros::end_output(std::uint64_t page_bytes) {
  output_before_ += page_bytes - page_at_begin_;
  expanding_ = false;
}

bool Macros::output_over(std::uint64_t page_bytes, std::uint64_t document_bytes) const {
  std::uint64_t added = output_before_ + (expanding_ ? page_bytes - page_at_begin_ : 0);
  // A document of 15 bytes may gain 4 * 15 + 4096 = 4156 bytes.
  return added > kOutputFactor * document_bytes + kOutputAllowance;
}

}  // namespace lithtml
