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

// From the line start p[0], passes the whole lines of p[0..n) up to the
// first line that may be a control line or an include line (one that begins
// with "@" and then x, y or z in either case, or i, or with "@" as the last
// byte of p), or that holds a byte 26, or that does not end in p[0..n) for
// certain. Returns where it stops, a line start, and adds the lines passed
// to lines.
size_t pass_lines_not_control(const uint8_t* p, size_t n, int& lines);

// Whether a line that begins with "@" and then c may be a control line or
// an include line: c is x, y or z in either case, or i.
inline bool may_be_control(uint8_t c) {
  return static_cast<uint8_t>((c | 0x20) - 'x') <= 2 || c == 'i';
}

// From the line start p[0], passes the whole lines of p[0..n) that hold no
// "@", no other_stop and no byte 26, and have at most 255 characters before
// their end, up to the first line that does not, or that does not end in
// p[0..n) for certain. Returns where it stops, a line start, and adds the
// lines passed to lines.
size_t pass_lines_without(const uint8_t* p, size_t n, uint8_t other_stop, int& lines);

// Bytes past a plain line that take_plain_line may write into its output.
constexpr size_t plain_line_overrun = 32;

// The usual line at p[0]: printable ASCII of at most 255 characters, ended
// by a line feed or by a carriage return with or without one after it, the
// whole of it and its end in p[0..n) for certain. Copies its characters to
// out (which has room for 255 + plain_line_overrun bytes: bytes after the
// line may be written too), sets used to the bytes it takes with its end,
// and returns its length; returns -1 for any other line (and takes nothing;
// out may then hold anything).
int take_plain_line(const uint8_t* p, size_t n, uint8_t* out, size_t& used);

}  // namespace lit
