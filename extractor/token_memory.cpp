/*
 * Bytes go to the open text, number text_count, at the fill of its bank; closing it moves on to
 * the next bank. The start of text t + 16 doubles as the end of text t, so one entry serves both.
 * Closed pieces are chained through text_next, per section name or for the program.
 */
#include "extractor/token_memory.h"

namespace lit {

TokenMemory::TokenMemory(Reporter& reporter, ExtractorNames& names, int bank_capacity)
    : reporter_(reporter),
      names_(names),
      capacity_(bank_capacity),
      tok_mem_(static_cast<size_t>(zz) * static_cast<size_t>(bank_capacity)) {
  reset();
}

void TokenMemory::reset() {
  tok_fill.fill(0);
  text_start.fill(0);
  text_next.fill(0);
  text_count = 1;
  fill_bank = 1;
  last_text = 0;
  program_tail = 0;
  names_.name_meaning[0] = 0;
}

void TokenMemory::token_overflow() {
  reporter_.report_overflow("token");
}

void TokenMemory::store_token_pair(uint16_t v) {
  // Room for both bytes is checked first, so an overflow never leaves half a pair.
  if (tok_fill[fill_bank] + 2 > capacity_) token_overflow();
  store_token_byte(static_cast<uint8_t>(v >> 8));
  store_token_byte(static_cast<uint8_t>(v & 0xFF));
}

void TokenMemory::store_section_number(int32_t s) {
  if (s < long_section_number) {
    store_token_pair(section_number_token(s));
    return;
  }
  if (tok_fill[fill_bank] + 2 + long_section_number_bytes > capacity_) token_overflow();
  store_token_pair(long_section_number_token);
  uint32_t v = static_cast<uint32_t>(s);
  // Section 20000 is stored as 255, 255, 0, 0, 78, 32.
  for (int shift = 8 * (long_section_number_bytes - 1); shift >= 0; shift -= 8)
    store_token_byte(static_cast<uint8_t>(v >> shift));
}

void TokenMemory::close_text() {
  // Text 1984 still fits: its end goes to text_start[2000], the last entry.
  if (text_count > max_texts) reporter_.report_overflow("text");
  last_text = text_count;
  text_start[text_count + zz] = static_cast<uint16_t>(tok_fill[fill_bank]);
  ++text_count;
  fill_bank = text_count % zz;
}

uint16_t TokenMemory::close_argument_text() {
  if (text_count > max_texts) reporter_.report_overflow("text");
  uint16_t t = static_cast<uint16_t>(text_count);
  text_start[t + zz] = static_cast<uint16_t>(tok_fill[fill_bank]);
  text_next[t] = 0;
  ++text_count;
  fill_bank = text_count % zz;
  return t;
}

void TokenMemory::drop_argument_text() {
  --text_count;
  fill_bank = text_count % zz;
  // The fill falls back to the argument's start, so arguments must be dropped newest first.
  tok_fill[fill_bank] = text_start[text_count];
}

void TokenMemory::link_section_text(NameRef p, uint16_t t) {
  if (p == 0) {
    // With program_tail still 0, the first piece lands in text_next[0], the head of the program
    // chain.
    text_next[program_tail] = t;
    program_tail = t;
  } else if (names_.name_meaning[p] == 0) {
    names_.name_meaning[p] = t;
  } else {
    uint16_t q = names_.name_meaning[p];
    while (text_next[q] < section_end_mark) q = text_next[q];
    text_next[q] = t;
  }
  text_next[t] = section_end_mark;
}

}  // namespace lit
