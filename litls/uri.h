#pragma once
// File URIs as editors send them, and the columns of the protocol: a
// position counts UTF-16 code units, the programs count bytes.
#include <string>
#include <string_view>

namespace lit::litls {

// The host path of a file: URI, or empty for any other URI.
std::string uri_to_path(std::string_view uri);
std::string path_to_uri(std::string_view path);

// The UTF-16 column of byte column b of a line (UTF-8; a byte that does
// not begin a valid sequence counts as one unit), and back. Columns past
// the end of the line are counted as single units past it.
int utf16_column(std::string_view line, int b);
int byte_column(std::string_view line, int u);

// The directory of a path ("." for a bare name) and its last component.
std::string directory_of(const std::string& path);
std::string file_part(const std::string& path);

}  // namespace lit::litls
