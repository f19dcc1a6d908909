// Commentary markup: characters and what they become (quotes, dashes,
// ties, accents, bytes that are no text), groups in braces and the macros
// that take one (names, strings, comments), and fonts.
#include <algorithm>

#include "lithtml/chars.h"
#include "lithtml/html_text.h"
#include "lithtml/renderer.h"

namespace lithtml {
namespace {

// Open groups at once; deeper ones are not opened, only counted.
constexpr std::size_t kMaxGroups = 1000;

// A byte constant of UTF-8 text, not an HTML entity, so it can go out through emit like any other
// character.
constexpr std::string_view kNbsp = "\u00A0";

}  // namespace

// Appends html as it is, so the caller must have escaped it; text taken from the document goes
// through emit_escaped. plain_char may pass single characters here because it has dealt with &, <
// and > before.
void Renderer::emit(std::string_view html) {
  out_.text() += html;
  state_ = State::mid;
}

void Renderer::emit_escaped(std::string_view text) {
  bad_bytes(append_escaped(out_.text(), text));
  state_ = State::mid;
}

// Only the first bad byte sets bad_line_, later ones are just counted, so bad_line_ means
// something only while bad_count_ is not 0. The early return keeps text without bad bytes from
// setting the line.
void Renderer::bad_bytes(std::size_t n) {
  if (n == 0) return;
  if (bad_count_ == 0) bad_line_ = in_.line();
  bad_count_ += n;
}

void Renderer::show_as_written(std::string_view written) {
  std::string& o = out_.text();
  o += "<span class=\"unk\">";
  bad_bytes(append_escaped(o, written));
  o += "</span>";
  state_ = State::mid;
  std::string message = "unknown macro ";
  message += written;
  message += " is shown as written";
  // The macro's text is also the key of the message: a macro used a hundred times is shown a
  // hundred times but reported once.
  diag_.report_once(written, in_.line(), message);
}

// c is the byte at in_.p and has not been consumed. Each branch must step over it or hand over to
// a method that does; a branch that did neither would meet the same byte again.
void Renderer::plain_char(unsigned char c) {
  switch (c) {
    case '\t':
      ++in_.p;
      emit(" ");
      return;
    case '~':
      ++in_.p;
      emit(kNbsp);
      return;
    case '&':
      ++in_.p;
      emit("&amp;");
      return;
    case '<':
      ++in_.p;
      emit("&lt;");
      return;
    case '>':
      ++in_.p;
      emit("&gt;");
      return;
    case '"':
    case '\'':
    case '`':
    case '-':
      quote_or_dash(c);
      return;
    case '.':
      if (ref_here()) {
        end_ref();
        return;
      }
      // A period ends the title only at the group depth recorded for the title and before a blank,
      // a line end or the end of input. In "Version 1.2. Text" the first period is followed by 2
      // and is printed; the second one ends the title.
      if (out_.block() == Block::title && groups_.size() == section_.title_depth) {
        int next = in_.at(1);
        if (next == -1 || next == ' ' || next == '\t' || next == '\r' || next == '\n') {
          ++in_.p;
          end_title();
          return;
        }
      }
      ++in_.p;
      emit(".");
      return;
    default:
      break;
  }
  if (is_digit(c)) {
    if (ref_here()) {
      ref_number(false);
    } else {
      ++in_.p;
      emit(std::string_view(in_.p - 1, 1));
    }
    return;
  }
  if (c >= 0x80) {
    utf8_char();
    return;
  }
  // The switch above has taken the tab already. Any other control character that gets here counts
  // as a bad byte and is replaced.
  if (c < 0x20 || c == 0x7F) {
    ++in_.p;
    bad_bytes(1);
    emit(kReplacement);
    return;
  }
  ++in_.p;
  emit(std::string_view(in_.p - 1, 1));
}

// Quotes and dashes as they print: `` and '' are double quotes, -- and ---
// dashes; in typewriter text every character stands for itself.
void Renderer::quote_or_dash(unsigned char c) {
  // The first character is consumed here, so in_.at(0) below is the one after it. The longest run
  // wins: "----" gives an em dash for the first three and, on the next call, a plain hyphen.
  ++in_.p;
  bool nolig = out_.nolig();
  switch (c) {
    case '"':
      emit(nolig ? "&quot;" : "\u201D");
      return;
    case '\'':
      if (nolig) {
        emit("'");
      } else if (in_.at(0) == '\'') {
        ++in_.p;
        emit("\u201D");
      } else {
        emit("\u2019");
      }
      return;
    case '`':
      if (nolig) {
        emit("`");
      } else if (in_.at(0) == '`') {
        ++in_.p;
        emit("\u201C");
      } else {
        emit("\u2018");
      }
      return;
    default:
      if (!nolig && in_.at(0) == '-') {
        ++in_.p;
        if (in_.at(0) == '-') {
          ++in_.p;
          emit("\u2014");
        } else {
          emit("\u2013");
        }
      } else {
        emit("-");
      }
      return;
  }
}

// A byte of 128 or more: a well-formed UTF-8 sequence is text, any other
// byte is shown as U+FFFD and counted.
void Renderer::utf8_char() {
  auto p = reinterpret_cast<const unsigned char*>(in_.p);
  std::size_t n = utf8_sequence_length(p, reinterpret_cast<const unsigned char*>(in_.end));
  std::string_view text = kReplacement;
  // Only one byte is skipped, so that reading can pick up again at the very next one. The bytes E2
  // 82 41 give two replacement characters, counted as two bad bytes, and then the letter A.
  if (n == 0) {
    ++in_.p;
    bad_bytes(1);
  } else {
    text = std::string_view(in_.p, n);
    in_.p += n;
  }
  if (math_.on()) {
    emit_atom(Atom::ord, text);
  } else {
    emit(text);
  }
}

// \'e, \`{e}, \"u: the letter with its accent.
bool Renderer::accent(unsigned char c) {
  std::string_view mark = c == '\'' ? "\u0301" : c == '`' ? "\u0300" : "\u0308";
  if (is_letter(in_.at(0))) {
    emit(std::string_view(in_.p, 1));
    ++in_.p;
    emit(mark);
    return true;
  }
  if (in_.at(0) == '{' && is_letter(in_.at(1)) && in_.at(2) == '}') {
    emit(std::string_view(in_.p + 1, 1));
    in_.p += 3;
    emit(mark);
    return true;
  }
  return false;
}

void Renderer::open_group(GroupKind kind, Atom cls) {
  // Braces beyond the limit leave no entry in groups_, only a count. Since inner braces close
  // first, each } uses up this count before it closes a real group: with 1000 groups open, two
  // more { need two } before the third closes group 1000.
  if (groups_.size() >= kMaxGroups) {
    ++excess_braces_;
    diag_.report_once("{depth", in_.line(), "groups nested too deeply; the inner ones are ignored");
    return;
  }
  // Everything close_group puts back is saved here, before the switch changes it. The tag depth is
  // the one before the group's own tag, so closing removes that tag and any font opened inside.
  Group g{kind,      static_cast<std::uint32_t>(out_.tag_depth()), -1, math_.on(), string_,
          Atom::ord, static_cast<std::uint32_t>(numbers_.size())};
  bool text_mode = true;
  switch (kind) {
    case GroupKind::brace:
      text_mode = false;
      break;
    case GroupKind::ident:
      // In a formula the group counts as an atom. It is announced with empty text before the tag
      // is pushed, so whatever emit_atom writes stands outside the tag; the cases below do the
      // same.
      if (math_.on()) emit_atom(Atom::ord, "");
      out_.push_tag("<i>", "</i>");
      break;
    case GroupKind::reserved:
      if (math_.on()) emit_atom(Atom::ord, "");
      out_.push_tag("<b>", "</b>");
      break;
    case GroupKind::string:
      if (math_.on()) emit_atom(Atom::ord, "");
      out_.push_tag("<span class=\"s\">", "</span>", true);
      string_ = true;
      break;
    case GroupKind::verbatim:
      if (math_.on()) emit_atom(Atom::ord, "");
      out_.push_tag("<span class=\"v\">", "</span>", true);
      string_ = true;
      break;
    case GroupKind::custom:
      out_.push_tag("<span class=\"c9\">", "</span>");
      break;
    case GroupKind::hbox:
      if (math_.on()) emit_atom(Atom::ord, "");
      break;
    case GroupKind::comment:
      out_.push_tag("<span class=\"c\">", "</span>");
      out_.text() += '{';
      break;
    case GroupKind::octal:
      if (math_.on()) emit_atom(Atom::ord, "");
      out_.push_tag("<span class=\"o\">", "</span>");
      out_.text() += "\u2019";
      break;
    case GroupKind::hex:
      if (math_.on()) emit_atom(Atom::ord, "");
      out_.push_tag("<span class=\"h\">", "</span>", true);
      out_.text() += "\u201D";
      break;
    case GroupKind::exponent:
      if (math_.on()) emit_atom(Atom::ord, "");
      emit("\u00D710");
      out_.push_tag("<sup>", "</sup>");
      text_mode = false;
      math_.enter_group();
      break;
    case GroupKind::math_atom:
      if (math_.on()) {
        emit_atom(cls, "");
        g.atom = cls;
        math_.start_items();
      }
      text_mode = false;
      break;
    case GroupKind::sup:
    case GroupKind::sub:
      out_.push_tag(kind == GroupKind::sup ? "<sup>" : "<sub>",
                    kind == GroupKind::sup ? "</sup>" : "</sub>");
      text_mode = false;
      math_.start_items();
      break;
    case GroupKind::section_name:
      break;
  }
  // Must follow the switch, whose cases still ask whether a formula is on. Math stays off inside
  // the group until close_group restores the saved value.
  if (text_mode) math_.restore(false);
  state_ = State::mid;
  groups_.push_back(g);
}

// The caller makes sure that a group is open. The comment's "}" is written before the tags are
// popped, so it stands inside the comment's span, and math is restored before the test that asks
// for it.
void Renderer::close_group() {
  Group g = groups_.back();
  groups_.pop_back();
  if (g.kind == GroupKind::comment) out_.append_if_open("}");
  out_.pop_tags_to(g.tag_depth);
  if (g.kind == GroupKind::section_name) --name_depth_;
  math_.restore(g.saved_math);
  string_ = g.saved_string;
  if (math_.on() && g.kind != GroupKind::brace && g.kind != GroupKind::sup &&
      g.kind != GroupKind::sub) {
    math_.set_last(g.atom);
  }
  // Drops the numbers added since the group was opened; the minimum keeps resize from lengthening
  // a list that has become shorter meanwhile.
  numbers_.resize(std::min<std::size_t>(numbers_.size(), g.numbers_begin));
  state_ = State::mid;
}

// After a macro that takes an argument: a group in braces, or one character.
bool Renderer::argument(GroupKind kind) {
  in_.skip_blanks();
  int next = in_.at(0);
  if (next == '{') {
    ++in_.p;
    open_group(kind);
    return true;
  }
  if (next == -1 || next == '\\' || next == '}' || next == '$' || next == '%' || next == '\r' ||
      next == '\n') {
    return false;
  }
  open_group(kind);
  if (next >= 0x80) {
    utf8_char();
  } else {
    emit_escaped(std::string_view(in_.p, 1));
    ++in_.p;
  }
  // If open_group refused the group, it counted an excess brace instead. That count is taken back
  // here; close_group would end an outer group.
  if (excess_braces_ > 0) {
    --excess_braces_;
  } else {
    close_group();
  }
  return true;
}

void Renderer::open_brace() {
  open_group(GroupKind::brace);
}

void Renderer::close_brace() {
  if (excess_braces_ > 0) {
    --excess_braces_;
    return;
  }
  // A section name is not ended by a brace, so a } that meets one on top is as unmatched as one
  // with no group at all.
  if (groups_.empty() || groups_.back().kind == GroupKind::section_name) {
    diag_.report(in_.line(), "} without a matching { is shown as written");
    emit("}");
    return;
  }
  close_group();
}

// \it, \bf, ...: a font holds to the end of its group; a new one replaces
// the font the group set before.
void Renderer::font(const char* open, const char* close, bool nolig) {
  // slot is the index of the font's tag among the open tags, or -1. The tag is popped only when it
  // is the innermost one. In {\it a \bf b} the <i> is closed before <b> opens, and <b> takes over
  // the slot.
  std::int32_t slot = groups_.empty() ? out_.base_font() : groups_.back().font_tag;
  if (slot >= 0 && slot == static_cast<std::int32_t>(out_.tag_depth()) - 1) out_.pop_tag();
  if (groups_.empty()) {
    out_.set_base_font(-1);
  } else {
    groups_.back().font_tag = -1;
  }
  if (open == nullptr) return;
  out_.push_tag(open, close, nolig);
  auto now = static_cast<std::int32_t>(out_.tag_depth()) - 1;
  if (groups_.empty()) {
    out_.set_base_font(now);
  } else {
    groups_.back().font_tag = now;
  }
}

// Closes every open group, formula and name before a place where none may
// stay open, reporting what was open.
void Renderer::reset_inline(std::string_view where) {
  // The reports come first because they look at the groups and the formula that are cleared below.
  // Many open groups give one message. close_group is not run for them, since all the state it
  // would restore is set to its base value here.
  bool open_groups = false, open_name = false;
  for (const Group& g : groups_) {
    if (g.kind == GroupKind::section_name) {
      open_name = true;
    } else {
      open_groups = true;
    }
  }
  if (open_name) {
    diag_.report(in_.line(), "section name not closed by \\X before " + std::string(where));
  }
  if (open_groups) {
    diag_.report(in_.line(), "{ not closed before " + std::string(where));
  }
  if (math_.on() && !math_.display()) {
    diag_.report(in_.line(), "$ not closed before " + std::string(where));
  } else if (math_.on()) {
    diag_.report(in_.line(), "$$ not closed before " + std::string(where));
  }
  groups_.clear();
  out_.pop_tags_to(0);
  name_depth_ = 0;
  numbers_.clear();
  excess_braces_ = 0;
  out_.set_base_font(-1);
  math_.end();
  string_ = false;
  refs_.active = false;
}

// A list of numbers ends with the block it stands in.
void Renderer::close_block(bool gap) {
  // Asked before closing, while the answer still tells whether a block was there. Without an open
  // block a list of numbers stays active.
  bool open = out_.in_block();
  out_.close_block(gap);
  if (open) refs_.active = false;
}

}  // namespace lithtml
