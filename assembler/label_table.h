#pragma once
// Labels of the current block and the jumps still waiting for theirs. A
// forward jump leaves "$00" placeholders in the object code, which are
// patched when the label is defined; whatever is still waiting at the end of
// the block is reported.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/asm_error_reporter.h"
#include "assembler/object_code.h"
#include "platform/console.h"

namespace lit::assembler {

struct LabelEntry {
  std::string name;
  uint16_t location;
};

enum class JumpSize { byte, word };

struct PendingJump {
  std::string name;
  uint16_t first_placeholder;
  uint16_t second_placeholder;
  uint16_t location;  // location counter at the first placeholder
  JumpSize size;
};

class LabelTable {
 public:
  LabelTable(ObjectCode& code, AsmErrorReporter& errors, Console& console)
      : code_(code), errors_(errors), console_(console) {}

  // Forgets all labels and pending jumps.
  void start_block();

  // Defines `name` at the current location and fills the jumps waiting for it.
  void define_label(const std::string& name);

  // The latest definition wins.
  bool find_label(std::string_view name, uint16_t& location) const;

  // Records a jump to a label not yet defined and emits its placeholder
  // bytes: one for a byte displacement, two for a word displacement.
  void add_pending_jump(std::string_view name, JumpSize size);

  // Writes "Label not Found-- " for each jump still waiting, newest first,
  // and empties both lists. False when any jump was waiting.
  bool report_unresolved_jumps();

 private:
  void resolve_pending_jumps(const std::string& name);

  ObjectCode& code_;
  AsmErrorReporter& errors_;
  Console& console_;
  std::vector<LabelEntry> label_list_;     // oldest first
  std::vector<PendingJump> pending_list_;  // in order of creation
};

}  // namespace lit::assembler
