#pragma once
// Writing a translation: a tree of texts walked with a stack of output
// levels, identifiers, reserved words and section names turned into their
// macros, and the spacing and break tokens into layout macros in a code
// part (outer mode) or blanks inside Qel text (inner mode).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "formatter/cross_refs.h"
#include "formatter/formatter_names.h"
#include "formatter/formatter_state.h"
#include "formatter/pascal_scanner.h"
#include "formatter/qel_output.h"
#include "formatter/reducer.h"
#include "formatter/token_store.h"

namespace lit::formatter {

constexpr int max_output_levels = 300;
constexpr uint8_t mode_inner = 0;
constexpr uint8_t mode_outer = 1;
// The last position that Pascal text copied out of a section name may use.
constexpr int section_text_limit = 497;

// The output stack's capacity for the capacity factor k, given the number of
// texts of the token store. A level reads a text that the level below it
// refers to, and a text refers only to texts made before it, so no text is
// twice on the stack: with K > 1 the stack takes a level per text and so
// never runs out before the texts do. With K = 1 it holds its usual 300.
inline int output_level_capacity(int k, int text_capacity) {
  return k > 1 ? std::max(max_output_levels * k, text_capacity + 2) : max_output_levels;
}

struct OutputLevel {
  int level_end = 0;
  int level_pos = 0;
  uint8_t level_mode = mode_outer;
};

class TokenOutput {
 public:
  TokenOutput(LineBuffer& line, FormatterNames& names, CrossRefs& refs, TokenStore& store,
              PascalScanner& scanner, Reducer& reducer, QelOutput& out, FormatterState& state,
              Reporter& reporter, int max_levels = max_output_levels)
      : line_(line),
        names_(names),
        refs_(refs),
        store_(store),
        scanner_(scanner),
        reducer_(reducer),
        out_(out),
        state_(state),
        reporter_(reporter),
        max_levels_(max_levels),
        out_stack_(static_cast<size_t>(max_levels_) + 1) {}

  // Before each definition, Pascal part or Pascal text between bars.
  void reset_stack() {
    stack_depth = 0;
    current_.level_mode = mode_outer;
  }

  void push_text(int t);
  // Writes the text being built, which its caller ended with one reference
  // to a whole text.
  void write_tokens();
  // Pascal text that begins at a bar in the input, written at once.
  void output_fragment();
  // The scraps of a definition or Pascal part, written as a code part.
  void finish_code_part();

  // The record the section-name writer stopped at: the first record after
  // the definitions it wrote.
  int current_ref() const { return current_ref_; }
  int stack_depth = 0;

 private:
  int current_ref_ = 0;
  static constexpr int item_identifier = 130;
  static constexpr int item_reserved_word = 129;
  static constexpr int item_section_name = 128;

  // The walk over the texts while write_tokens runs, with the level being
  // read held apart from the stack.
  struct Walk;
  void write_name(int item);
  void write_section_name();
  void write_section_name_text(NameRef p);
  void copy_pascal_from_name(NameRef p, int& i, int l);
  void name_message(const char* text, NameRef p);
  int write_break_run(Walk& w, int a);

  LineBuffer& line_;
  FormatterNames& names_;
  CrossRefs& refs_;
  TokenStore& store_;
  PascalScanner& scanner_;
  Reducer& reducer_;
  QelOutput& out_;
  FormatterState& state_;
  Reporter& reporter_;

  int max_levels_;
  OutputLevel current_;
  std::vector<OutputLevel> out_stack_;
  NameRef output_name_ = 0;
};

}  // namespace lit::formatter
