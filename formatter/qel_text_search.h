#pragma once
// The search that Qel text is skipped and copied by: the text up to the
// next at sign or bar is one run, in which neither pass looks at a byte.
#include <cstdint>

namespace lit::formatter {

// The first at sign or bar in [p, limit), or limit when there is none. The
// callers store an at sign after the line, so they always find one.
const uint8_t* find_at_or_bar(const uint8_t* p, const uint8_t* limit);

// The same search in blocks of the given width: 1, 16 or 32 bytes, the
// last (in steps of two blocks while they fit) only where the machine has
// the instructions for it; the widest it has is what find_at_or_bar uses.
// For comparing the widths in tests.
const uint8_t* find_at_or_bar_in_blocks(int width, const uint8_t* p, const uint8_t* limit);
bool has_blocks_of(int width);

}  // namespace lit::formatter
