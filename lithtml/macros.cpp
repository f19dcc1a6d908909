#include "lithtml/macros.h"

namespace lithtml {

const std::string* Macros::find(std::string_view name) const {
  auto it = names_.find(name);
  return it == names_.end() ? nullptr : it->second;
}

void Macros::define(std::string_view name, std::string_view body) {
  bodies_.emplace_back(body);
  names_[std::string(name)] = &bodies_.back();
}

bool Macros::take(std::size_t depth, std::size_t size) {
  if (depth >= kMaxDepth || expanded_ + size > kMaxExpandedBytes) return false;
  expanded_ += size;
  return true;
}

}  // namespace lithtml
