#pragma once
// The macros of the Qel document, spelled once: PRINTOR writes them and
// lithtml reads them. Each is the macro's name with its backslash, and an
// opening brace where the macro takes its argument in braces. The macro
// file that the typesetter loads defines them; what each one means is told
// beside it.
#include <string_view>

namespace lit::formatter::qel {

// The first line of the document and its last.
inline constexpr char input_word[] = "\\input";
inline constexpr char macro_file[] = "litmac";
inline constexpr char input_macros[] = "\\input litmac";
inline constexpr char document_end[] = "\\con";

// Sections.
inline constexpr char section_start[] = "\\M";          // \M n\. a section begins
inline constexpr char starred_section_start[] = "\\N";  // \N n\. a section begun with @*
inline constexpr char changed_mark[] = "\\*";           // after a changed section's number
inline constexpr char section_end[] = "\\fi";
inline constexpr char pascal_part[] = "\\P";            // the Pascal part begins
inline constexpr char spaced_pascal_part[] = "\\Y\\P";  // the Pascal part after its space
inline constexpr char skip_before_code[] = "\\Y";       // space before definitions or code
inline constexpr char paragraph_end[] = "\\par";
inline constexpr char definition[] = "\\D";         // @d
inline constexpr char format_definition[] = "\\F";  // @f
inline constexpr char equivalence[] = "\\S";        // the = or == of a definition
inline constexpr char section_name[] = "\\X";       // \X n:name\X
inline constexpr char defined_in[] = "\\A";         // "See also section(s)"
inline constexpr char used_in[] = "\\U";            // "This code is used in section(s)"

// Names and constants.
inline constexpr char identifier[] = "\\\\";    // \\{name}, a name of two letters or more
inline constexpr char one_letter[] = "\\|";     // \|{x}
inline constexpr char reserved_word[] = "\\&";  // \&{begin}
inline constexpr char typewriter[] = "\\.";     // \.{...}: a string constant, an entry made with @.
inline constexpr char custom_index[] = "\\9";   // \9{...}: an entry made with @:
inline constexpr char verbatim[] = "\\=";       // \={...}, a verbatim string
inline constexpr char qel_box[] = "\\hbox{";    // Qel text inside Pascal
inline constexpr char comment[] = "\\C{";       // a braced comment
inline constexpr char octal[] = "\\O{";
inline constexpr char hexadecimal[] = "\\H{";
inline constexpr char exponent[] = "\\E{";  // the exponent of a real constant

// Symbols that stand for Pascal's operators and punctuation.
inline constexpr char times[] = "\\ast";
inline constexpr char in_set[] = "\\in";
inline constexpr char range[] = "\\to";
inline constexpr char unequal[] = "\\I";
inline constexpr char at_most[] = "\\L";
inline constexpr char at_least[] = "\\G";
inline constexpr char double_equals[] = "\\S";
inline constexpr char logical_and[] = "\\W";
inline constexpr char logical_or[] = "\\V";
inline constexpr char logical_not[] = "\\R";
inline constexpr char assign[] = "\\K";
inline constexpr char comment_open[] = "\\B";   // (* or @{
inline constexpr char comment_close[] = "\\T";  // *) or @}
inline constexpr char check_sum[] = "\\)";      // @$
inline constexpr char forced_break[] = "\\]";   // @\ inside Pascal text
inline constexpr char thin_space[] = "\\,";     // @,
inline constexpr char glue[] = "\\J";           // @&
inline constexpr char control_space[] = "\\ ";  // a blank that is kept
inline constexpr char loop_mark[] = "\\~";      // where the loop word's clause begins
inline constexpr char binary_operator[] = "\\mathbin{";
inline constexpr char relation[] = "\\mathrel{";
inline constexpr char big_operator[] = "\\mathop{";

// Layout inside code, in the order of the control tokens that become them:
// indent, outdent, optional break (its digit follows as a token), step
// back, statement break, line break, wide break.
inline constexpr char layout[][3] = {"\\1", "\\2", "\\3", "\\4", "\\5", "\\6", "\\7"};

// The index, the list of changed sections and the list of section names.
inline constexpr char changed_sections[] = "\\ch ";
inline constexpr char index_start[] = "\\inx";
inline constexpr char names_start[] = "\\fin";
inline constexpr char index_entry[] = "\\:";
inline constexpr char defining_section[] = "\\[";  // \[n], a section where the name is defined

// A macro as it stands in the document before its argument: without the
// brace that opens the argument or the blank that ends the name.
constexpr std::string_view as_written(std::string_view macro) {
  if (!macro.empty() && (macro.back() == '{' || macro.back() == ' ')) macro.remove_suffix(1);
  return macro;
}

// A macro's name as a reader meets it after the backslash.
constexpr std::string_view name_of(std::string_view macro) {
  return as_written(macro).substr(1);
}

// The character of a macro whose name is one character other than a
// letter (\., \|, \9).
constexpr char symbol_of(std::string_view macro) {
  return macro[1];
}

constexpr bool first_line_inputs_macro_file() {
  std::string_view line = input_macros, word = input_word, file = macro_file;
  return line.size() == word.size() + 1 + file.size() && line.substr(0, word.size()) == word &&
         line[word.size()] == ' ' && line.substr(word.size() + 1) == file;
}
static_assert(first_line_inputs_macro_file(), "the first line inputs the macro file");

}  // namespace lit::formatter::qel
