#pragma once
// Reading the Qel document and writing the page, with the standard library.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lithtml {

// Reads the whole file. A name that does not exist is looked for in its
// folder without regard to letter case, and the one file that matches is
// read (documents often come from systems that ignore case). A byte 26 ends
// the text, as it ends every input file of these programs. Returns false if
// no file could be read.
bool read_document(const std::string& name, std::string& text);

// Writes the pieces one after the other to the file, or to out when name is
// empty. Returns false if that failed.
bool write_page(const std::string& name, std::FILE* out,
                const std::vector<std::string_view>& pieces);

// Whether the two names open the same existing file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace lithtml
