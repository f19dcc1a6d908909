#include "extractor/identifier_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"

namespace lit::extractor {
namespace {

// The form written the plain way: every "_" dropped, the first 30 of the
// other characters kept.
std::string plain_form(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '_' && out.size() < 30) out.push_back(c);
  return out;
}

std::string text_of(IdentifierForm f) {
  return std::string(reinterpret_cast<const char*>(f.chars), static_cast<size_t>(f.length));
}

TEST(IdentifierFormsTest, GivesThePlainFormOnFirstAndLaterWrites) {
  const std::vector<std::string> names = {
      "ab",
      "v1114_state",
      "__",
      "_a_b_",
      "a_very_long_identifier_with_many_parts_in_it",
      std::string(30, 'x'),
      std::string(31, 'y'),
      std::string(29, 'z') + "_" + "tail",
      std::string(40, '_') + "end",
      std::string(255, 'q'),
      std::string(254, '_') + "w",
      "\xe4\xf6_\xfc\xdf_bytes_above_127",
  };
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames table(reporter, extractor_bank_capacity);
  IdentifierForms forms(table);
  std::vector<NameRef> refs;
  for (const std::string& n : names)
    refs.push_back(table.lookup_name(kind_ordinary, reinterpret_cast<const uint8_t*>(n.data()),
                                     static_cast<int>(n.size())));
  // Twice over, in turn: the second round takes the forms made in the first.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(text_of(forms.form(refs[i])), plain_form(names[i])) << names[i] << " " << round;
}

// The first form made may be empty (a name of underscores only): no form
// has characters yet, and the empty one is found again all the same.
TEST(IdentifierFormsTest, AnEmptyFirstFormIsFoundAgain) {
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames table(reporter, extractor_bank_capacity);
  IdentifierForms forms(table);
  NameRef p = table.lookup_name(kind_ordinary, reinterpret_cast<const uint8_t*>("__"), 2);
  for (int round = 0; round < 2; ++round) EXPECT_EQ(text_of(forms.form(p)), "") << round;
}

}  // namespace
}  // namespace lit::extractor
