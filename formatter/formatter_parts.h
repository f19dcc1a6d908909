#pragma once
#include "common/input_files.h"
#include "common/line_buffer.h"
#include "common/reporting.h"
#include "common/section_names.h"
#include "formatter/cross_refs.h"
#include "formatter/formatter_lexer.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "formatter/pascal_scanner.h"
#include "formatter/qel_copy.h"
#include "formatter/qel_output.h"
#include "formatter/reducer.h"
#include "formatter/single_change_merger.h"
#include "formatter/token_output.h"
#include "formatter/token_store.h"
#include "platform/files.h"

namespace lit::formatter {

// Every table of a formatter run and the pieces that work on them, wired
// together; built once the start-up has the memory and files. k is the
// capacity factor of the run.
struct FormatterParts {
  FormatterParts(Reporter& reporter, FileSystem& files, int slot_count, int k = 1)
      : state(k),
        inputs(files, reporter, slot_count),
        merger(inputs, reporter, line, [this] { state.mark_current_section_changed(); }),
        names(reporter, k),
        sections(names, reporter),
        refs(names, reporter, k),
        lexer(line, merger, reporter, names, sections, refs),
        store(reporter, code_part_factor(k)),
        out(reporter, line, state),
        copier(line, lexer, out, store, reporter),
        reducer(store, reporter),
        scanner(line, lexer, names, store, reducer, copier, state, reporter),
        output(line, names, refs, store, scanner, reducer, out, state, reporter,
               output_level_capacity(k, store.text_capacity())) {}

  LineBuffer line;
  FormatterState state;
  InputFiles inputs;
  SingleChangeMerger merger;
  FormatterNames names;
  SectionNameTree sections;
  CrossRefs refs;
  FormatterLexer lexer;
  TokenStore store;
  QelOutput out;
  QelCopier copier;
  Reducer reducer;
  PascalScanner scanner;
  TokenOutput output;
};

}  // namespace lit::formatter
