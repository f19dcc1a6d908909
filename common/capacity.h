#pragma once
// The capacity factor K of a run (--capacity=K): every store that bounds the
// size of one section or one document holds K times its usual amount. With
// K = 1 each capacity, message and threshold is the usual one.
namespace lit {

constexpr int min_capacity_factor = 1;
constexpr int max_capacity_factor = 64;

// The number of bits an index of size 2^base_bits needs to keep the same
// share of free slots when its table grows by the factor k.
constexpr int scaled_index_bits(int base_bits, int k) {
  int bits = base_bits;
  for (int room = 1; room < k; room *= 2) ++bits;
  return bits;
}

}  // namespace lit
