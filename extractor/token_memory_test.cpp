/*
 * Checks how the extractor stores texts as bytes spread over zz banks, and how names, section
 * references and section numbers are packed into those bytes. Tokens go into the text being
 * filled, close_text ends it, and filling moves on to the next bank. Text t lies in bank t % zz,
 * from text_start[t] up to text_start[t + zz], which is where the next text of the same bank
 * begins. The tests store through the public calls and then read back bytes, fill counts and
 * links. Running out of room is expected to throw RunStop after a message on the captured console.
 * The later tests cover the wide form used with a capacity factor above 1.
 */
#include "extractor/token_memory.h"

#include <gtest/gtest.h>

namespace lit::extractor {
namespace {

// Gives each test a fresh store in the two-byte form, with banks of 100 bytes so that a few calls
// are enough to fill one.
class TokenMemoryTest : public ::testing::Test {
 protected:
  // Closes a text of n single bytes and returns its number.
  int text_of(int n, uint8_t b = 'x') {
    // With n = 0 nothing is stored and the text is closed empty, which the tests use to step from
    // bank to bank without using up room.
    for (int i = 0; i < n; ++i) tokens.store_token_byte(b);
    tokens.close_text();
    return tokens.last_text;
  }
  // The order of these members matters: each later one is built from references to earlier ones.
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames names{reporter, extractor_bank_capacity};
  TokenMemory tokens{reporter, names, 100};
};

TEST_F(TokenMemoryTest, TextsAreDealtToTheBanksInTurn) {
  for (int t = 1; t <= 17; ++t) EXPECT_EQ(text_of(t), t);
  // Texts 1 to 15 start banks 1 to 15, text 16 starts bank 0, text 17
  // follows text 1 in bank 1.
  for (int t = 1; t <= 16; ++t) EXPECT_EQ(tokens.text_start[t], 0) << t;
  // Text 1 holds one byte, so text 17 begins at offset 1 of bank 1; its 17 bytes bring the end to
  // 18.
  EXPECT_EQ(tokens.text_start[17], 1);
  EXPECT_EQ(tokens.text_start[17 + zz], 1 + 17);
  EXPECT_EQ(tokens.tok_fill[1], 18);
  EXPECT_EQ(tokens.fill_bank, 18 % zz);
}

// A name is 0x8000 plus its index and a section number 0xD000 plus its number: 300 is 256 + 44 and
// gives 129, 44, while 12 gives 208, 12.
TEST_F(TokenMemoryTest, PairsAreStoredHighByteFirst) {
  tokens.store_section_number(12);
  tokens.store_name(300);
  tokens.close_text();
  int bank = tokens.last_text % zz;
  int at = tokens.text_start[tokens.last_text];
  EXPECT_EQ(tokens.byte_at(bank, at), 208);
  EXPECT_EQ(tokens.byte_at(bank, at + 1), 12);
  EXPECT_EQ(tokens.byte_at(bank, at + 2), 129);
  EXPECT_EQ(tokens.byte_at(bank, at + 3), 44);
}

// A character of 128 or more takes a pair of its own, never a name's.
TEST_F(TokenMemoryTest, EightBitCharactersArePairsOfTheirOwn) {
  tokens.store_character('a');
  tokens.store_character(0x80);
  tokens.store_character(0xFF);
  tokens.close_text();
  int bank = tokens.last_text % zz;
  int at = tokens.text_start[tokens.last_text];
  // One byte for 'a' and two for each of the other characters make 5, so the pairs begin at
  // offsets 1 and 3.
  EXPECT_EQ(tokens.text_start[tokens.last_text + zz] - at, 5);
  EXPECT_EQ(tokens.byte_at(bank, at), 'a');
  for (int k : {1, 3}) {
    ASSERT_TRUE(starts_token_pair(tokens.byte_at(bank, at + k)));
    TokenPair p = decode_token_pair(tokens.byte_at(bank, at + k), tokens.byte_at(bank, at + k + 1));
    EXPECT_EQ(p.kind, PairKind::eight_bit);
    EXPECT_EQ(p.index, k == 1 ? 0x80 : 0xFF);
  }
  // The largest name index must still decode as a name, so that the eight-bit pairs and the names
  // do not overlap.
  TokenPair last_name = decode_token_pair(name_token(extractor_max_name_index) >> 8,
                                          name_token(extractor_max_name_index) & 0xFF);
  EXPECT_EQ(last_name.kind, PairKind::name);
  EXPECT_EQ(last_name.index, extractor_max_name_index);
}

// Section numbers below 12287 take the two bytes of their token; every
// larger one takes four bytes more.
TEST_F(TokenMemoryTest, LargeSectionNumbersFollowTheirTokenInFourBytes) {
  tokens.store_section_number(12286);
  EXPECT_EQ(tokens.tok_fill[1], 2);
  tokens.store_section_number(12287);
  EXPECT_EQ(tokens.tok_fill[1], 8);
  tokens.store_section_number(0x7F123456);
  EXPECT_EQ(tokens.tok_fill[1], 14);
  tokens.close_text();
  // 12286 gives 0xD000 + 12286 = 0xFFFE, the last plain token. 0xFFFF announces a long number, so
  // 12287 is written as 255, 255 and then 0, 0, 47, 255, since 47 x 256 + 255 = 12287.
  const uint8_t expected[] = {255, 254, 255, 255, 0, 0, 47, 255, 255, 255, 0x7F, 0x12, 0x34, 0x56};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(tokens.byte_at(1, i), expected[i]) << i;
}

TEST_F(TokenMemoryTest, ALongSectionNumberNeedsRoomForAllSixBytes) {
  text_of(94);  // text 1: six bytes left in bank 1
  // Fifteen empty texts bring the filling round to bank 1 again, for text 17.
  for (int t = 2; t <= 16; ++t) text_of(0);
  tokens.store_section_number(20000);
  EXPECT_EQ(tokens.tok_fill[1], 100);
  tokens.close_text();
  // Text 33 is the next one in bank 1, which is now full.
  for (int t = 18; t <= 32; ++t) text_of(0);
  EXPECT_THROW(tokens.store_section_number(20000), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, token capacity exceeded");
}

TEST_F(TokenMemoryTest, EmptyTextIsLegal) {
  int t = text_of(0);
  EXPECT_EQ(tokens.text_start[t], tokens.text_start[t + zz]);
}

// A named section's chain starts at name_meaning, with 0 for no text yet; name 0 has its chain
// start at text_next[0] instead. Either way a new text is linked at the end, and the last one
// carries section_end_mark.
TEST_F(TokenMemoryTest, SectionChainsKeepTheSourceOrder) {
  NameRef p = 5;
  names.name_meaning[p] = 0;
  // Four pieces: linking the fourth walks two links of the chain.
  int a = text_of(1), b = text_of(1), c = text_of(1), d = text_of(1);
  for (int t : {a, b, c, d}) tokens.link_section_text(p, static_cast<uint32_t>(t));
  EXPECT_EQ(names.name_meaning[p], a);
  EXPECT_EQ(tokens.text_next[a], b);
  EXPECT_EQ(tokens.text_next[b], c);
  EXPECT_EQ(tokens.text_next[c], d);
  EXPECT_EQ(tokens.text_next[d], section_end_mark);

  int e = text_of(1), f = text_of(1);
  tokens.link_section_text(0, static_cast<uint32_t>(e));
  tokens.link_section_text(0, static_cast<uint32_t>(f));
  EXPECT_EQ(tokens.text_next[0], e);
  EXPECT_EQ(tokens.text_next[e], f);
  EXPECT_EQ(tokens.text_next[f], section_end_mark);
}

// Filling a bank to its last byte is no error; the stop comes with the first byte that does not
// fit.
TEST_F(TokenMemoryTest, ABankFillsExactly) {
  text_of(100);  // text 1 fills bank 1
  EXPECT_EQ(console.text(), "");
  for (int t = 2; t <= 16; ++t) text_of(0);
  EXPECT_THROW(tokens.store_token_byte('x'), RunStop);  // text 17, bank 1 again
  EXPECT_EQ(console.text(), "\n! Sorry, token capacity exceeded");
}

TEST_F(TokenMemoryTest, OverflowsAreFatal) {
  text_of(99);
  for (int t = 2; t <= 16; ++t) text_of(0);
  // A name needs two bytes, so a single free byte is not enough.
  EXPECT_THROW(tokens.store_name(1), RunStop);  // one byte left in bank 1
  EXPECT_EQ(console.text(), "\n! Sorry, token capacity exceeded");
}

TEST_F(TokenMemoryTest, Text1984IsTheLast) {
  // Empty texts take no bytes, so the limit on the number of texts is reached before any bank
  // fills.
  for (int t = 1; t <= max_texts; ++t) text_of(0);
  EXPECT_EQ(tokens.last_text, 1984);
  EXPECT_THROW(tokens.close_text(), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, text capacity exceeded");
}

// With --capacity=K, K > 1, every multi-byte token takes three bytes: 128
// plus the top bits of kind x 2^21 + index, then the two lower bytes.
TEST(WideTokenMemory, TokensTakeThreeBytes) {
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames names{reporter, extractor_bank_capacity * 2, 2};
  TokenMemory tokens{reporter, names, 100, 2};
  tokens.store_name(300);
  tokens.store_section_ref(5);
  tokens.store_section_number(12);
  tokens.store_name(9168);  // the last name of a table twice the size
  tokens.close_text();
  // The kinds count as 0 for a name, 1 for a section reference and 2 for a section number. With
  // 2^21 = 0x200000, reference 5 becomes 0x200005 and its first byte 128 + 0x20 = 160; number 12
  // becomes 0x40000C and starts with 192. 9168 is 0x23D0.
  const uint8_t expected[] = {128, 1, 44, 160, 0, 5, 192, 0, 12, 128, 0x23, 0xD0};
  ASSERT_EQ(tokens.tok_fill[1], 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(tokens.byte_at(1, i), expected[i]) << i;
  // The second argument is a byte offset, not a token count: the fourth token starts at 9, the
  // second at 3.
  EXPECT_EQ(tokens.token_at(1, 9).index, 9168);
  EXPECT_EQ(tokens.token_at(1, 3).kind, PairKind::section_ref);
}

TEST(WideTokenMemory, SectionNumbersFromTheLongOneTakeFourBytesMore) {
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames names{reporter, extractor_bank_capacity * 2, 2};
  TokenMemory tokens{reporter, names, 100, 2};
  tokens.store_section_number(12287);  // a plain token in the wide form
  EXPECT_EQ(tokens.tok_fill[1], 3);
  // An index has 21 bits here, and the value with all of them set marks a long number. So 2^21 - 2
  // is the last to fit in three bytes, and 2^21 - 1 takes 3 + 4 = 7, from 6 to 13.
  tokens.store_section_number((1 << 21) - 2);
  EXPECT_EQ(tokens.tok_fill[1], 6);
  tokens.store_section_number((1 << 21) - 1);
  EXPECT_EQ(tokens.tok_fill[1], 13);
  TokenPair t = tokens.token_at(1, 6);
  EXPECT_TRUE(tokens.encoding().is_long_section_number(t));
  EXPECT_FALSE(tokens.encoding().is_long_section_number(tokens.token_at(1, 3)));
}

// Both forms give back what they were given, for every kind and the
// extreme indexes of each.
TEST(TokenEncoding, DecodesWhatItEncodes) {
  for (bool wide : {false, true}) {
    TokenEncoding e(wide);
    for (PairKind kind : {PairKind::name, PairKind::section_ref, PairKind::section_number}) {
      // For section numbers the range ends at the value that marks a long number, which must
      // itself survive encoding and decoding.
      int32_t last =
          kind == PairKind::section_number ? e.long_section_number_value() : e.max_index();
      for (int32_t index : {0, 1, 255, 256, 4584, last - 1, last}) {
        uint8_t bytes[4] = {};
        e.encode(kind, index, bytes);
        // The top bit of the first byte tells a multi-byte token from a character stored as a
        // single byte.
        EXPECT_GE(bytes[0], 128);
        TokenPair t = e.decode(bytes);
        EXPECT_EQ(t.kind, kind) << wide << " " << index;
        EXPECT_EQ(t.index, index) << wide;
      }
    }
  }
}

TEST(WideTokenMemory, TextsAndBanksGrowWithTheCapacity) {
  CapturedConsole console;
  Reporter reporter{console};
  ExtractorNames names{reporter, extractor_bank_capacity * 2, 2};
  TokenMemory tokens{reporter, names, 100, 2};
  for (int t = 1; t <= 2 * max_texts; ++t) tokens.close_text();
  EXPECT_EQ(tokens.last_text, 3968);
  EXPECT_EQ(console.text(), "");
  EXPECT_THROW(tokens.close_text(), RunStop);
  EXPECT_EQ(console.text(), "\n! Sorry, text capacity exceeded");
  // The end mark grows with the capacity too; at 4000 it stays above the last text number, 3968,
  // and cannot be taken for a link to a text.
  EXPECT_EQ(tokens.section_end_mark(), 4000u);
}

}  // namespace
}  // namespace lit::extractor
