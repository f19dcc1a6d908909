/*
 * Appends tokens to the one open text, in bank fill_bank; closing a text moves on to the next
 * bank. Section pieces are then chained through text_next, starting from the meaning of the
 * section name or, for the program, from text_next[0]. Callers store, close and only then link, as
 * linking needs the text number.
 */
#include "extractor/token_memory.h"

namespace lit::extractor {

TokenMemory::TokenMemory(Reporter& reporter, ExtractorNames& names, int bank_capacity, int k)
    : text_start(static_cast<size_t>(extractor::section_end_mark) * static_cast<size_t>(k) + 1),
      text_next(text_start.size()),
      reporter_(reporter),
      names_(names),
      capacity_(bank_capacity),
      encoding_(k > 1),
      max_texts_(extractor::max_texts * k),
      section_end_mark_(extractor::section_end_mark * static_cast<uint32_t>(k)),
      tok_mem_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(zz) *
                                                         static_cast<size_t>(bank_capacity))) {
  reset();
}

void TokenMemory::reset() {
  tok_fill.fill(0);
  std::fill(text_start.begin(), text_start.end(), 0);
  std::fill(text_next.begin(), text_next.end(), 0);
  text_count = 1;
  fill_bank = 1;
  last_text = 0;
  program_tail = 0;
  names_.set_meaning(0, 0);
}

void TokenMemory::token_overflow() {
  reporter_.report_overflow("token");
}

void TokenMemory::store_token(PairKind kind, int32_t index) {
  int width = encoding_.pair_width();
  if (tok_fill[fill_bank] + width > capacity_) token_overflow();
  uint8_t bytes[4] = {};
  encoding_.encode(kind, index, bytes);
  for (int i = 0; i < width; ++i) store_token_byte(bytes[i]);
}

void TokenMemory::store_section_number(int32_t s) {
  int32_t long_number = encoding_.long_section_number_value();
  if (s < long_number) {
    store_token(PairKind::section_number, s);
    return;
  }
  if (tok_fill[fill_bank] + encoding_.pair_width() + long_section_number_bytes > capacity_)
    token_overflow();
  // In the two-byte form 12287 is stored as 53248 + 12287 = 65535 and then the bytes 0, 0, 47,
  // 255.
  store_token(PairKind::section_number, long_number);
  uint32_t v = static_cast<uint32_t>(s);
  for (int shift = 8 * (long_section_number_bytes - 1); shift >= 0; shift -= 8)
    store_token_byte(static_cast<uint8_t>(v >> shift));
}

void TokenMemory::close_text() {
  if (text_count > max_texts_) reporter_.report_overflow("text");
  last_text = text_count;
  // The fill level is both the end of this text and the start of the one 16 numbers on: closing
  // text 1 at 40 sets text_start[17] to 40.
  text_start[static_cast<size_t>(text_count + zz)] = static_cast<uint32_t>(tok_fill[fill_bank]);
  ++text_count;
  fill_bank = text_count % zz;
}

uint32_t TokenMemory::close_argument_text() {
  if (text_count > max_texts_) reporter_.report_overflow("text");
  uint32_t t = static_cast<uint32_t>(text_count);
  text_start[t + zz] = static_cast<uint32_t>(tok_fill[fill_bank]);
  text_next[t] = 0;
  ++text_count;
  fill_bank = text_count % zz;
  return t;
}

void TokenMemory::drop_argument_text() {
  --text_count;
  fill_bank = text_count % zz;
  // Undoes the latest close only: with text_count back at 20, bank 4 is cut to where text 20
  // began, so arguments must be dropped in reverse order.
  tok_fill[fill_bank] = static_cast<int>(text_start[static_cast<size_t>(text_count)]);
}

void TokenMemory::link_section_text(NameRef p, uint32_t t) {
  if (p == 0) {
    // program_tail starts at 0, so the first piece hangs on text_next[0], and later ones need no
    // walk along the chain.
    text_next[program_tail] = t;
    program_tail = t;
  } else if (names_.name_meaning[p] == 0) {
    names_.set_meaning(p, t);
  } else {
    uint32_t q = names_.name_meaning[p];
    while (text_next[q] < section_end_mark_) q = text_next[q];
    text_next[q] = t;
  }
  text_next[t] = section_end_mark_;
}

}  // namespace lit::extractor
