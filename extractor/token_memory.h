#pragma once
// Token memory: the replacement texts of macros and the pieces of Pascal
// text, numbered from 1 and dealt to 16 banks in turn (text t lives in bank
// t mod 16 and ends where text t + 16 of the same bank begins).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/reporting.h"
#include "extractor/extractor_names.h"

namespace lit::extractor {

constexpr int zz = 16;
constexpr int max_texts = 1984;
constexpr uint32_t section_end_mark = 2000;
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

// The form of the multi-byte tokens in a run. With the usual capacities it is
// the two-byte form above. With larger ones (--capacity) the indexes outgrow
// it, and every such token takes three bytes: 128 plus the top seven bits of
// a 23-bit value, then its two lower bytes; the value is the kind (0 name,
// 1 section name, 2 section number, 3 eight-bit character) times 2^21 plus
// the index. A section
// number from long_section_number() on is followed by four bytes, as in the
// two-byte form.
class TokenEncoding {
 public:
  explicit constexpr TokenEncoding(bool wide = false) : wide_(wide) {}

  constexpr bool wide() const { return wide_; }
  // The bytes of a name, section-name or section-number token.
  constexpr int pair_width() const { return wide_ ? 3 : 2; }
  constexpr int32_t long_section_number_value() const {
    return wide_ ? wide_index_limit - 1 : long_section_number;
  }
  // The largest name index a token can carry.
  constexpr int32_t max_index() const {
    return wide_ ? wide_index_limit - 1 : eight_bit_token_base - name_token_base - 1;
  }

  // Writes the token into out[0 .. pair_width()); index is below
  // long_section_number_value() for a section number.
  constexpr void encode(PairKind kind, int32_t index, uint8_t* out) const {
    if (!wide_) {
      uint16_t base = kind == PairKind::name             ? name_token_base
                      : kind == PairKind::section_ref    ? section_ref_token_base
                      : kind == PairKind::section_number ? section_number_token_base
                                                         : eight_bit_token_base;
      uint16_t v = static_cast<uint16_t>(base + index);
      out[0] = static_cast<uint8_t>(v >> 8);
      out[1] = static_cast<uint8_t>(v & 0xFF);
      return;
    }
    uint32_t v = static_cast<uint32_t>(kind) << wide_index_bits | static_cast<uint32_t>(index);
    out[0] = static_cast<uint8_t>(128 | v >> 16);
    out[1] = static_cast<uint8_t>(v >> 8 & 0xFF);
    out[2] = static_cast<uint8_t>(v & 0xFF);
  }
  // Reads the token at in[0 .. pair_width()).
  constexpr TokenPair decode(const uint8_t* in) const {
    if (!wide_) return decode_token_pair(in[0], in[1]);
    uint32_t v =
        static_cast<uint32_t>(in[0] & 0x7F) << 16 | static_cast<uint32_t>(in[1]) << 8 | in[2];
    uint32_t kind = v >> wide_index_bits;
    int32_t index = static_cast<int32_t>(v & (wide_index_limit - 1));
    return {kind == 0   ? PairKind::name
            : kind == 1 ? PairKind::section_ref
            : kind == 2 ? PairKind::section_number
                        : PairKind::eight_bit,
            index};
  }
  // A section number so decoded is followed by four more bytes.
  constexpr bool is_long_section_number(const TokenPair& t) const {
    return t.kind == PairKind::section_number && t.index == long_section_number_value();
  }

 private:
  static constexpr int wide_index_bits = 21;
  static constexpr int32_t wide_index_limit = 1 << wide_index_bits;
  bool wide_;
};

// A numeric macro or a preprocessed string keeps its value v in
// name_meaning as v + 32768, so -32768 to 32767 fit its 16 bits; a
// definition accepts values of a magnitude below the limit.
constexpr int32_t numeric_bias = 32768;
constexpr int32_t numeric_value_limit = 32768;
constexpr uint16_t numeric_meaning(int32_t v) {
  return static_cast<uint16_t>(v + numeric_bias);
}
constexpr int32_t numeric_value(uint32_t meaning) {
  return static_cast<int32_t>(meaning) - numeric_bias;
}

class TokenMemory {
 public:
  // bank_capacity is the size of a bank; k multiplies the number of texts,
  // and with k > 1 the tokens take their wide form.
  TokenMemory(Reporter& reporter, ExtractorNames& names, int bank_capacity, int k = 1);

  void reset();

  [[gnu::always_inline]] void store_token_byte(uint8_t b) {
    int& fill = tok_fill[fill_bank];
    if (fill >= capacity_) token_overflow();
    tok_mem_[static_cast<size_t>(fill_bank) * static_cast<size_t>(capacity_) +
             static_cast<size_t>(fill)] = b;
    ++fill;
  }
  void store_name(NameRef p) {
    // The two-byte form, the usual one, in one test and two stores.
    int& fill = tok_fill[fill_bank];
    if (!encoding_.wide() && fill + 2 <= capacity_) {
      uint16_t v = name_token(p);
      uint8_t* to = tok_mem_.get() + static_cast<size_t>(fill_bank) * static_cast<size_t>(capacity_) +
                    static_cast<size_t>(fill);
      to[0] = static_cast<uint8_t>(v >> 8);
      to[1] = static_cast<uint8_t>(v & 0xFF);
      fill += 2;
      return;
    }
    store_token(PairKind::name, static_cast<int32_t>(p));
  }
  void store_section_ref(NameRef p) { store_token(PairKind::section_ref, static_cast<int32_t>(p)); }
  // A character of a string, a verbatim string or a comment.
  void store_character(uint8_t c) {
    if (c < 128)
      store_token_byte(c);
    else
      store_token(PairKind::eight_bit, c);
  }
  // The section-number token for section s (s >= 0).
  void store_section_number(int32_t s);
  void close_text();
  void link_section_text(NameRef p, uint32_t t);

  const TokenEncoding& encoding() const { return encoding_; }
  // The token that starts at position pos of bank b, which holds
  // encoding().pair_width() bytes from there on.
  TokenPair token_at(int b, int pos) const { return encoding_.decode(bank(b) + pos); }
  int text_capacity() const { return max_texts_; }
  // The link of the last piece of a section: above every text number.
  uint32_t section_end_mark() const { return section_end_mark_; }

  // A macro argument is a short-lived text on top of the store: closed
  // like any text but standing alone, and dropped again once its macro has
  // been read. Returns the argument's text number.
  uint32_t close_argument_text();
  void drop_argument_text();

  // Each bank is a contiguous run of the store.
  const uint8_t* bank(int b) const {
    return tok_mem_.get() + static_cast<size_t>(b) * static_cast<size_t>(capacity_);
  }
  uint8_t byte_at(int b, int pos) const { return bank(b)[pos]; }

  std::array<int, zz> tok_fill{};
  std::vector<uint32_t> text_start;
  std::vector<uint32_t> text_next;
  int text_count = 1;
  int fill_bank = 1;
  int last_text = 0;
  uint32_t program_tail = 0;

 private:
  [[noreturn]] void token_overflow();
  void store_token(PairKind kind, int32_t index);

  Reporter& reporter_;
  ExtractorNames& names_;
  int capacity_;
  TokenEncoding encoding_;
  int max_texts_;
  uint32_t section_end_mark_;
  // The banks, one after another. A byte is read only after it was stored,
  // so the store is not cleared first: a page that no token reaches is
  // never touched.
  std::unique_ptr<uint8_t[]> tok_mem_;
};

}  // namespace lit::extractor
