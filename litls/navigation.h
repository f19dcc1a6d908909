#pragma once
// The answers to the editor's questions about a place in a source: where
// a section name, macro or identifier is defined and used, what it is, the
// sections of a file, and the section names that may follow "@<". Lines
// and characters are the protocol's (from 0, UTF-16 units).
#include <string>

#include "litls/analysis.h"
#include "litls/rpc.h"

namespace lit::litls {

struct Target {
  enum class Kind { none, section_name, identifier, include } kind = Kind::none;
  std::string text;          // the name as written
  std::string include_path;  // for an include line: the file it includes
};

// What stands at byte column col of line l of a file.
Target target_at(const Analysis& a, const std::string& path, int l, int col);

json range_json(const Analysis& a, const FilePlace& p);
json location_json(const Analysis& a, const FilePlace& p);

json find_definition(const Analysis& a, const std::string& path, int line, int character);
json find_references(const Analysis& a, const std::string& path, int line, int character,
                     bool include_declaration);
json hover(const Analysis& a, const std::string& path, int line, int character);
json document_symbols(const Analysis& a, const std::string& path);
json complete(const Analysis& a, const std::string& path, int line, int character);

}  // namespace lit::litls
