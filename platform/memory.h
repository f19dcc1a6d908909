#pragma once
// What the start-up may ask of memory: whether a block of a given size can
// be had, and how large the largest free block is. This machine has ample
// memory; tests use LimitedMemory to exercise the sizing and its messages.
#include <cstddef>
#include <limits>

namespace lit {

class Memory {
 public:
  virtual ~Memory() = default;
  // Obtains a block of the given size; false when it cannot be had.
  virtual bool obtain(size_t bytes) = 0;
  virtual size_t largest_free_block() const = 0;
};

class AmpleMemory final : public Memory {
 public:
  bool obtain(size_t) override { return true; }
  size_t largest_free_block() const override { return std::numeric_limits<size_t>::max(); }
};

// A fixed budget that every obtained block uses up.
class LimitedMemory final : public Memory {
 public:
  explicit LimitedMemory(size_t budget) : free_(budget) {}
  bool obtain(size_t bytes) override {
    if (bytes > free_) return false;
    free_ -= bytes;
    return true;
  }
  size_t largest_free_block() const override { return free_; }

 private:
  size_t free_;
};

}  // namespace lit
