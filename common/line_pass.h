#pragma once
// Passing over whole lines of a read buffer without taking them into the
// line: a reader that only looks for a few characters (an at sign, a bar)
// lets the lines that hold none of them go by, and only counts them. Line
// ends are those of reading: a carriage return with or without a line feed
// after it, or a line feed; a byte 26 ends the file.
#include <cstddef>
#include <cstdint>

namespace lit {

// The position of the first carriage return, line feed or byte 26 in
// p[0..n), or n.
size_t find_line_stop(const uint8_t* p, size_t n);

// From the line start p[0] (neither "@" nor byte 26), passes the whole lines
// of p[0..n) up to the first line that begins with "@" or byte 26, or that
// holds a byte 26, or that does not end in p[0..n) for certain (a carriage
// return as the last byte may yet be followed by a line feed). Returns where
// it stops, a line start, and adds the lines passed to lines.
size_t pass_lines_not_at(const uint8_t* p, size_t n, int& lines);

// From the line start p[0], passes the whole lines of p[0..n) that hold no
// "@", no other_stop and no byte 26, and have at most 255 characters before
// their end, up to the first line that does not, or that does not end in
// p[0..n) for certain. Returns where it stops, a line start, and adds the
// lines passed to lines.
size_t pass_lines_without(const uint8_t* p, size_t n, uint8_t other_stop, int& lines);

}  // namespace lit
