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
constexpr uint16_t name_token_base = 32768;            // + name index
constexpr uint16_t section_ref_token_base = 43008;     // + section name
constexpr uint16_t section_number_token_base = 53248;  // + section number
// Section numbers below this one are carried in the two-byte token itself.
// A larger one is stored as the token that would carry this number,
// followed by the section number in four bytes, high byte first, so every
// number the section counter reaches has a token.
constexpr int32_t long_section_number = 12287;
constexpr uint16_t long_section_number_token = section_number_token_base + long_section_number;
constexpr int long_section_number_bytes = 4;

class TokenMemory {
 public:
  TokenMemory(Reporter& reporter, ExtractorNames& names, int bank_capacity);

  int tok_bank_capacity() const { return capacity_; }
  void reset();

  void store_token_byte(uint8_t b) {
    int& fill = tok_fill[fill_bank];
    if (fill >= capacity_) token_overflow();
    tok_mem_[static_cast<size_t>(fill_bank) * static_cast<size_t>(capacity_) +
             static_cast<size_t>(fill)] = b;
    ++fill;
  }
  void store_token_pair(uint16_t v);
  // The section-number token for section s (s >= 0).
  void store_section_number(int32_t s);
  void close_text();
  void link_section_text(NameRef p, uint16_t t);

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
