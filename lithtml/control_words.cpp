// The control words (\\ and letters) and what each of them does: the
// macros PRINTOR's output calls, the fonts and spaces of commentary, the
// symbols, and the macros the document defines.
#include <unordered_map>

#include "formatter/qel_macros.h"
#include "lithtml/chars.h"
#include "lithtml/renderer.h"

namespace lithtml {

namespace qel = lit::formatter::qel;
namespace {

// Names with the same effect share a value, as it and em do. The switch in control_word has no
// default, so a value added here without a case there would silently do nothing.
enum class Word {
  section,
  major_section,
  fi,
  gap,
  code,
  define,
  format,
  par,
  see_also,
  used_in,
  changes,
  index,
  index_end,
  end,
  name,
  math_bin,
  math_rel,
  math_op,
  hbox,
  comment,
  exponent,
  octal,
  hex,
  comment_open,
  comment_close,
  join,
  input,
  def,
  font_it,
  font_bf,
  font_tt,
  font_sl,
  font_rm,
  font_sc,
  nothing,
  skip
};

// Built on the first call and then kept. The keys are views that own no text, so what name_of
// returns must point into storage that lasts as long as the table.
const std::unordered_map<std::string_view, Word>& words() {
  static const std::unordered_map<std::string_view, Word> table = {
      {qel::name_of(qel::section_start), Word::section},
      {qel::name_of(qel::starred_section_start), Word::major_section},
      {qel::name_of(qel::section_end), Word::fi},
      {qel::name_of(qel::skip_before_code), Word::gap},
      {qel::name_of(qel::pascal_part), Word::code},
      {qel::name_of(qel::definition), Word::define},
      {qel::name_of(qel::format_definition), Word::format},
      {qel::name_of(qel::paragraph_end), Word::par},
      {qel::name_of(qel::defined_in), Word::see_also},
      {qel::name_of(qel::used_in), Word::used_in},
      {qel::name_of(qel::changed_sections), Word::changes},
      {qel::name_of(qel::index_start), Word::index},
      {qel::name_of(qel::names_start), Word::index_end},
      {qel::name_of(qel::document_end), Word::end},
      {qel::name_of(qel::section_name), Word::name},
      {qel::name_of(qel::binary_operator), Word::math_bin},
      {qel::name_of(qel::relation), Word::math_rel},
      {qel::name_of(qel::big_operator), Word::math_op},
      {qel::name_of(qel::qel_box), Word::hbox},
      {qel::name_of(qel::comment), Word::comment},
      {qel::name_of(qel::exponent), Word::exponent},
      {qel::name_of(qel::octal), Word::octal},
      {qel::name_of(qel::hexadecimal), Word::hex},
      {qel::name_of(qel::comment_open), Word::comment_open},
      {qel::name_of(qel::comment_close), Word::comment_close},
      {qel::name_of(qel::glue), Word::join},
      {qel::name_of(qel::input_word), Word::input},
      {"def", Word::def},
      {"it", Word::font_it},
      {"em", Word::font_it},
      {"bf", Word::font_bf},
      {"tt", Word::font_tt},
      {"sl", Word::font_sl},
      {"rm", Word::font_rm},
      {"sc", Word::font_sc},
      {"noindent", Word::nothing},
      {"indent", Word::nothing},
      {"relax", Word::nothing},
      {"unskip", Word::nothing},
      {"nobreak", Word::nothing},
      {"allowbreak", Word::nothing},
      {"break", Word::nothing},
      {"hfil", Word::nothing},
      {"hfill", Word::nothing},
      {"hss", Word::nothing},
      {"null", Word::nothing},
      {"strut", Word::nothing},
      {"bigskip", Word::skip},
      {"medskip", Word::skip},
      {"smallskip", Word::skip},
  };
  return table;
}

}  // namespace

// start points at the backslash and in_.p stands just behind the last letter. The name is looked
// up in the built-in table, then among the document's macros, then among the symbols. A \def
// therefore cannot change a word of the table, but it does take precedence over a symbol of the
// same name.
void Renderer::control_word(std::string_view name, const char* start) {
  auto it = words().find(name);
  if (it == words().end()) {
    if (const std::string* body = macros_.find(name)) {
      // The blanks after the call must be skipped before expand, which moves the reading into the
      // body. The state is set first as well, because expand may show the macro as written and
      // then leaves State::mid.
      in_.skip_blanks();
      state_ = State::skip;
      expand(*body, name);
      return;
    }
    if (const Symbol* s = find_symbol(name)) {
      in_.skip_blanks();
      // Outside a formula, or for a symbol without an atom class, the text is printed with no
      // regard to math spacing.
      if (s->atom == Atom::none || !math_.on()) {
        emit(s->text);
      } else {
        emit_atom(s->atom, s->text);
      }
      // Set after the text, since emit has just put the state to mid.
      state_ = State::skip;
      return;
    }
    // in_.p has not moved past the letters, so the view holds exactly the backslash and the name,
    // and a blank that follows the unknown macro is still read as text.
    show_as_written(std::string_view(start, in_.p - start));
    return;
  }
  Word w = it->second;
  // These three get the input just behind the word, blanks included, and their methods decide what
  // to do with it. For all other words the blanks are gone before the switch, so a case can look
  // at its argument directly.
  if (w != Word::section && w != Word::major_section && w != Word::name) {
    in_.skip_blanks();
    state_ = State::skip;
  }
  switch (w) {
    case Word::section:
    case Word::major_section:
      section_start(w == Word::major_section, start);
      return;
    case Word::fi:
      end_section();
      return;
    case Word::gap:
      // Code is made of lines, so the gap ends the current line and waits for the next one.
      // Elsewhere the block has to be closed first, so that the gap falls between two blocks.
      if (out_.region() == Region::code) {
        break_line(true);
      } else {
        close_block();
        out_.request_gap();
      }
      return;
    case Word::code:
      begin_code_part();
      return;
    case Word::par:
      // In code the end of a paragraph is the end of the whole code part, not just a line break.
      if (out_.region() == Region::code) {
        end_code_part();
      } else {
        paragraph_break();
      }
      return;
    case Word::define:
      emit("<b>define</b> ");
      return;
    case Word::format:
      emit("<b>format</b> ");
      return;
    case Word::see_also:
    case Word::used_in:
      footnote(w == Word::used_in);
      return;
    case Word::changes:
      changes_list();
      return;
    case Word::index:
      index_list();
      return;
    case Word::index_end:
      names_list();
      return;
    case Word::end:
      // The last section is finished before the list is closed, and the end is noted only when
      // both are done.
      end_section();
      close_list();
      seen_end_ = true;
      return;
    case Word::name:
      section_name(start);
      return;
    case Word::math_bin:
      math_class(Atom::bin, qel::as_written(qel::binary_operator));
      return;
    case Word::math_rel:
      math_class(Atom::rel, qel::as_written(qel::relation));
      return;
    case Word::math_op:
      math_class(Atom::op, qel::as_written(qel::big_operator));
      return;
    case Word::hbox:
      // This case and the four like it below rely on argument to open the group; false means that
      // nothing usable follows, for instance a line end, another macro or the end of input.
      if (!argument(GroupKind::hbox)) show_as_written(qel::as_written(qel::qel_box));
      return;
    case Word::comment:
      if (!argument(GroupKind::comment)) show_as_written(qel::as_written(qel::comment));
      return;
    case Word::exponent:
      if (!argument(GroupKind::exponent)) show_as_written(qel::as_written(qel::exponent));
      return;
    case Word::octal:
      if (!argument(GroupKind::octal)) show_as_written(qel::as_written(qel::octal));
      return;
    case Word::hex:
      if (!argument(GroupKind::hex)) show_as_written(qel::as_written(qel::hexadecimal));
      return;
    case Word::comment_open:
      emit_atom(Atom::open, "{");
      return;
    case Word::comment_close:
      emit_atom(Atom::close, "}");
      return;
    case Word::join:
    case Word::nothing:
      // The work was done before the switch: the blanks after the word are dropped, so "a\relax b"
      // prints ab.
      return;
    case Word::skip:
      // Vertical space counts only in the text region; in code or in a list it would close a block
      // that has to go on.
      if (out_.region() == Region::text) {
        close_block();
        out_.request_gap();
      }
      return;
    case Word::input: {
      constexpr size_t file_length = std::string_view(qel::macro_file).size();
      // The length is tested first, so that the view never reaches beyond in_.end. The letter test
      // refuses a longer file name that merely begins with the macro file's name.
      if (in_.end - in_.p >= static_cast<std::ptrdiff_t>(file_length) &&
          std::string_view(in_.p, file_length) == qel::macro_file &&
          !is_letter(in_.at(static_cast<int>(file_length)))) {
        in_.p += file_length;  // the macro file: the page has its own styles
        return;
      }
      // For any other file only \input itself is shown here; the file is not opened, and its name
      // is read on as ordinary text.
      show_as_written(qel::as_written(qel::input_word));
      return;
    }
    case Word::def:
      // define needs start to show \def as written when it cannot use the definition.
      define(start);
      return;
    case Word::font_it:
      font("<i>", "</i>", false);
      return;
    case Word::font_bf:
      font("<b>", "</b>", false);
      return;
    case Word::font_tt:
      // The last argument turns ligatures off: in typewriter text `` and -- stay two characters
      // each.
      font("<span class=\"t\">", "</span>", true);
      return;
    case Word::font_sl:
      font("<span class=\"sl\">", "</span>", false);
      return;
    case Word::font_sc:
      font("<span class=\"sc\">", "</span>", false);
      return;
    case Word::font_rm:
      // With no tag to open, font only takes away what the same group set before.
      font(nullptr, nullptr, false);
      return;
  }
}

}  // namespace lithtml
