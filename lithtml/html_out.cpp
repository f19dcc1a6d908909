/*
 * Builds the page's body block by block, in whichever of three buffers the current block uses: the
 * title, the code line or the body itself. Text and tags open a block through ensure_block when
 * none is open; close_block writes the closing tags but keeps the stack, so that the next block
 * can open them again. Titles and code lines reach the body only when their block closes, so flush
 * leaves an unfinished one behind.
 */
#include "lithtml/html_out.h"

#include "lithtml/html_text.h"

namespace lithtml {

void HtmlOut::ensure_block() {
  if (block_ != Block::none) return;
  switch (region_) {
    case Region::fragment:
      block_ = Block::inline_;
      break;
    case Region::code:
      lines_.begin_line();
      block_ = Block::line;
      break;
    case Region::index:
    case Region::names:
      body_ += "<li>";
      block_ = Block::entry;
      break;
    case Region::text:
      body_ += gap_ ? "<p class=\"y\">" : "<p>";
      gap_ = false;
      block_ = Block::para;
      if (!lead_.empty()) {
        body_ += lead_;
        body_ += ' ';
        lead_.clear();
      }
      break;
  }
  // current() follows block_, so it is asked only after the switch has set the block.
  std::string& o = current();
  for (const Tag& t : tags_) o += t.open;
}

void HtmlOut::close_block(bool gap) {
  if (block_ == Block::none) {
    // A code part passes the gap on even when no line is open; the other regions ignore the call.
    if (region_ == Region::code) lines_.end_line(body_, gap);
    return;
  }
  std::string& o = current();
  for (auto it = tags_.rbegin(); it != tags_.rend(); ++it) o += it->close;
  switch (block_) {
    case Block::none:
    case Block::inline_:
      break;
    case Block::para:
    case Block::note:
    case Block::changes:
      body_ += "</p>\n";
      break;
    case Block::entry:
      body_ += "</li>\n";
      break;
    case Block::line:
      lines_.end_line(body_, gap);
      break;
    case Block::title:
      close_title();
      break;
  }
  block_ = Block::none;
}

void HtmlOut::close_title() {
  // A title that ran to the end of the commentary loses the blanks and
  // the full stop it ends with, like one that ended at its full stop.
  while (!title_.empty() && (title_.back() == ' ' || title_.back() == '\n')) title_.pop_back();
  // Only one full stop goes: "Trees. " becomes "Trees", but "Trees.." keeps one.
  if (!title_.empty() && title_.back() == '.') title_.pop_back();
  std::string number = std::to_string(title_section_);
  body_ += "<h2 class=\"ttl\"><a class=\"num\" href=\"#s" + number + "\">" + number;
  if (title_changed_) body_ += kChangeMark;
  body_ += ".</a> ";
  body_ += title_;
  body_ += "</h2>\n";
  toc_.push_back({title_section_, title_changed_, strip_links(title_)});
  title_.clear();
}

void HtmlOut::open_block(Block block, std::string_view html) {
  body_ += html;
  block_ = block;
}

void HtmlOut::open_entry(std::string_view anchor) {
  if (anchor.empty()) {
    ensure_block();
    return;
  }
  body_ += "<li id=\"";
  body_ += anchor;
  body_ += "\">";
  block_ = Block::entry;
  for (const Tag& t : tags_) body_ += t.open;
}

void HtmlOut::open_title(std::uint32_t n, bool changed) {
  block_ = Block::title;
  title_.clear();
  title_section_ = n;
  title_changed_ = changed;
}

bool HtmlOut::take_gap() {
  bool gap = gap_;
  gap_ = false;
  return gap;
}

std::string HtmlOut::take_lead() {
  std::string lead = std::move(lead_);
  lead_.clear();
  return lead;
}

void HtmlOut::push_tag(std::string open, const char* close, bool nolig, bool link) {
  // The block must be open before the tag joins the stack, or ensure_block would write the tag as
  // well and it would stand twice.
  ensure_block();
  current() += open;
  tags_.push_back({std::move(open), close, nolig, link});
  if (nolig) ++nolig_;
  if (link) ++in_link_;
}

void HtmlOut::pop_tag() {
  const Tag& t = tags_.back();
  // With no block open, close_block has already written the closing tag.
  if (block_ != Block::none) current() += t.close;
  if (t.nolig) --nolig_;
  if (t.link) --in_link_;
  // The index of the tag being removed, so this has to come before pop_back.
  if (base_font_ == static_cast<std::int32_t>(tags_.size()) - 1) base_font_ = -1;
  tags_.pop_back();
}

void HtmlOut::flush() {
  if (sink_ == nullptr) return;
  sink_->write(body_);
  flushed_ += body_.size();
  body_.clear();
}

}  // namespace lithtml
