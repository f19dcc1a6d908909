#include "extractor/extractor_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/console.h"

namespace lit::extractor {
namespace {

// Every text has its own entry, found again by each later lookup: texts of
// every length the index takes in one way or another (below eight, nine
// to sixteen, longer), which differ from each other in one byte at any
// place, a byte above 127 too.
TEST(ExtractorNamesTest, EachTextHasOneEntryFoundAgain) {
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames names(reporter, extractor_bank_capacity);
  std::vector<std::string> texts;
  for (int l = 1; l <= 40; ++l) {
    std::string base;
    for (int i = 0; i < l; ++i) base.push_back(static_cast<char>('a' + (i * 7) % 26));
    texts.push_back(base);
    for (int at : {0, l / 2, l - 1}) {
      std::string t = base;
      t[static_cast<size_t>(at)] = 'Z';
      texts.push_back(t);
      t[static_cast<size_t>(at)] = '\xe9';
      texts.push_back(t);
    }
  }
  auto lookup = [&](const std::string& t) {
    return names.lookup_name(kind_ordinary, reinterpret_cast<const uint8_t*>(t.data()),
                             static_cast<int>(t.size()));
  };
  std::map<std::string, NameRef> first;
  for (const std::string& t : texts)
    if (!first.count(t)) first[t] = lookup(t);
  std::map<NameRef, std::string> owner;
  for (const auto& [t, p] : first) {
    EXPECT_TRUE(owner.emplace(p, t).second) << t << " shares its entry";
    EXPECT_EQ(names.length(p), static_cast<int>(t.size()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.chars(p)), t.size()), t);
  }
  for (const std::string& t : texts) EXPECT_EQ(lookup(t), first[t]) << t;
}

}  // namespace
}  // namespace lit::extractor
