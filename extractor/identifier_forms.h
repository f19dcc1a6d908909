#pragma once
// The form in which each identifier is written to the Pascal file: its
// underscores dropped and its first 30 characters kept. A form is made once,
// when its name is first written, and taken from here every time after.
#include <cstdint>
#include <vector>

#include "extractor/extractor_names.h"

namespace lit::extractor {

constexpr int identifier_output_length = 30;

struct IdentifierForm {
  const uint8_t* chars;
  int length;
};

// The output form of the l characters of a name, made into out (which holds
// identifier_output_length bytes); returns its length.
int make_identifier_form(const uint8_t* name, int l, uint8_t* out);

class IdentifierForms {
 public:
  explicit IdentifierForms(const ExtractorNames& names) : names_(names) {}

  // The form of identifier p. Its characters stay valid until the next call.
  // An entry keeps its characters once it is made, so its form is made
  // once; the entries made while the program is written are macro
  // arguments, which are never written as identifiers.
  IdentifierForm form(NameRef p) {
    if (p < start_.size() && start_[p] != 0)
      // Offset first: while no form has characters, data() may be null.
      return {chars_.data() + (start_[p] - 1), static_cast<int>(length_[p])};
    return make_form(p);
  }

 private:
  IdentifierForm make_form(NameRef p);

  const ExtractorNames& names_;
  // For each entry, one more than where its form starts in chars_, or 0
  // while it has none; and the form's length.
  std::vector<uint32_t> start_;
  std::vector<uint8_t> length_;
  std::vector<uint8_t> chars_;
};

}  // namespace lit::extractor
