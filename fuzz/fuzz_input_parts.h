#pragma once
// How both fuzz targets read their bytes: the first byte holds flags that
// choose the command line, the rest is the master file, a change file and
// an include file, split at the byte 0xFE.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace lit {

struct FuzzInputParts {
  uint8_t flags = 0;
  std::array<std::string, 3> files;  // master, change file, include file
};

// The capacity factor that two bits of the flags choose: the usual one, a
// little more (where the wide tokens first appear), and the factor of the
// large programs.
inline int fuzz_capacity_factor(uint8_t bits) {
  static constexpr int factors[] = {1, 2, 3, 8};
  return factors[bits & 3];
}

inline FuzzInputParts split_fuzz_input(const uint8_t* data, size_t size) {
  FuzzInputParts parts;
  if (size == 0) return parts;
  parts.flags = data[0];
  size_t part = 0;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0xFE && part < 2) {
      ++part;
      continue;
    }
    parts.files[part].push_back(static_cast<char>(data[i]));
  }
  return parts;
}

}  // namespace lit
