/*
 * Tests the name tables of the extractor and the formatter through their lookups, together with
 * the word compare and hash beneath them. A lookup either finds an existing entry or appends one,
 * so the tests follow the returned indexes, which count up from 1. Messages are read from a
 * captured console, and an exceeded capacity shows as a RunStop exception. Several tests depend on
 * the order of lookups, because it decides which bank a name falls into and which of two names
 * came first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "extractor/extractor_names.h"
#include "formatter/formatter_names.h"

namespace lit {
namespace {

// A literal passed here becomes a temporary string that lives until the end of the full
// expression: long enough for the lookup, but the pointer must not be kept.
const uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

std::string numbered(const char* stem, int i) {
  std::string s = stem;
  s += std::to_string(i);
  return s;
}

// The word compare and the hash read names in loads that overlap; each
// length from empty to past two words must still tell every one-byte
// difference, read nothing outside the text (the sanitizer build checks
// that, the texts standing alone on the heap), and hash equal texts at
// different places alike.
TEST(NameBytes, CompareAndHashTellEveryByteAtEveryLength) {
  // Lengths 0 to 7 go through short_word and the rest through load8. At 9 to 15 the last load
  // overlaps the one before; at 8, 16 and 24 the loads meet exactly.
  for (int l = 0; l <= 24; ++l) {
    std::vector<uint8_t> a(static_cast<size_t>(l)), b(static_cast<size_t>(l));
    // Since 7 and 26 have no common factor, no letter repeats within 24 bytes, so a load from a
    // wrong place would not go unnoticed by chance.
    for (int i = 0; i < l; ++i) a[static_cast<size_t>(i)] = b[static_cast<size_t>(i)] =
        static_cast<uint8_t>('a' + (i * 7) % 26);
    const uint8_t* pa = a.data();
    const uint8_t* pb = b.data();
    EXPECT_TRUE(same_bytes(pa, pb, l)) << l;
    EXPECT_EQ(NameTable::index_hash64(pa, l, 5), NameTable::index_hash64(pb, l, 5)) << l;
    for (int i = 0; i < l; ++i) {
      // These flip the lowest and the highest bit of a byte, so losing either end of it in a word
      // would show.
      for (uint8_t d : {uint8_t{1}, uint8_t{0x80}}) {
        b[static_cast<size_t>(i)] ^= d;
        EXPECT_FALSE(same_bytes(pa, pb, l)) << "length " << l << " byte " << i;
        EXPECT_NE(NameTable::index_hash64(pa, l, 5), NameTable::index_hash64(pb, l, 5))
            << "length " << l << " byte " << i;
        // The same xor again restores the byte, so a and b differ in one place at a time.
        b[static_cast<size_t>(i)] ^= d;
      }
    }
  }
}

// Gives each test its own empty table. text_of prints into a console of its own, so that the
// shared console holds only what the reporter wrote.
class ExtractorNameTable : public ::testing::Test {
 protected:
  NameRef look(extractor::NameKind k, const std::string& s) {
    return names.lookup_name(k, bytes(s), static_cast<int>(s.size()));
  }
  std::string text_of(NameRef p) {
    CapturedConsole c;
    names.print_name(c, p);
    return c.text();
  }
  // The order of these members matters: they are constructed as declared, and the reporter needs
  // the console as the names need the reporter.
  CapturedConsole console;
  Reporter reporter{console};
  extractor::ExtractorNames names{reporter, extractor::extractor_bank_capacity};
};

TEST_F(ExtractorNameTable, EqualTextsShareOneEntry) {
  NameRef a = look(extractor::kind_ordinary, "alpha");
  NameRef b = look(extractor::kind_ordinary, "beta");
  // The first name gets index 1 because name_count starts there.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(look(extractor::kind_ordinary, "alpha"), a);
  EXPECT_NE(look(extractor::kind_ordinary, "Alpha"), a);  // letter case counts
  EXPECT_EQ(text_of(a), "alpha");
  // name_count is the first index not yet in use, so print_name must refuse it.
  EXPECT_EQ(text_of(names.name_count), "IMPOSSIBLE");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ExtractorNameTable, ConflictInTheFirst25Characters) {
  // Both names begin with the 25 letters a to y and differ only after them. The message shows the
  // one entered first, and the lookup returns instead of stopping the run.
  std::string first = "abcdefghijklmnopqrstuvwxyFIRST";
  look(extractor::kind_ordinary, first);
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxySECOND");
  EXPECT_EQ(console.text(), "\n! Identifier conflict with " + first);
  EXPECT_EQ(reporter.run_status(), RunStatus::error);
}

TEST_F(ExtractorNameTable, NoConflictBelow25Characters) {
  // The first two names are 24 characters long and differ in the last one. The fourth is the third
  // without its final y, so again no 25 characters are shared.
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwA");
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwB");
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxy");
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ExtractorNameTable, ConflictWithAName25Long) {
  // A name of exactly 25 characters is already long enough to conflict with a longer one that
  // begins with it.
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxy");
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(console.text(), "\n! Identifier conflict with abcdefghijklmnopqrstuvwxy");
}

TEST_F(ExtractorNameTable, MacroNamesAreNotCheckedForConflicts) {
  // The macro is entered first, so the ordinary name after it would meet it if macros took part in
  // the check.
  look(extractor::kind_simple, "abcdefghijklmnopqrstuvwxyFIRST");
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxySECOND");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ExtractorNameTable, DefinitionsAfterUseAndTwice) {
  NameRef p = look(extractor::kind_ordinary, "used");
  // A simple macro may be defined after its name was used: the entry keeps its index and changes
  // its kind without a message.
  EXPECT_EQ(look(extractor::kind_simple, "used"), p);
  EXPECT_EQ(console.text(), "");
  EXPECT_EQ(names.name_kind[p], extractor::kind_simple);

  NameRef q = look(extractor::kind_ordinary, "early");
  // For a numeric macro the earlier use is an error, yet the lookup still returns the same entry.
  EXPECT_EQ(look(extractor::kind_numeric, "early"), q);
  EXPECT_EQ(console.text(), "\n! This identifier has already appeared");
  console.clear();

  // A second definition is reported as well, and its kind replaces the earlier one.
  EXPECT_EQ(look(extractor::kind_parametric, "used"), p);
  EXPECT_EQ(console.text(), "\n! This identifier was defined before");
  EXPECT_EQ(names.name_kind[p], extractor::kind_parametric);
}

TEST_F(ExtractorNameTable, DefinedNameLeavesThePrefixChain) {
  // Once defined, an identifier no longer takes part in the conflict check.
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxyFIRST");
  // The definition changes the kind of the existing entry. Without this step the next lookup would
  // report a conflict, as the two names share a to y.
  look(extractor::kind_simple, "abcdefghijklmnopqrstuvwxyFIRST");
  look(extractor::kind_ordinary, "abcdefghijklmnopqrstuvwxySECOND");
  EXPECT_EQ(console.text(), "");
}

TEST_F(ExtractorNameTable, Index4584IsTheLast) {
  for (int i = 1; i <= 4584; ++i) ASSERT_EQ(look(extractor::kind_ordinary, numbered("n", i)), i);
  EXPECT_EQ(console.text(), "");
  // Caught by hand instead of with EXPECT_THROW, because the exit code is tested too; FAIL covers
  // a lookup that returns.
  try {
    look(extractor::kind_ordinary, "one_more");
    FAIL();
  } catch (const RunStop& s) {
    EXPECT_EQ(s.exit_code, 3);
  }
  EXPECT_EQ(console.text(), "\n! Sorry, name capacity exceeded");
}

TEST(ExtractorNameBanks, BankFilledExactly) {
  CapturedConsole console;
  Reporter reporter(console);
  extractor::ExtractorNames names(reporter, 10);
  // Entries 1 and 17 share bank 1 of capacity 10.
  std::string six(6, 'a'), four = "bbbb", more = "c";
  names.lookup_name(extractor::kind_ordinary, bytes(six), 6);
  // Entries 2 to 16 go to the other fifteen banks, which makes the next name entry 17, back in
  // bank 1.
  for (int i = 2; i <= 16; ++i) {
    std::string s = numbered("x", i);
    names.lookup_name(extractor::kind_ordinary, bytes(s), static_cast<int>(s.size()));
  }
  names.lookup_name(extractor::kind_ordinary, bytes(four), 4);
  // The capacity test is for more than the capacity, so 6 + 4 = 10 characters still fit.
  EXPECT_EQ(names.bank_fill[1], 10);
  // These entries bring the next index to 33, and 33 mod 16 is 1 again. The bank is full by then,
  // so two more characters must stop the run.
  for (int i = 18; i <= 32; ++i) {
    std::string s = numbered("y", i);
    names.lookup_name(extractor::kind_ordinary, bytes(s), static_cast<int>(s.size()));
  }
  EXPECT_EQ(console.text(), "");
  EXPECT_THROW(names.lookup_name(extractor::kind_ordinary, bytes("zz"), 2), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, byte memory capacity exceeded");
}

// With --capacity=2 twice as many names; the index that finds them keeps
// them apart however many there are.
TEST(ExtractorNameTableTwice, Index9168IsTheLast) {
  CapturedConsole console;
  Reporter reporter(console);
  // The bank capacity is passed already doubled, while the last argument doubles the number of
  // names: 2 x 4584 = 9168.
  extractor::ExtractorNames names(reporter, 2 * extractor::extractor_bank_capacity, 2);
  for (int i = 1; i <= 9168; ++i) {
    std::string s = numbered("n", i);
    ASSERT_EQ(names.lookup_name(extractor::kind_ordinary, bytes(s), static_cast<int>(s.size())), i);
  }
  // The table is full at this point, so each of these ten samples must be found; entering it anew
  // would stop the run.
  for (int i = 1; i <= 9168; i += 997) {
    std::string s = numbered("n", i);
    EXPECT_EQ(names.lookup_name(extractor::kind_ordinary, bytes(s), static_cast<int>(s.size())), i);
  }
  EXPECT_EQ(console.text(), "");
  EXPECT_THROW(names.lookup_name(extractor::kind_ordinary, bytes("one_more"), 8), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, name capacity exceeded");
}

// Stands in for the real string numbering and remembers the last text it was given, so that a test
// can tell whether a lookup called it.
class StringsCounted : public extractor::StringNumbering {
 public:
  uint16_t number_string(const uint8_t* text, int l, int dc) override {
    last = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(l));
    last_double = dc;
    // A fixed number, which the test expects to find again as the meaning of the entry.
    return 777;
  }
  std::string last;
  int last_double = -1;
};

TEST_F(ExtractorNameTable, StringsAreNumberedOnceAndNeverConflict) {
  StringsCounted strings;
  names.set_string_numbering(&strings);
  // The leading quote makes this a string: although the lookup asks for an ordinary name, the
  // entry becomes numeric.
  std::string s = "\"abcdefghijklmnopqrstuvwxyz1";
  NameRef p = names.lookup_name(extractor::kind_ordinary, bytes(s), static_cast<int>(s.size()), 0);
  EXPECT_EQ(names.name_kind[p], extractor::kind_numeric);
  EXPECT_EQ(names.name_meaning[p], 777);
  EXPECT_EQ(strings.last, s);
  // Emptied so that a second call would show. The repeated lookup must find the entry without
  // numbering the string again.
  strings.last.clear();
  EXPECT_EQ(names.lookup_name(extractor::kind_ordinary, bytes(s), static_cast<int>(s.size()), 0),
            p);
  EXPECT_EQ(strings.last, "");
  // Shares its first 27 characters with s, the quote and the alphabet, which would be a conflict
  // between identifiers.
  std::string t = "\"abcdefghijklmnopqrstuvwxyz2";
  names.lookup_name(extractor::kind_ordinary, bytes(t), static_cast<int>(t.size()), 0);
  EXPECT_EQ(console.text(), "");
}

TEST(FormatterNameTable, OneEntryPerCategory) {
  CapturedConsole console;
  Reporter reporter(console);
  formatter::FormatterNames names(reporter);
  // Entered with category 7 and then found with 0: an ordinary lookup accepts the entry of a
  // reserved word, while categories 1 and 2 each get their own.
  NameRef reserved = names.lookup_name(7, bytes("begin"), 5);
  EXPECT_EQ(names.lookup_name(0, bytes("begin"), 5), reserved);
  NameRef index = names.lookup_name(1, bytes("begin"), 5);
  EXPECT_NE(index, reserved);
  EXPECT_EQ(names.lookup_name(1, bytes("begin"), 5), index);
  NameRef other = names.lookup_name(2, bytes("begin"), 5);
  EXPECT_NE(other, index);
  // The other way round: an ordinary entry that exists already does not satisfy a lookup with
  // category 1.
  NameRef plain = names.lookup_name(0, bytes("x1"), 2);
  EXPECT_NE(names.lookup_name(1, bytes("x1"), 2), plain);
  EXPECT_EQ(names.name_refs(plain), 0);
}

// Texts that share what a lookup compares first: the first eight
// characters, or all of a shorter text. Each stays its own entry and is
// found again, also once the format definitions have changed categories.
TEST(FormatterNameTable, TextsThatShareTheirStartStayApart) {
  CapturedConsole console;
  Reporter reporter(console);
  formatter::FormatterNames names(reporter);
  // Contains the empty text, lengths on both sides of eight, and pairs that differ only in the
  // first, the eighth or the last character.
  std::vector<std::string> texts = {"", "a", "ab", "abc", "abcd", "abcdefg", "abcdefgh",
                                    "abcdefghi", "abcdefghj", "abcdefgh_abcdefgh",
                                    "abcdefgh_abcdefgi", "bbcdefgh_abcdefgh", "abcdefgx"};
  // Enough of them that they meet in the index, at most slots apart.
  // Longer ones first, so that a text met on the way to a shorter one may
  // begin with it.
  for (int i = 0; i < 4000; ++i) texts.push_back("abcdefgh" + std::to_string(i));
  // After the reversal texts[0] is abcdefgh3999; texts[5] and texts[9], used further down, are
  // abcdefgh3994 and abcdefgh3990.
  std::reverse(texts.begin(), texts.end());
  std::vector<NameRef> refs;
  for (const std::string& t : texts)
    refs.push_back(names.lookup_name(0, bytes(t), static_cast<int>(t.size())));
  // Each lookup entered a new name, numbered in turn.
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(refs[i], refs[0] + i) << texts[i];
  // A format definition gives an entry a reserved word's category; an
  // ordinary lookup still finds it, a lookup with another one does not.
  names.set_category(refs[5], 9);
  // The lookup with 0 must return the old index for all texts, including texts[5], which now has
  // category 9.
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    EXPECT_EQ(names.lookup_name(0, bytes(t), static_cast<int>(t.size())), refs[i]) << t;
  }
  EXPECT_EQ(names.lookup_name(9, bytes(texts[5]), static_cast<int>(texts[5].size())), refs[5]);
  // 8 is neither the category of the entry nor an ordinary lookup, so the same text gets a second
  // entry.
  NameRef again = names.lookup_name(8, bytes(texts[5]), static_cast<int>(texts[5].size()));
  EXPECT_NE(again, refs[5]);
  // The index classes keep their own entries of the same texts.
  for (uint16_t category = 1; category <= 3; ++category) {
    // The first lookup in a class makes an entry apart from the ordinary one, and the second must
    // find that entry again.
    NameRef p = names.lookup_name(category, bytes(texts[9]), static_cast<int>(texts[9].size()));
    EXPECT_NE(p, refs[9]);
    EXPECT_EQ(names.lookup_name(category, bytes(texts[9]), static_cast<int>(texts[9].size())), p);
  }
}

TEST(FormatterNameTable, Index4984IsTheLast) {
  CapturedConsole console;
  Reporter reporter(console);
  formatter::FormatterNames names(reporter);
  for (int i = 1; i <= 4984; ++i) {
    std::string s = numbered("n", i);
    ASSERT_EQ(names.lookup_name(0, bytes(s), static_cast<int>(s.size())), i);
  }
  // zz is new and would need index 4985; a name already in the table would not reach the capacity
  // test.
  EXPECT_THROW(names.lookup_name(0, bytes("zz"), 2), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, name capacity exceeded");
}

TEST(FormatterNameTable, TwiceTheCapacityHolds9968NamesAnd12800CharactersABank) {
  CapturedConsole console;
  Reporter reporter(console);
  formatter::FormatterNames names(reporter, 2);
  EXPECT_EQ(names.bank_capacity(), 12800);
  // The names are short enough to leave the banks far from full, so it is the name capacity that
  // ends the run, at 2 x 4984 entries.
  for (int i = 1; i <= 9968; ++i) {
    std::string s = numbered("n", i);
    ASSERT_EQ(names.lookup_name(0, bytes(s), static_cast<int>(s.size())), i);
  }
  EXPECT_THROW(names.lookup_name(0, bytes("zz"), 2), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, name capacity exceeded");

  // Entry 17 shares bank 1 with entry 1: 12800 characters fill it exactly.
  formatter::FormatterNames banks(reporter, 2);
  // Two texts of half a bank each: 6400 + 6400 = 12800.
  std::string big(6400, 'a'), second(6400, 'b');
  banks.lookup_name(0, bytes(big), 6400);
  // Fifteen short names fill the indexes between, so that the second long text becomes entry 17.
  for (int i = 2; i <= 16; ++i) {
    std::string s = numbered("x", i);
    banks.lookup_name(0, bytes(s), static_cast<int>(s.size()));
  }
  banks.lookup_name(0, bytes(second), 6400);
  // Reaching this line shows that an exact fit is accepted; one character more in the second text
  // would have stopped the run.
  EXPECT_EQ(banks.bank_fill[1], 12800);
}

}  // namespace
}  // namespace lit
