#pragma once
// A light reading of the merged source for navigation: where the sections
// begin, their titles and the names they define, every section name,
// macro definition and identifier with its place. It follows the control
// codes as the lexers do, without their diagnostics (the programs' own
// runs give those).
#include <string>
#include <vector>

#include "litls/merged_source.h"

namespace lit::litls {

// A run of characters on one merged line: line is an index into
// MergedSource::lines, begin and end are byte columns.
struct Span {
  int line = 0;
  int begin = 0;
  int end = 0;
};

struct Section {
  int number = 0;
  bool starred = false;
  std::string title;    // a starred section's title, up to its first period
  Span start;           // the "@" and the character after it
  int last_line = 0;    // the section's last merged line
  std::string defines;  // the section name it defines, as written
  Span code;            // where its Pascal part begins (line -1 when none)
};

struct SectionNameUse {
  std::string written;  // blanks reduced as the lexers reduce them
  Span span;            // from "@<" to after "@>"
  int section = 0;
  bool definition = false;
};

struct MacroDefinition {
  std::string name;
  Span span;  // the name after @d
  int section = 0;
  std::string parameter;    // "(#)" or "[#]", empty for none
  bool numeric = false;     // "=" rather than "=="
  std::string replacement;  // the text after the equals sign(s)
};

struct IdentifierUse {
  std::string name;
  Span span;
  int section = 0;
};

struct SourceScan {
  std::vector<Section> sections;  // sections[k - 1] is section k
  std::vector<SectionNameUse> names;
  std::vector<MacroDefinition> macros;
  std::vector<IdentifierUse> identifiers;
};

SourceScan scan_source(const MergedSource& source);

// The full names a written section name stands for: itself, or for an
// abbreviation ending in "..." every full name that begins with the text
// before the dots (one, unless it is ambiguous).
std::vector<std::string> full_names(const SourceScan& scan, const std::string& written);
bool is_abbreviation(const std::string& written);

}  // namespace lit::litls
