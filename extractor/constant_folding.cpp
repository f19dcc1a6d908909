#include "extractor/constant_folding.h"

#include <cstring>

namespace lit {

namespace {

int log2_of_power(int32_t v) {
  if (v <= 0 || (v & (v - 1)) != 0) return -1;
  int n = 0;
  while ((1 << n) != v) ++n;
  return n;
}

// Folding works in 32-bit arithmetic that wraps around.
int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace

void ConstantFolder::write_held_value() {
  if (held_value_ < 0 || (held_value_ == 0 && last_fold_sign_ == -1))
    line_.append('-');
  else if (held_prefix_ != 0)
    line_.append(static_cast<uint8_t>(held_prefix_));
  uint32_t magnitude = held_value_ < 0 ? 0u - static_cast<uint32_t>(held_value_)
                                       : static_cast<uint32_t>(held_value_);
  line_.append_decimal(magnitude);
  line_.flush_if_long();
}

void ConstantFolder::emit_item(ItemKind kind, int v, const uint8_t* chars) {
  for (bool settled = false; !settled;) {
    settled = true;
    switch (fold_state_) {
      case FoldState::after_word:
        if (kind != item_fraction) {
          line_.mark_cut();
          if (kind == item_word) line_.append(' ');
        }
        break;
      case FoldState::pending_sign:
        line_.append(held_addend_ > 0 ? '+' : '-');
        line_.flush_if_long();
        line_.mark_cut();
        break;
      case FoldState::pending_value:
      case FoldState::pending_value_sign:
        write_held_value();
        fold_state_ = fold_state_ == FoldState::pending_value ? FoldState::after_word
                                                              : FoldState::pending_sign;
        settled = false;
        break;
      case FoldState::pending_two_values: {
        bool multiplying =
            kind == item_fraction || (kind == item_symbol && (v == '*' || v == '/')) ||
            (kind == item_word && v == 3 &&
             (std::memcmp(chars, "div", 3) == 0 || std::memcmp(chars, "and", 3) == 0 ||
              std::memcmp(chars, "shl", 3) == 0 || std::memcmp(chars, "shr", 3) == 0 ||
              std::memcmp(chars, "mod", 3) == 0));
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
        if (kind != item_fraction) line_.mark_cut();
        break;
      case FoldState::no_break:
        break;
    }
  }
  if (kind == item_symbol)
    line_.append(static_cast<uint8_t>(v));
  else
    line_.append_chars(chars, v);
  line_.flush_if_long();
  if (kind == item_symbol && (v == ';' || v == '}')) line_.mark_semicolon();
  fold_state_ = (kind == item_word || kind == item_fraction) ? FoldState::after_word
                                                             : FoldState::after_symbol;
}

void ConstantFolder::emit_sign(int s) {
  switch (fold_state_) {
    case FoldState::pending_sign:
    case FoldState::pending_value_sign:
      held_addend_ = wrap_mul(held_addend_, s);
      break;
    case FoldState::pending_value:
      held_addend_ = s;
      fold_state_ = FoldState::pending_value_sign;
      break;
    case FoldState::pending_two_values:
      held_value_ = wrap_add(held_value_, held_addend_);
      held_addend_ = s;
      fold_state_ = FoldState::pending_value_sign;
      break;
    default:
      line_.mark_cut();
      held_addend_ = s;
      fold_state_ = FoldState::pending_sign;
      break;
  }
  last_fold_sign_ = held_addend_;
}

// The operator words count only as written in lower case: DIV or Div is an
// ordinary identifier, and its number may fold with what follows.
bool ConstantFolder::last_word_is(const char* w) const {
  int end = line_.pas_len();
  for (int i = 0; i < 3; ++i)
    if (line_.at(end - 3 + i) != static_cast<uint8_t>(w[i])) return false;
  return true;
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
    line_.append('(');
    line_.append('-');
    line_.append_decimal(0u - static_cast<uint32_t>(v));
    line_.append(')');
    line_.flush_if_long();
    fold_state_ = FoldState::after_symbol;
  }
}

void ConstantFolder::emit_value(int32_t v) {
  const int pas_len = line_.pas_len();
  const int break_pos = line_.break_pos();
  switch (fold_state_) {
    case FoldState::after_word: {
      bool three_letters =
          pas_len == break_pos + 3 || (pas_len == break_pos + 4 && line_.at(break_pos) == ' ');
      if (three_letters) {
        if (last_word_is("div")) {
          int shift = log2_of_power(v);
          if (options_.optimise_div && shift >= 0 && v <= 256) {
            line_.overwrite_end("shr", 3);
            v = shift;
          }
          write_value_at_once(v);
          return;
        }
        if (last_word_is("mod")) {
          if (options_.optimise_mod && log2_of_power(v) >= 0) {
            line_.overwrite_end("and", 3);
            v = v - 1;
          }
          write_value_at_once(v);
          return;
        }
        if (last_word_is("and") || last_word_is("shl") || last_word_is("shr")) {
          write_value_at_once(v);
          return;
        }
      }
      held_prefix_ = ' ';
      fold_state_ = FoldState::pending_value;
      held_value_ = v;
      line_.mark_cut();
      last_fold_sign_ = 1;
      return;
    }
    case FoldState::after_symbol: {
      if (pas_len == break_pos + 1 && (line_.at(break_pos) == '*' || line_.at(break_pos) == '/')) {
        write_value_at_once(v);
        return;
      }
      held_prefix_ = 0;
      fold_state_ = FoldState::pending_value;
      held_value_ = v;
      line_.mark_cut();
      last_fold_sign_ = 1;
      return;
    }
    case FoldState::pending_sign:
      held_prefix_ = '+';
      held_value_ = wrap_mul(held_addend_, v);
      fold_state_ = FoldState::pending_value;
      return;
    case FoldState::pending_value:
      reporter_.report_error("! Two numbers occurred without a sign between them");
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
      write_value_at_once(v);
      return;
  }
}

}  // namespace lit
