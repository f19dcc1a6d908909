#pragma once
// Reading the Qel document and writing the page, with the standard library.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lithtml {

// The file a document's name means: the name itself if there is such a
// file, else the one file in its folder whose name equals it when letter
// case is ignored (documents often come from systems that ignore case).
// Empty if there is none.
std::string resolve_document(const std::string& name);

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

// Opens a page for writing. An existing file is written over rather than
// emptied first: its blocks are used again, which is much faster when a
// large page is made anew; end_page closes it and cuts it to the length
// written. Returns nullptr if the file cannot be opened.
std::FILE* begin_page(const std::string& name);
bool end_page(std::FILE* file, const std::string& name, std::uintmax_t length);

// Whether the two names open the same existing file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace lithtml
