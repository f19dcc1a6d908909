#pragma once
// The expansion machine hands out the program one token at a time, fully
// expanded; each level of its stack reads one text. Macros with a
// parameter first copy their argument into a short-lived text on top of the
// token store.
#include <cstdint>
#include <vector>

#include "extractor/extraction_observer.h"
#include "extractor/token_memory.h"
#include "extractor/tokens.h"

namespace lit::extractor {

constexpr int max_expansion_depth = 50;

struct ExpansionLevel {
  int32_t end_pos = 0;
  int32_t read_pos = 0;
  NameRef macro = 0;
  uint32_t text = 0;
  int32_t section = 0;
  // The bank that holds the text.
  const uint8_t* bank = nullptr;
};

class Expander {
 public:
  // k multiplies the number of levels.
  Expander(Reporter& reporter, ExtractorNames& names, TokenMemory& tokens, int k = 1);

  // One level reading the first piece of the program.
  void start_program();
  // The next token of the program, 0 once it has ended. A byte token by
  // itself is handed out here; every other token takes the long way.
  int next_output_token() {
    // A level that is used up, and an ended program, read no further here
    // (no level stands open once the last one is left).
    if (current_.read_pos != current_.end_pos) {
      uint8_t a = current_.bank[current_.read_pos];
      if (a < 128 && a != param_token) {
        if (observed_build && observer_) observer_->token_read(current_.text, current_.read_pos);
        ++current_.read_pos;
        return a;
      }
    }
    return next_token_in_full();
  }
  int expansion_depth() const { return expansion_depth_; }
  void set_observer(ExtractionObserver* observer) { observer_ = observer; }

  int32_t output_value = 0;

 private:
  int next_token_in_full();
  [[gnu::noinline]] int next_token_in_turn();
  void enter_level(NameRef p);
  void leave_level();
  bool take_argument(NameRef n);
  int32_t read_long_section_number();
  void set_text(uint32_t t);
  // Copies the rest of a multi-byte token that began with a byte already
  // copied, as far as its text goes.
  void copy_token_rest(uint8_t first);
  uint8_t read_byte() { return current_.bank[current_.read_pos++]; }

  Reporter& reporter_;
  ExtractorNames& names_;
  TokenMemory& tokens_;
  ExpansionLevel current_;
  int max_depth_;
  std::vector<ExpansionLevel> expansion_stack_;
  int expansion_depth_ = 0;
  ExtractionObserver* observer_ = nullptr;
};

}  // namespace lit::extractor
