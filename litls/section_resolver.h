#pragma once
// The full names that written section names stand for, answered by the
// programs' own section-name tree: the names are looked up in the order of
// the source, as the lexers look them up, so an ambiguous abbreviation
// stands for the name the programs take for it.
#include <map>
#include <string>
#include <vector>

#include "litls/source_scan.h"

namespace lit::litls {

// For each written name, the full names its uses were found to stand for
// (an abbreviation that matches no name is left out).
std::map<std::string, std::vector<std::string>> resolve_section_names(const SourceScan& scan);

}  // namespace lit::litls
