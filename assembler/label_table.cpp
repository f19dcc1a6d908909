/*
 * Connects jumps with their labels inside one block. Known labels are looked up directly; an
 * unknown one leaves zero bytes in the object code and an entry in the pending list, which
 * define_label later fills in and removes. Both lists are emptied between blocks.
 */
#include "assembler/label_table.h"

namespace lit::assembler {

void LabelTable::start_block() {
  label_list_.clear();
  pending_list_.clear();
}

void LabelTable::define_label(const std::string& name) {
  uint16_t location = 0;
  // The error does not end the definition: the second entry is still added, and later jumps find
  // it first.
  if (find_label(name, location)) errors_.report_asm_error("Duplicate Label");
  label_list_.push_back({name, code_.location_counter()});
  resolve_pending_jumps(name);
}

bool LabelTable::find_label(std::string_view name, uint16_t& location) const {
  for (auto entry = label_list_.rbegin(); entry != label_list_.rend(); ++entry) {
    if (entry->name == name) {
      location = entry->location;
      return true;
    }
  }
  return false;
}

void LabelTable::add_pending_jump(std::string_view name, JumpSize size) {
  // Length and location are taken before emit_byte moves both.
  PendingJump jump{std::string(name), code_.length(), 0, code_.location_counter(), size};
  code_.emit_byte(0);
  if (size == JumpSize::word) {
    jump.second_placeholder = code_.length();
    code_.emit_byte(0);
  }
  pending_list_.push_back(std::move(jump));
}

void LabelTable::resolve_pending_jumps(const std::string& name) {
  // Runs backward by index, so erasing an entry does not shift those still to be visited.
  for (std::size_t i = pending_list_.size(); i-- > 0;) {
    const PendingJump& jump = pending_list_[i];
    if (jump.name != name) continue;
    // A short jump counts its distance from the byte after its displacement.
    int distance = static_cast<int>(code_.location_counter()) - (jump.location + 1);
    if (jump.size == JumpSize::byte) {
      if (distance > 127) {
        errors_.report_asm_error("Too Far");
      } else {
        code_.add_to_emitted_byte(jump.first_placeholder, static_cast<uint8_t>(distance & 0xFF));
      }
    } else {
      // A word displacement ends one byte later. In "JMP L/NOP/L:" the placeholder is at 1 and L
      // at 4: 4 - 2 - 1 = 1, patched as $01/$00.
      distance -= 1;
      code_.add_to_emitted_byte(jump.first_placeholder, static_cast<uint8_t>(distance & 0xFF));
      code_.add_to_emitted_byte(jump.second_placeholder,
                                static_cast<uint8_t>((distance >> 8) & 0xFF));
    }
    // Also drops a jump that was too far, so it is not reported again as unresolved. The reference
    // jump is invalid from here on.
    pending_list_.erase(pending_list_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

bool LabelTable::report_unresolved_jumps() {
  bool all_found = pending_list_.empty();
  for (auto jump = pending_list_.rbegin(); jump != pending_list_.rend(); ++jump) {
    console_.write("Label not Found-- ");
    console_.write(jump->name);
    console_.line_break();
  }
  pending_list_.clear();
  label_list_.clear();
  return all_found;
}

}  // namespace lit::assembler
