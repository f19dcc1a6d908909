#pragma once
// The folding state machine of the Pascal output: items (symbols, words,
// texts, fractions), signs and integer values arrive one by one; runs of
// values joined by "+" and "-" are held back and written as one constant,
// and every item gets its blank and its cut point.
#include <cstdint>
#include <string_view>

#include "common/reporting.h"
#include "extractor/extraction_observer.h"
#include "extractor/output_options.h"
#include "extractor/pascal_line.h"

namespace lit::extractor {

enum class FoldState {
  after_symbol,
  after_word,
  pending_sign,
  pending_value,
  pending_value_sign,
  pending_two_values,
  no_break,
};

enum ItemKind { item_symbol = 0, item_text = 1, item_word = 2, item_fraction = 3 };

// The words after which a value is written at once, never folded with what
// follows it. They are recognised in any letter case: DIV and Div are div.
enum OperatorWord {
  no_operator,
  operator_div,
  operator_mod,
  operator_and,
  operator_shl,
  operator_shr,
  operator_or,
  operator_xor,
  operator_not,
};
OperatorWord operator_word(std::string_view word);

class ConstantFolder {
 public:
  ConstantFolder(Reporter& reporter, PascalLine& line, const OutputOptions& options)
      : reporter_(reporter), line_(line), options_(options) {}

  // An item: the character v for item_symbol, otherwise the v characters
  // at chars.
  void emit_item(ItemKind kind, int v, const uint8_t* chars = nullptr) {
    // After a symbol or a word nothing waits: the item gets its cut point
    // and blank here. A waiting value or sign is settled first.
    switch (fold_state_) {
      case FoldState::after_word:
        place_after_word(kind);
        break;
      case FoldState::after_symbol:
        place_after_symbol(kind);
        break;
      case FoldState::no_break:
        break;
      default:
        settle_before_item(kind, v, chars);
        break;
    }
    touching_ = false;
    if (piece_starts_) {
      line_.mark_piece_cut();
      piece_starts_ = false;
    }
    if (kind == item_symbol) {
      line_.append(static_cast<uint8_t>(v));
      line_.flush_if_long();
      if (v == ';' || v == '}') line_.mark_semicolon();
      fold_state_ = FoldState::after_symbol;
      return;
    }
    line_.append_chars(chars, v);
    line_.flush_if_long();
    fold_state_ = kind == item_text ? FoldState::after_symbol : FoldState::after_word;
  }
  void emit_sign(int s);
  void emit_value(int32_t v);
  void set_observer(ExtractionObserver* observer) { observer_ = observer; }

  // The next item follows directly, without a cut or a blank.
  void join_next() { fold_state_ = FoldState::no_break; }
  // The next item or value must touch the one before it: the line gets no
  // cut point between them (string pieces such as 'a'#65^M). What is
  // waiting is settled as usual.
  void touch_next() { touching_ = true; }
  // As touch_next, and the next item starts a string piece of its own
  // (the "#" of #13, the "^" of ^M, a quoted string after either): a run
  // too long for a line may be split before it.
  void touch_next_piece() {
    touching_ = true;
    piece_starts_ = true;
  }
  // After a forced line end nothing is waiting.
  void restart_after_line_end() { fold_state_ = FoldState::after_symbol; }

  FoldState fold_state() const { return fold_state_; }

 private:
  // A value or sign waits before an item: it is written, as the item
  // requires, and so is the item's cut point and blank.
  void settle_before_item(ItemKind kind, int v, const uint8_t* chars);
  // The cut point and blank an item gets after a word or after a symbol.
  void place_after_word(ItemKind kind) {
    if (kind == item_fraction) return;
    if (!touching_) line_.mark_cut();
    if (kind == item_word) line_.append(' ');
  }
  void place_after_symbol(ItemKind kind) {
    if (kind != item_fraction && !touching_) line_.mark_cut();
  }
  void write_held_value();
  void write_value_at_once(int32_t v);
  std::string_view last_short_word() const;
  // A value here belongs to the operator before it: the line ends with "*",
  // "/" or an operator word.
  bool value_follows_operator() const;

  Reporter& reporter_;
  PascalLine& line_;
  const OutputOptions& options_;

  FoldState fold_state_ = FoldState::after_symbol;
  int32_t held_value_ = 0;
  int32_t held_addend_ = 0;
  ExtractionObserver* observer_ = nullptr;
  char held_prefix_ = 0;  // 0 for none
  int32_t last_fold_sign_ = 1;
  // The waiting sign stands right after an operator, so the value it signs
  // is written at once.
  bool sign_after_operator_ = false;
  bool touching_ = false;
  bool piece_starts_ = false;
  // The waiting value is the number of a "#" piece: nothing marks a cut
  // after it until the item that follows shows whether the run goes on.
  bool held_is_piece_ = false;
};

}  // namespace lit::extractor
