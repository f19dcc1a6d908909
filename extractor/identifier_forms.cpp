#include "extractor/identifier_forms.h"

#include <algorithm>

namespace lit::extractor {

int make_identifier_form(const uint8_t* name, int l, uint8_t* out) {
  // Every character is stored at the next place, which only a character
  // other than "_" takes: no branch per character.
  int k = 0;
  for (int i = 0; i < l && k < identifier_output_length; ++i) {
    uint8_t ch = name[i];
    out[k] = ch;
    k += ch != '_';
  }
  return k;
}

IdentifierForm IdentifierForms::make_form(NameRef p) {
  if (p >= start_.size()) {
    size_t size = std::max(static_cast<size_t>(p) + 1, names_.name_kind.size());
    start_.resize(size, 0);
    length_.resize(size, 0);
  }
  uint8_t form[identifier_output_length];
  int k = make_identifier_form(names_.chars(p), names_.length(p), form);
  size_t at = chars_.size();
  chars_.insert(chars_.end(), form, form + k);
  start_[p] = static_cast<uint32_t>(at + 1);
  length_[p] = static_cast<uint8_t>(k);
  return {chars_.data() + at, k};
}

}  // namespace lit::extractor
