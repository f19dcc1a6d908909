#pragma once
// Preprocessed strings: a one-character string stands for its code, every
// other one gets a number from 256 on and a line in the pool file; a check
// sum over the pool lines ends the file.
#include <cstdint>
#include <memory>

#include "common/line_buffer.h"
#include "extractor/extractor_names.h"
#include "platform/files.h"

namespace lit::extractor {

constexpr int32_t pool_sum_start = 271828;
constexpr int32_t pool_sum_modulus = 536870839;
constexpr int first_string_number = 256;

class StringPool final : public StringNumbering {
 public:
  explicit StringPool(Reporter& reporter) : reporter_(reporter) {}

  void set_pool_file(std::unique_ptr<WriteBuffer> file) { pool_file_ = std::move(file); }
  bool has_pool_file() const { return pool_file_ != nullptr; }

  uint16_t number_string(const uint8_t* text, int l, int double_count) override;

  int string_count() const { return string_count_; }
  int32_t pool_sum() const { return pool_sum_; }

  // At the end of the run: the count on the console and the check-sum line,
  // or false when no string was numbered (the caller removes the file).
  bool complete(Console& console);
  // Gives the completed pool file its final name.
  void commit() {
    if (pool_file_) pool_file_->commit();
  }

 private:
  void add_to_sum(int c);
  void put(uint8_t c);

  Reporter& reporter_;
  std::unique_ptr<WriteBuffer> pool_file_;
  int string_count_ = first_string_number;
  int32_t pool_sum_ = pool_sum_start;
};

}  // namespace lit::extractor
