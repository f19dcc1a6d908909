#pragma once
// The formatter's first pass over the source: it counts the sections, notes
// which of them hold changed lines, records every cross reference and, at
// the end, reports section names that are never defined or never used.
// Nothing is written to the Qel file, and the diagnostics of the source
// reader and the lexer stay silent until the second pass.
#include <functional>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "common/section_names.h"
#include "formatter/cross_refs.h"
#include "formatter/formatter_lexer.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "formatter/single_change_merger.h"

namespace lit::formatter {

class PhaseOne {
 public:
  // restart_input reopens the input files and starts the merger on a new
  // pass (SingleChangeMerger::start_pass); the first pass calls it once,
  // before it reads anything.
  PhaseOne(FormatterLexer& lexer, SingleChangeMerger& merger, LineBuffer& line,
           FormatterNames& names, SectionNameTree& sections, CrossRefs& refs, FormatterState& state,
           Reporter& reporter, std::function<void()> restart_input);

  // The whole pass, ending with the check of the section names.
  void run_first_pass();
  // The identifiers and index entries of Pascal text from the current code
  // on, up to a bar, a left brace or a code from tk_format_def up.
  [[gnu::flatten]] void collect_pascal_refs();
  // As collect_pascal_refs, also through braced comments and the Pascal text
  // between bars inside them; up to a code from tk_format_def up.
  void collect_text_refs();
  // The subtree of the section-name tree rooted at p, in tree order.
  void check_section_names(NameRef p);

 private:
  void start_section();
  void collect_qel_refs();
  void collect_definition_refs();
  void collect_format_refs();
  void collect_pascal_part_refs();
  NameRef record_scanned(uint16_t category);

  FormatterLexer& lexer_;
  SingleChangeMerger& merger_;
  LineBuffer& line_;
  FormatterNames& names_;
  SectionNameTree& sections_;
  CrossRefs& refs_;
  FormatterState& state_;
  Reporter& reporter_;
  std::function<void()> restart_input_;
};

}  // namespace lit::formatter
