/*
 * Looks up the written section names, in source order, in a name table and tree built for this one
 * call, and gathers under each written form the distinct full names it resolved to. One form can
 * collect several answers when its uses resolve differently.
 */
#include "litls/section_resolver.h"

#include <algorithm>

#include "common/name_table.h"
#include "common/run_stop.h"
#include "common/section_names.h"
#include "platform/console.h"

namespace lit::litls {

std::map<std::string, std::vector<std::string>> resolve_section_names(const SourceScan& scan) {
  std::map<std::string, std::vector<std::string>> answers;
  // Room for every name written, whichever bank it falls in.
  size_t chars = 0;
  for (const SectionNameUse& u : scan.names) chars += u.written.size();
  CapturedConsole quiet;
  Reporter reporter(quiet);
  NameTable names(reporter, static_cast<int>(std::min<size_t>(chars + 64, 1u << 24)),
                  static_cast<int>(scan.names.size()) + 16);
  SectionNameTree tree(names, reporter);
  constexpr int longest = SectionNameTree::buffer_size - 2;
  try {
    for (const SectionNameUse& u : scan.names) {
      int l = static_cast<int>(std::min<size_t>(u.written.size(), longest));
      // The name is laid in from index 1, so the limit of buffer_size - 2 keeps the copy inside
      // the buffer. A longer name is looked up by its first part.
      std::copy_n(u.written.begin(), l, tree.section_name_buf.begin() + 1);
      NameRef p = tree.lookup_section_name(l);
      if (p == 0) continue;
      std::string full(reinterpret_cast<const char*>(names.chars(p)),
                       static_cast<size_t>(names.length(p)));
      auto& list = answers[u.written];
      if (std::find(list.begin(), list.end(), full) == list.end()) list.push_back(full);
    }
  } catch (const RunStop&) {
    // A table that cannot hold the names: the names read so far keep
    // their answers.
  }
  return answers;
}

}  // namespace lit::litls
