// Section numbers and what links to them: the notes under a section, the
// numbers of an index entry and of the list of changed sections, and the
// section names with the numbers of the sections that define them.
#include "formatter/qel_macros.h"
#include "lithtml/chars.h"
#include "lithtml/renderer.h"

namespace lithtml {

namespace qel = lit::formatter::qel;
namespace {

constexpr int kMaxDigits = 9;             // a section number
constexpr std::size_t kMaxGroups = 1000;  // as for every group

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

void Renderer::footnote(bool uses) {
  if (out_.region() == Region::names) {
    if (!uses) {
      show_as_written(qel::defined_in);
      return;
    }
    out_.push_tag("<span class=\"use\">", "</span>");
    out_.text() += "Used in ";
    start_ref(RefKind::use);
    refs_.tag_depth = out_.tag_depth() - 1;
    return;
  }
  if (out_.region() == Region::code) end_code_part();
  reset_inline(uses ? qel::used_in : qel::defined_in);
  close_block();
  std::string lead = out_.take_lead();
  if (!lead.empty()) out_.raw("<p>" + lead + "</p>\n");
  out_.open_block(Block::note, "<p class=\"note\">");
  out_.raw(uses ? "This code is used in " : "See also ");
  start_ref(RefKind::note);
}

void Renderer::start_ref(RefKind kind) {
  refs_.active = true;
  refs_.kind = kind;
  refs_.depth = groups_.size();
  refs_.tag_depth = out_.tag_depth();
}

void Renderer::end_ref() {
  ++in_.p;
  emit(".");
  if (refs_.kind == RefKind::use) {
    out_.pop_tags_to(refs_.tag_depth);
    refs_.active = false;
  } else {
    close_block();
  }
}

bool Renderer::parse_number(SectionNumber& number) {
  int digits = 0;
  std::uint32_t n = 0;
  while (digits < kMaxDigits && is_digit(in_.at(digits))) {
    n = n * 10 + static_cast<std::uint32_t>(in_.at(digits) - '0');
    ++digits;
  }
  if (digits == 0) return false;
  in_.p += digits;
  number.n = n;
  number.changed = in_.at(0) == '\\' && in_.at(1) == '*';
  if (number.changed) in_.p += 2;
  return true;
}

void Renderer::ref_number(bool definition) {
  SectionNumber number;
  if (!parse_number(number)) {
    show_as_written(definition ? qel::defining_section : "");
    return;
  }
  if (definition && in_.at(0) == ']') ++in_.p;
  section_link(number, definition);
}

bool Renderer::linkable(std::uint32_t n) const {
  return n != 0 && !out_.in_link() &&
         (setup_.known == nullptr || setup_.known->sections.count(n) > 0);
}

void Renderer::section_link(SectionNumber number, bool definition) {
  std::string& o = out_.text();
  std::string n = std::to_string(number.n);
  bool link = linkable(number.n);
  if (number.n != 0 && !out_.in_link()) link_targets_.push_back(number.n);
  if (link) {
    o += definition ? "<a class=\"d\" href=\"#s" : "<a href=\"#s";
    o += n;
    o += "\">";
  } else if (definition) {
    o += "<u>";
  }
  o += n;
  if (number.changed) o += kChangeMark;
  if (link) {
    o += "</a>";
  } else if (definition) {
    o += "</u>";
  }
  state_ = State::mid;
}

// The numbers part of a section name: "3", "3\*", "3, 7\*, 9", then a
// colon. False, with the position unchanged, if it is not there. In the
// list of names it holds every section that defines the name, 1999 of them
// at the most (12 KB of a document): it is read from what is in hand, at
// least the reading's look-ahead of 64 KB.
bool Renderer::numbers_part(std::vector<SectionNumber>& numbers) {
  const char* saved = in_.p;
  bool ok = false;
  for (;;) {
    while (in_.p < in_.end && is_space(*in_.p)) ++in_.p;
    SectionNumber number;
    if (!parse_number(number)) break;
    numbers.push_back(number);
    while (in_.p < in_.end && is_space(*in_.p)) ++in_.p;
    if (in_.at(0) == ':') {
      ++in_.p;
      ok = true;
      break;
    }
    if (in_.at(0) != ',') break;
    ++in_.p;
  }
  if (!ok) {
    in_.p = saved;
    return false;
  }
  in_.lines_read(saved, in_.p);
  return true;
}

void Renderer::section_name(const char* start) {
  if (name_depth_ > 0) {
    close_section_name();
    return;
  }
  std::vector<SectionNumber> numbers;
  if (!numbers_part(numbers)) {
    diag_.report(in_.line(), "\\X without its section number and colon");
    show_as_written(std::string_view(start, in_.p - start));
    return;
  }
  if (groups_.size() >= kMaxGroups) {
    diag_.report_once("{depth", in_.line(), "groups nested too deeply; the inner ones are ignored");
    return;
  }
  if (math_.on()) emit_atom(Atom::ord, "");
  out_.ensure_block();
  Group g{GroupKind::section_name,
          static_cast<std::uint32_t>(out_.tag_depth()),
          -1,
          math_.on(),
          string_,
          Atom::ord,
          static_cast<std::uint32_t>(numbers_.size())};
  out_.push_tag("<span class=\"sn\">", "</span>");
  out_.text() += "\u27E8";
  std::uint32_t first = numbers.front().n;
  if (first != 0 && !out_.in_link()) link_targets_.push_back(first);
  if (linkable(first)) {
    out_.push_tag("<a href=\"#s" + std::to_string(first) + "\">", "</a>", false, true);
  }
  numbers_.insert(numbers_.end(), numbers.begin(), numbers.end());
  groups_.push_back(g);
  ++name_depth_;
  math_.restore(false);
  string_ = false;
  state_ = State::mid;
}

void Renderer::close_section_name() {
  bool inner_open = false;
  while (!groups_.empty() && groups_.back().kind != GroupKind::section_name) {
    inner_open = true;
    close_group();
  }
  if (inner_open) {
    diag_.report(in_.line(), "{ not closed before the \\X that ends a section name");
  }
  const Group g = groups_.back();
  out_.pop_tags_to(g.tag_depth + 1);  // the link, keeping the name's span
  std::string& o = out_.text();
  o += ' ';
  for (std::size_t i = g.numbers_begin; i < numbers_.size(); ++i) {
    if (i > g.numbers_begin) out_.text() += ", ";
    section_link(numbers_[i], false);
  }
  out_.text() += "\u27E9";
  close_group();
}

}  // namespace lithtml
