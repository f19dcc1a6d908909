#pragma once
// Token memory: the replacement texts of macros and the pieces of Pascal
// text, numbered from 1 and dealt to 16 banks in turn (text t lives in bank
// t mod 16 and ends where text t + 16 of the same bank begins).
#include <array>
#include <cstdint>
#include <vector>

#include "common/extractor_names.h"
#include "common/reporting.h"

namespace lit {

constexpr int zz = 16;
constexpr int max_texts = 1984;
constexpr uint16_t section_end_mark = 2000;
constexpr int tok_bank_default_capacity = 15000;
constexpr uint8_t param_token = 0;

// The encoding of tokens inside a text, written here once. A byte below 128
// is a token by itself; a byte of 128 or more starts a two-byte token whose
// 16-bit value, high byte first, is a base plus an index: a name entry, a
// section name, or a section number.
constexpr uint16_t name_token_base = 32768;            // + name index
constexpr uint16_t section_ref_token_base = 43008;     // + section name
constexpr uint16_t section_number_token_base = 53248;  // + section number
// A byte of 128 or more inside a string, a verbatim string or a comment
// (kept by the eight-bit option) is carried by a token of its own: as a byte
// by itself it would start a two-byte token. The range lies above every
// name index and below the section names.
constexpr uint16_t eight_bit_token_base = 40960;  // + the byte
static_assert(name_token_base + extractor_max_name_index < eight_bit_token_base &&
              eight_bit_token_base + 256 <= section_ref_token_base);
// Section numbers below this one are carried in the two-byte token itself.
// A larger one is stored as the token that would carry this number,
// followed by the section number in four bytes, high byte first, so every
// number the section counter reaches has a token.
constexpr int32_t long_section_number = 12287;
constexpr uint16_t long_section_number_token = section_number_token_base + long_section_number;
constexpr int long_section_number_bytes = 4;

constexpr bool starts_token_pair(uint8_t first) {
  return first >= 128;
}
constexpr uint16_t name_token(NameRef p) {
  return static_cast<uint16_t>(name_token_base + p);
}
constexpr uint16_t section_ref_token(NameRef p) {
  return static_cast<uint16_t>(section_ref_token_base + p);
}
// Only for s below long_section_number; store_section_number takes any s.
constexpr uint16_t section_number_token(int32_t s) {
  return static_cast<uint16_t>(section_number_token_base + s);
}

enum class PairKind { name, section_ref, section_number, eight_bit };
struct TokenPair {
  PairKind kind;
  int32_t index;  // the name entry, the section name or the section number
};
constexpr TokenPair decode_token_pair(uint8_t first, uint8_t second) {
  uint16_t v = static_cast<uint16_t>(first << 8 | second);
  if (v >= eight_bit_token_base && v < eight_bit_token_base + 256)
    return {PairKind::eight_bit, v - eight_bit_token_base};
  if (v < section_ref_token_base) return {PairKind::name, v - name_token_base};
  if (v < section_number_token_base) return {PairKind::section_ref, v - section_ref_token_base};
  return {PairKind::section_number, v - section_number_token_base};
}
// The section number of a decoded pair is followed by four more bytes.
constexpr bool is_long_section_number(const TokenPair& t) {
  return t.kind == PairKind::section_number && t.index == long_section_number;
}

// A numeric macro or a preprocessed string keeps its value v in
// name_meaning as v + 32768, so -32768 to 32767 fit its 16 bits; a
// definition accepts values of a magnitude below the limit.
constexpr int32_t numeric_bias = 32768;
constexpr int32_t numeric_value_limit = 32768;
constexpr uint16_t numeric_meaning(int32_t v) {
  return static_cast<uint16_t>(v + numeric_bias);
}
constexpr int32_t numeric_value(uint16_t meaning) {
  return static_cast<int32_t>(meaning) - numeric_bias;
}

class TokenMemory {
 public:
  TokenMemory(Reporter& reporter, ExtractorNames& names, int bank_capacity);

  void reset();

  void store_token_byte(uint8_t b) {
    int& fill = tok_fill[fill_bank];
    if (fill >= capacity_) token_overflow();
    tok_mem_[static_cast<size_t>(fill_bank) * static_cast<size_t>(capacity_) +
             static_cast<size_t>(fill)] = b;
    ++fill;
  }
  void store_token_pair(uint16_t v);
  void store_name(NameRef p) { store_token_pair(name_token(p)); }
  void store_section_ref(NameRef p) { store_token_pair(section_ref_token(p)); }
  // A character of a string, a verbatim string or a comment.
  void store_character(uint8_t c) {
    if (c < 128)
      store_token_byte(c);
    else
      store_token_pair(static_cast<uint16_t>(eight_bit_token_base + c));
  }
  // The section-number token for section s (s >= 0).
  void store_section_number(int32_t s);
  void close_text();
  void link_section_text(NameRef p, uint16_t t);

  // A macro argument is a short-lived text on top of the store: closed
  // like any text but standing alone, and dropped again once its macro has
  // been read. Returns the argument's text number.
  uint16_t close_argument_text();
  void drop_argument_text();

  // Each bank is a contiguous run of the store.
  const uint8_t* bank(int b) const {
    return tok_mem_.data() + static_cast<size_t>(b) * static_cast<size_t>(capacity_);
  }
  uint8_t byte_at(int b, int pos) const { return bank(b)[pos]; }

  std::array<int, zz> tok_fill{};
  std::array<uint16_t, section_end_mark + 1> text_start{};
  std::array<uint16_t, section_end_mark + 1> text_next{};
  int text_count = 1;
  int fill_bank = 1;
  int last_text = 0;
  uint16_t program_tail = 0;

 private:
  [[noreturn]] void token_overflow();

  Reporter& reporter_;
  ExtractorNames& names_;
  int capacity_;
  std::vector<uint8_t> tok_mem_;
};

}  // namespace lit
