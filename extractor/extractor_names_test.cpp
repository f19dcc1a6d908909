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

// A new identifier that agrees with an earlier one in its first 25
// characters is reported with the latest such one still an identifier
// (one defined since as a macro no longer counts), among many others.
TEST(ExtractorNamesTest, ConflictsAreReportedWithTheLatestAgreeingIdentifier) {
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames names(reporter, extractor_bank_capacity);
  auto enter = [&](const std::string& t, NameKind kind = kind_ordinary) {
    console.clear();
    names.lookup_name(kind, reinterpret_cast<const uint8_t*>(t.data()), static_cast<int>(t.size()));
    std::string out = console.text();
    const std::string mark = "! Identifier conflict with ";
    size_t at = out.find(mark);
    if (at == std::string::npos) return std::string();
    at += mark.size();
    return out.substr(at, out.find('.', at) - at);
  };
  const std::string a25(25, 'a');
  for (int i = 0; i < 3000; ++i) EXPECT_EQ(enter("name" + std::to_string(i) + "_x"), "");
  struct Step {
    std::string text;
    NameKind kind;
    std::string conflict;
  } steps[] = {
      {a25 + "x1", kind_ordinary, ""},
      {a25 + "x2", kind_ordinary, a25 + "x1"},
      {a25, kind_ordinary, a25 + "x2"},
      {a25 + "x2", kind_simple, ""},  // defined: off the chain
      {a25 + "x3", kind_ordinary, a25},
      {std::string(24, 'a'), kind_ordinary, ""},  // shorter than 25: no conflict
      {std::string(24, 'a') + "b", kind_ordinary, ""},
      {std::string(24, 'a') + "bcd", kind_ordinary, std::string(24, 'a') + "b"},
      {a25 + "x1", kind_ordinary, ""},  // known: no new entry
  };
  for (const Step& step : steps) EXPECT_EQ(enter(step.text, step.kind), step.conflict) << step.text;
}

}  // namespace
}  // namespace lit::extractor
