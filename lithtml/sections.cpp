// The document's structure: its first line and its end, the sections with
// their numbers and titles, code parts, and the lists at the end (changed
// sections, the index, the names of the sections).
#include "formatter/qel_macros.h"
#include "lithtml/chars.h"
#include "lithtml/renderer.h"

namespace lithtml {

namespace qel = lit::formatter::qel;
// Turns the outline of a document into nested HTML: sections, code parts and the lists at the end.
// Whatever starts a new part first closes what is open, inline markup before the block and the
// block before its container, and out_.region() tells which container that is. A section's number
// waits in out_ as a lead until a paragraph, a code part or the section's end takes it. found_
// remembers what has appeared, so that an id is given only once.
void Renderer::begin_document() {
  if (setup_.fragment) return;
  std::string_view first = qel::input_macros;
  // The length is checked first so that the comparison stays inside the input. A letter straight
  // after the text would make it a longer name, which does not count.
  if (static_cast<std::size_t>(in_.end - in_.p) >= first.size() &&
      std::string_view(in_.p, first.size()) == first && !is_letter(in_.at(first.size()))) {
    in_.p += first.size();
    state_ = State::skip;
    return;
  }
  diag_.report(1, "the first line is not \\input litmac: this may not be a Qel document");
}

void Renderer::end_document() {
  if (out_.region() == Region::code) end_code_part();
  // A fragment without sections has only inline markup and a block to close.
  if (section_.open || !setup_.fragment) {
    end_section("the end of the document");
  } else {
    reset_inline("the end of the text");
    close_block();
  }
  close_list();
  if (!setup_.fragment && !seen_end_) {
    diag_.report(in_.last_line(), "the document ends before \\con: it may be cut short");
  }
  if (bad_count_ > 0) {
    diag_.report(bad_line_,
                 std::to_string(bad_count_) + " bytes that are not text are shown as U+FFFD");
  }
  take_title();
  out_.flush();
  found_.toc = out_.toc();
}

void Renderer::section_start(bool major, const char* start) {
  SectionNumber number;
  // The number is read before anything is closed, so a macro without one is shown as written and
  // the current section goes on.
  if (!parse_number(number)) {
    show_as_written(std::string_view(start, in_.p - start));
    return;
  }
  if (in_.at(0) == '.') ++in_.p;
  in_.skip_blanks();
  end_section();
  close_list();
  take_title();
  out_.set_region(Region::text);
  out_.raw(number.changed ? "<section class=\"sec chg\"" : "<section class=\"sec\"");
  // An id must be unique in a page, so a repeated section gets none.
  if (found_.sections.insert(number.n).second) {
    out_.raw(" id=\"s" + std::to_string(number.n) + "\"");
  } else {
    diag_.report(in_.line(),
                 "section " + std::to_string(number.n) + " comes twice: the links go to the first");
  }
  out_.raw(">\n");
  section_.open = true;
  section_.number = number.n;
  state_ = State::skip;
  // A major section gives its number to the title and returns before a lead is made.
  if (major) {
    out_.open_title(number.n, number.changed);
    section_.title_depth = groups_.size();
    return;
  }
  // The number starts the section's first paragraph, or stands beside the
  // first line of its code when the section has no commentary.
  std::string n = std::to_string(number.n);
  std::string lead = "<a class=\"num\" href=\"#s" + n + "\">" + n;
  if (number.changed) lead += kChangeMark;
  lead += ".</a>";
  out_.set_lead(std::move(lead));
}

void Renderer::end_section(std::string_view where) {
  if (out_.region() == Region::code) end_code_part();
  std::string place(where);
  if (place.empty()) {
    place = section_.open ? "the end of section " + std::to_string(section_.number)
                          : std::string("the first section");
  }
  reset_inline(place);
  close_block();
  std::string lead = out_.take_lead();
  // A section with neither commentary nor code still shows its number, in a paragraph of its own.
  if (!lead.empty()) out_.raw("<p>" + lead + "</p>\n");
  if (section_.open) {
    out_.raw("</section>\n");
    section_.open = false;
  }
}

void Renderer::end_title() {
  // The title ends at its first full stop; the commentary goes on in a
  // paragraph of its own.
  close_block();
  state_ = State::skip;
  in_.skip_blanks();
}

void Renderer::begin_code_part() {
  if (out_.region() == Region::code) end_code_part();
  reset_inline(qel::pascal_part);
  close_block();
  Region region = out_.region();
  // Code cannot stand inside the ul of a list, so an open list ends first.
  if (region != Region::text && region != Region::fragment) close_list();
  out_.raw(out_.take_gap() ? "<div class=\"code y\">\n" : "<div class=\"code\">\n");
  std::string lead = out_.take_lead();
  if (!lead.empty()) out_.raw("<span class=\"lead\">" + lead + "</span>\n");
  out_.lines().start_part();
  out_.set_region(Region::code);
}

void Renderer::end_code_part() {
  reset_inline("the end of the code part");
  close_block();
  // A gap asked for by \7 after the last line has no line left to take it; it is passed on, and a
  // code part that finds it gets the class "code y".
  if (out_.lines().take_pending_gap()) out_.request_gap();
  out_.raw("</div>\n");
  out_.set_region(setup_.fragment ? Region::fragment : Region::text);
}

// \6 and \7: the code line ends, even one with nothing in it yet (whose
// gap then waits for the next line).
void Renderer::break_line(bool gap) {
  close_block(gap);
}

void Renderer::changes_list() {
  end_section();
  close_list();
  out_.open_block(Block::changes, found_.has_changes ? "<p class=\"changes\">"
                                                     : "<p class=\"changes\" id=\"changes\">");
  found_.has_changes = true;
  out_.raw("The following sections were changed by the change file: ");
  // From here numbers become links, until the full stop reaches end_ref, which closes the block.
  start_ref(RefKind::changes);
}

void Renderer::index_list() {
  end_section();
  close_list();
  // Only the first index carries the id that links can aim at; the flag is set after the choice.
  open_list(found_.has_index ? "<section class=\"index\">\n<h2>Index</h2>\n<ul class=\"inx\">\n"
                             : "<section class=\"index\" id=\"index\">\n<h2>Index</h2>\n"
                               "<ul class=\"inx\">\n",
            Region::index);
  found_.has_index = true;
}

void Renderer::names_list() {
  end_section();
  close_list();
  open_list(found_.has_names ? "<section class=\"names\">\n<h2>Names of the sections</h2>\n"
                               "<ul class=\"names\">\n"
                             : "<section class=\"names\" id=\"names\">\n<h2>Names of the "
                               "sections</h2>\n<ul class=\"names\">\n",
            Region::names);
  found_.has_names = true;
}

void Renderer::open_list(const char* section_open, Region region) {
  out_.raw(section_open);
  out_.set_region(region);
}

void Renderer::close_list() {
  Region region = out_.region();
  // Outside a list this does nothing, so callers need not check.
  if (region != Region::index && region != Region::names) return;
  reset_inline(region == Region::index ? "the end of the index" : "the end of the list");
  close_block();
  out_.raw("</ul>\n</section>\n");
  out_.set_region(Region::text);
}

// "\:" starts an entry of the index or of the list of names.
void Renderer::list_entry() {
  reset_inline("the next entry");
  close_block();
  // An index entry is followed by bare section numbers, so reference reading starts here; in the
  // list of names they come inside \X.
  if (out_.region() == Region::index) {
    out_.open_entry(entry_anchor());
    start_ref(RefKind::entry);
  } else {
    out_.ensure_block();
  }
  state_ = State::skip;
}

}  // namespace lithtml
