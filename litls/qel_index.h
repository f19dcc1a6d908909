#pragma once
// PRINTOR's index, read back from the Qel document it wrote: every
// identifier and index entry with the sections where it occurs, those
// that define it (underlined in print) marked.
#include <map>
#include <string>
#include <vector>

namespace lit::litls {

struct IndexEntry {
  std::string name;
  std::vector<int> sections;  // oldest first, as the index lists them
  std::vector<bool> defining;
  std::vector<bool> changed;
  // The entry as a reader sees it: "check_sum: 9, [11]." with the
  // defining sections in brackets.
  std::string line() const;
};

// The entries of the lines between "\inx" and "\fin"; an entry broken
// over several lines is joined again. Entries keyed by name (a name may
// stand for several entries of different kinds).
std::multimap<std::string, IndexEntry> read_index(const std::string& qel);

}  // namespace lit::litls
