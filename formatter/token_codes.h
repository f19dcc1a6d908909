#pragma once
// The formatter lexer's token codes. A printable character that is not
// listed stands for itself. Every code from tk_format_def up ends the Pascal
// text of a section part.
#include <cstdint>

namespace lit::formatter {

using TokenCode = uint8_t;

constexpr TokenCode tk_none = 0;  // an unlisted or misplaced control code
constexpr TokenCode tk_verbatim = 2;
constexpr TokenCode tk_forced_break = 3;
constexpr TokenCode tk_and = 4;  // symbols that reserved words stand for
constexpr TokenCode tk_not = 5;
constexpr TokenCode tk_in = 6;
constexpr TokenCode tk_comment_open = 9;
constexpr TokenCode tk_comment_close = 10;
constexpr TokenCode tk_octal_mark = 12;
constexpr TokenCode tk_hex_mark = 13;
constexpr TokenCode tk_assign = 24;
constexpr TokenCode tk_unequal = 26;
constexpr TokenCode tk_at_most = 28;
constexpr TokenCode tk_at_least = 29;
constexpr TokenCode tk_double_equals = 30;
constexpr TokenCode tk_or = 31;
constexpr TokenCode tk_range = 32;
constexpr TokenCode tk_at_sign = 64;
constexpr TokenCode tk_plain_ref = 125;
constexpr TokenCode tk_def_ref = 126;
constexpr TokenCode tk_exp_letter = 128;
constexpr TokenCode tk_string = 129;
constexpr TokenCode tk_ident = 130;
constexpr TokenCode tk_index_roman = 131;
constexpr TokenCode tk_index_custom = 132;
constexpr TokenCode tk_index_mono = 133;
constexpr TokenCode tk_qel_string = 134;
constexpr TokenCode tk_checksum = 135;
constexpr TokenCode tk_glue = 136;
constexpr TokenCode tk_small_space = 137;
constexpr TokenCode tk_optional_break = 138;
constexpr TokenCode tk_break_here = 139;
constexpr TokenCode tk_break_gap = 140;
constexpr TokenCode tk_keep_line = 141;
constexpr TokenCode tk_invisible_semi = 142;
constexpr TokenCode tk_format_def = 143;
constexpr TokenCode tk_macro_def = 144;
constexpr TokenCode tk_pascal_part = 145;
constexpr TokenCode tk_section_name = 146;
constexpr TokenCode tk_section_start = 147;

}  // namespace lit::formatter
