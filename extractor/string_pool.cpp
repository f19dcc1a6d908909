/*
 * Gives a string that is not a single character the next number and writes its length in two
 * digits and its characters to the pool file, while a check sum runs over the same data. complete
 * ends the file with that sum in nine digits. Without a pool file the numbers and the sum advance
 * all the same.
 */
#include "extractor/string_pool.h"

#include <string>

#include "common/char_table.h"
#include "extractor/token_memory.h"

namespace lit::extractor {

// Doubling first makes the sum depend on the order of its input: 271828 followed by 5 gives
// 543661.
void StringPool::add_to_sum(int c) {
  int64_t s = 2 * static_cast<int64_t>(pool_sum_) + c;
  while (s > pool_sum_modulus) s -= pool_sum_modulus;
  pool_sum_ = static_cast<int32_t>(s);
}

void StringPool::put(uint8_t c) {
  if (pool_file_) pool_file_->put(printable(reporter_.character_table(), c));
}

uint16_t StringPool::number_string(const uint8_t* text, int l, int double_count) {
  // The length counts the opening quote, so a lone A has l = 2 and gives 65 + 32768 = 32833.
  if (l - double_count == 2) return numeric_meaning(text[1]);
  uint16_t value = numeric_meaning(string_count_);
  int n = l - double_count - 1;
  if (n > 99) reporter_.report_error("! Preprocessed string is too long");
  ++string_count_;
  put(static_cast<uint8_t>(48 + n / 10));
  put(static_cast<uint8_t>(48 + n % 10));
  add_to_sum(n);
  for (int i = 1; i < l;) {
    uint8_t c = text[i];
    put(c);
    add_to_sum(c);
    i += (c == '"' || c == '@') ? 2 : 1;
  }
  if (pool_file_) pool_file_->end_line();
  return value;
}

// The check-sum line is written and the file closed before the count is
// shown, so that the count never announces a pool that could not be written.
bool StringPool::complete(Console& console) {
  if (string_count_ <= first_string_number) return false;
  if (pool_file_) {
    std::string digits(9, '0');
    int32_t s = pool_sum_;
    for (int i = 8; i >= 0; --i) {
      digits[static_cast<size_t>(i)] = static_cast<char>('0' + s % 10);
      s /= 10;
    }
    pool_file_->put('*');
    pool_file_->write(digits);
    pool_file_->end_line();
    pool_file_->close();
  }
  console.line_break();
  console.write(std::to_string(string_count_ - first_string_number) +
                " strings written to string pool file.");
  return true;
}

}  // namespace lit::extractor
