#pragma once
// The ways line_pass.h can pass lines: byte by byte, and in blocks of 16 or
// 32 bytes where the processor has them. The functions of line_pass.h take
// the widest the processor has; tests compare every path with the bytes.
#include <cstddef>
#include <cstdint>

namespace lit::line_pass_paths {

enum class Path { bytes, blocks16, blocks32 };

bool available(Path path);
// The widest path available.
Path widest();

size_t pass_lines_not_at(Path path, const uint8_t* p, size_t n, int& lines);
size_t pass_lines_not_control(Path path, const uint8_t* p, size_t n, int& lines);
size_t pass_lines_without(Path path, const uint8_t* p, size_t n, uint8_t other_stop, int& lines);
int take_plain_line(Path path, const uint8_t* p, size_t n, uint8_t* out, size_t& used);

}  // namespace lit::line_pass_paths
