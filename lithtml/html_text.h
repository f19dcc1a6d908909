#pragma once
// Text from the document on its way into the page: every character that
// means something in HTML is escaped, and bytes that are not UTF-8 text
// become the replacement character, so that nothing a source holds can put
// markup into the page.

#include <cstddef>
#include <string>
#include <string_view>

namespace lithtml {

// U+FFFD, shown for a byte that is not text.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at p, or 0 if there is none before end.
std::size_t utf8_sequence_length(const unsigned char* p, const unsigned char* end);

// Appends s with &, <, > and " escaped and every control byte or malformed
// sequence replaced; returns the number of bytes replaced.
std::size_t append_escaped(std::string& out, std::string_view s);

// The HTML with its <a ...> and </a> tags taken out (for a copy of a title
// that stands inside another link).
std::string strip_links(std::string_view html);
// The HTML with every tag taken out (for the page's <title>).
std::string strip_tags(std::string_view html);

}  // namespace lithtml
