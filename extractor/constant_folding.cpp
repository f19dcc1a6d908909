/*
 * Numbers pass through two held slots: a running value and one addend that may still turn out to
 * belong to a later operator. emit_sign and emit_value fill the slots and move fold_state_ on,
 * adding the older pair as soon as the run grows past it. An item ends the run: settle_before_item
 * empties the slots into the line before emit_item appends its own text. A value right after an
 * operator bypasses the slots, and there a div or mod by a power of two can become shr or and.
 * Whether an operator precedes is read back from the line's text after its last cut point, so that
 * test must come before a new cut is marked.
 */
#include "extractor/constant_folding.h"

namespace lit::extractor {

namespace {

// Returns -1 for zero, negatives and anything else that is not a power of two, so 8 gives 3, 1
// gives 0 and 12 gives -1. The loop ends only because the test before it has let through a single
// set bit.
int log2_of_power(int32_t v) {
  if (v <= 0 || (v & (v - 1)) != 0) return -1;
  int n = 0;
  while ((1 << n) != v) ++n;
  return n;
}

// Folding works in 32-bit arithmetic that wraps around.
int32_t wrap_add(int32_t a, int32_t b) {
  // The sum is formed unsigned because signed overflow is undefined in C++; 2147483647 + 1 becomes
  // -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Only a is converted, so lower_word must already be in lower case.
bool equal_ignoring_case(std::string_view a, std::string_view lower_word) {
  if (a.size() != lower_word.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower_word[i]) return false;
  return true;
}

// Whether the operator word, which is the three-letter word w in some
// letter case, is written in lower case.
bool is_lower_case(std::string_view word, const char (&w)[4]) {
  // Reads three characters without looking at the length; callers have already had word recognised
  // as div or mod.
  return word[0] == w[0] && word[1] == w[1] && word[2] == w[2];
}

// A word before which a waiting value stays apart: it is the left operand
// of a multiplying operator.
bool is_multiplying_word(const uint8_t* chars, int length) {
  // The words or and xor are left out: they rank with "+" in Pascal, so 1+2 before or can still be
  // written as 3.
  switch (operator_word(
      std::string_view(reinterpret_cast<const char*>(chars), static_cast<size_t>(length)))) {
    case operator_div:
    case operator_mod:
    case operator_and:
    case operator_shl:
    case operator_shr:
      return true;
    default:
      return false;
  }
}

}  // namespace

OperatorWord operator_word(std::string_view word) {
  static constexpr std::string_view words[] = {"div", "mod", "and", "shl",
                                               "shr", "or",  "xor", "not"};
  // The position in the table plus one is the enumerator, so words must keep the order of
  // OperatorWord.
  for (size_t i = 0; i < std::size(words); ++i)
    if (equal_ignoring_case(word, words[i])) return static_cast<OperatorWord>(i + 1);
  return no_operator;
}

void ConstantFolder::write_held_value() {
  if (observed_build && observer_) observer_->held_write(true);
  // A minus takes the place of the held prefix. A zero whose last sign was minus keeps it, so x-0
  // does not turn into x+0.
  if (held_value_ < 0 || (held_value_ == 0 && last_fold_sign_ == -1))
    line_.append('-');
  else if (held_prefix_ != 0)
    line_.append(static_cast<uint8_t>(held_prefix_));
  // Negating in unsigned arithmetic also gives the right magnitude, 2147483648, for the lowest
  // 32-bit value.
  uint32_t magnitude = held_value_ < 0 ? 0u - static_cast<uint32_t>(held_value_)
                                       : static_cast<uint32_t>(held_value_);
  line_.append_decimal(magnitude);
  line_.flush_if_long();
  if (observed_build && observer_) observer_->held_write(false);
}

void ConstantFolder::settle_before_item(ItemKind kind, int v, const uint8_t* chars) {
  // Each pass settles one layer and may leave a simpler state for the next: two values become one,
  // a value becomes after_word, a value with a sign becomes a lone sign.
  for (bool settled = false; !settled;) {
    settled = true;
    switch (fold_state_) {
      case FoldState::after_word:
        place_after_word(kind);
        break;
      case FoldState::pending_sign:
        if (observed_build && observer_) observer_->held_write(true);
        line_.append(held_addend_ > 0 ? '+' : '-');
        line_.flush_if_long();
        if (observed_build && observer_) observer_->held_write(false);
        line_.mark_cut();
        break;
      case FoldState::pending_value:
      case FoldState::pending_value_sign:
        write_held_value();
        if (fold_state_ == FoldState::pending_value) {
          fold_state_ = FoldState::after_word;
        } else {
          // A sign after a run of string pieces may start the next line.
          if (held_is_piece_) line_.mark_cut();
          fold_state_ = FoldState::pending_sign;
        }
        held_is_piece_ = false;
        settled = false;
        break;
      case FoldState::pending_two_values: {
        // A multiplying operator follows, so the second value belongs to it.
        bool multiplying = kind == item_fraction ||
                           (kind == item_symbol && (v == '*' || v == '/')) ||
                           (kind == item_word && is_multiplying_word(chars, v));
        // For 2+3*x the 2 is written, 3 is held with prefix "+", and the next pass writes "+3"
        // before the "*". For 2+3; the two fold to 5 instead.
        if (multiplying) {
          write_held_value();
          held_prefix_ = '+';
          held_value_ = held_addend_;
        } else {
          held_value_ = wrap_add(held_value_, held_addend_);
        }
        fold_state_ = FoldState::pending_value;
        settled = false;
        break;
      }
      case FoldState::after_symbol:
        place_after_symbol(kind);
        break;
      case FoldState::no_break:
        break;
    }
  }
}

void ConstantFolder::emit_sign(int s) {
  touching_ = false;
  piece_starts_ = false;
  switch (fold_state_) {
    case FoldState::pending_sign:
    case FoldState::pending_value_sign:
      // Adjacent signs multiply, so two minuses in a row leave a plus.
      held_addend_ = wrap_mul(held_addend_, s);
      break;
    case FoldState::pending_value:
      held_addend_ = s;
      fold_state_ = FoldState::pending_value_sign;
      break;
    case FoldState::pending_two_values:
      // With 1+2 held, another sign shows that no multiplying operator claims the 2, so the pair
      // folds to 3 and the addend slot is free for the sign.
      held_value_ = wrap_add(held_value_, held_addend_);
      held_addend_ = s;
      fold_state_ = FoldState::pending_value_sign;
      break;
    default:
      if (observed_build && observer_) observer_->run_opened();
      // Must precede mark_cut, since the operator is looked for after the last cut point.
      sign_after_operator_ = value_follows_operator();
      line_.mark_cut();
      held_addend_ = s;
      fold_state_ = FoldState::pending_sign;
      break;
  }
  last_fold_sign_ = held_addend_;
}

// The last item of the line when it has two or three characters (a blank
// before it belongs to its cut point); empty otherwise.
std::string_view ConstantFolder::last_short_word() const {
  int start = line_.break_pos();
  if (start < line_.pas_len() && line_.at(start) == ' ') ++start;
  int length = line_.pas_len() - start;
  if (length < 2 || length > 3) return {};
  return std::string_view(reinterpret_cast<const char*>(line_.pas_line()) + start,
                          static_cast<size_t>(length));
}

bool ConstantFolder::value_follows_operator() const {
  if (fold_state_ == FoldState::after_symbol) {
    int b = line_.break_pos();
    // The symbol must be the only character after the cut point.
    return line_.pas_len() == b + 1 && (line_.at(b) == '*' || line_.at(b) == '/');
  }
  return fold_state_ == FoldState::after_word && operator_word(last_short_word()) != no_operator;
}

void ConstantFolder::write_value_at_once(int32_t v) {
  if (v >= 0) {
    if (fold_state_ == FoldState::after_word) {
      line_.mark_cut();
      line_.append(' ');
    }
    line_.append_decimal(static_cast<uint32_t>(v));
    line_.flush_if_long();
    fold_state_ = FoldState::after_word;
  } else {
    // The parentheses keep the minus from standing directly after the operator; since ")" ends the
    // text, the state becomes after_symbol.
    line_.append('(');
    line_.append('-');
    line_.append_decimal(0u - static_cast<uint32_t>(v));
    line_.append(')');
    line_.flush_if_long();
    fold_state_ = FoldState::after_symbol;
  }
}

void ConstantFolder::emit_value(int32_t v) {
  bool touching = touching_;
  touching_ = false;
  piece_starts_ = false;
  switch (fold_state_) {
    case FoldState::after_word: {
      std::string_view word = last_short_word();
      OperatorWord op = operator_word(word);
      if (op != no_operator) {
        // Only div and mod in lower case are rewritten.
        if (op == operator_div && is_lower_case(word, "div")) {
          int shift = log2_of_power(v);
          // Turns div 8 into shr 3. The replacement has the same length as the word, so the line
          // does not shift.
          if (options_.optimise_div && shift >= 0 && v <= 256) {
            line_.overwrite_end("shr", 3);
            v = shift;
          }
        } else if (op == operator_mod && is_lower_case(word, "mod")) {
          // Turns mod 8 into and 7; mod 1 becomes and 0.
          if (options_.optimise_mod && log2_of_power(v) >= 0) {
            line_.overwrite_end("and", 3);
            v = v - 1;
          }
        }
        write_value_at_once(v);
        return;
      }
      if (observed_build && observer_) observer_->run_opened();
      // The blank separates the number from the word before it and is dropped if a minus is
      // written instead.
      held_prefix_ = ' ';
      fold_state_ = FoldState::pending_value;
      held_value_ = v;
      held_is_piece_ = touching;
      if (!touching) line_.mark_cut();
      last_fold_sign_ = 1;
      return;
    }
    case FoldState::after_symbol: {
      if (value_follows_operator()) {
        write_value_at_once(v);
        return;
      }
      if (observed_build && observer_) observer_->run_opened();
      held_prefix_ = 0;
      fold_state_ = FoldState::pending_value;
      held_value_ = v;
      held_is_piece_ = touching;
      if (!touching) line_.mark_cut();
      last_fold_sign_ = 1;
      return;
    }
    case FoldState::pending_sign:
      held_prefix_ = '+';
      // The sign is now part of the value; the "+" prefix shows only if the folded result is not
      // negative.
      held_value_ = wrap_mul(held_addend_, v);
      held_is_piece_ = false;
      if (sign_after_operator_) {
        // The signed value is the operator's operand: folding it with what
        // follows would change the arithmetic (a*-5+1 is not a*-4).
        write_held_value();
        fold_state_ = FoldState::after_word;
        return;
      }
      fold_state_ = FoldState::pending_value;
      return;
    case FoldState::pending_value:
      reporter_.report_error("! Two numbers occurred without a sign between them");
      // After the message the second number is treated as if a plus stood before it, so 4 5 goes
      // on as 4+5.
      held_addend_ = v;
      fold_state_ = FoldState::pending_two_values;
      return;
    case FoldState::pending_value_sign:
      held_addend_ = wrap_mul(held_addend_, v);
      fold_state_ = FoldState::pending_two_values;
      return;
    case FoldState::pending_two_values:
      held_value_ = wrap_add(held_value_, held_addend_);
      held_addend_ = v;
      reporter_.report_error("! Two numbers occurred without a sign between them");
      return;
    case FoldState::no_break:
      // After join_next the state is not after_word, so a non-negative value gets neither cut nor
      // blank.
      write_value_at_once(v);
      return;
  }
}

}  // namespace lit::extractor
