#pragma once
// The body of the page as it is written: which part of the page the text
// is in (commentary, a code part, the index, the list of section names),
// the block the text goes into (a paragraph, a code line, an entry, a
// heading), and the inline tags open around it. A block is opened when its
// first text comes and carries the open tags along; closing it closes them.
// The body goes to a sink in pieces, so that a large page is never held
// whole.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lithtml/code_lines.h"
#include "lithtml/outline.h"

namespace lithtml {

enum class Region : unsigned char { fragment, text, code, index, names };
enum class Block : unsigned char { none, inline_, para, title, line, note, entry, changes };

// Takes the body piece by piece while it is rendered.
class BodySink {
 public:
  virtual ~BodySink() = default;
  virtual void write(std::string_view piece) = 0;
};

inline constexpr std::string_view kChangeMark = "<span class=\"mark\">*</span>";

class HtmlOut {
 public:
  // The body goes to sink in pieces, or stays in body() when sink is null.
  HtmlOut(Region region, BodySink* sink) : region_(region), sink_(sink) {}

  Region region() const { return region_; }
  void set_region(Region region) { region_ = region; }
  Block block() const { return block_; }
  bool in_block() const { return block_ != Block::none; }
  CodeLines& lines() { return lines_; }

  // The text of the block being written, opened first if none is.
  std::string& text() {
    ensure_block();
    return current();
  }
  // Appends to the block being written, if there is one.
  void append_if_open(std::string_view html) {
    if (block_ != Block::none) current() += html;
  }
  // Writes markup between blocks, straight into the body.
  void raw(std::string_view html) { body_ += html; }

  void ensure_block();
  // Ends the block with its open tags (a code line: and a gap before the
  // next one).
  void close_block(bool gap = false);
  // Opens a block that starts with fixed markup: a note, the list of
  // changed sections.
  void open_block(Block block, std::string_view html);
  // An entry of the index, with its anchor (none if empty).
  void open_entry(std::string_view anchor);
  // The heading of starred section n: its title follows.
  void open_title(std::uint32_t n, bool changed);

  // Some space before the next paragraph or code part.
  void request_gap() { gap_ = true; }
  bool take_gap();
  // What starts the next paragraph of the section (its number).
  void set_lead(std::string html) { lead_ = std::move(html); }
  std::string take_lead();

  // Inline tags: open ones are written again around each block they span.
  void push_tag(std::string open, const char* close, bool nolig = false, bool link = false);
  void pop_tag();
  void pop_tags_to(std::size_t depth) {
    while (tags_.size() > depth) pop_tag();
  }
  std::size_t tag_depth() const { return tags_.size(); }
  // Inside typewriter text (no ligatures) or inside a link.
  bool nolig() const { return nolig_ > 0; }
  bool in_link() const { return in_link_ > 0; }
  // The font tag opened outside every group, or -1.
  std::int32_t base_font() const { return base_font_; }
  void set_base_font(std::int32_t tag) { base_font_ = tag; }

  // The titles of the starred sections so far.
  const std::vector<TocEntry>& toc() const { return toc_; }

  // Hands what is written to the sink.
  void flush();
  std::size_t pending() const { return body_.size(); }
  // All the body has been given so far, written or held.
  std::uint64_t written() const {
    return flushed_ + body_.size() + title_.size() + lines_.line().size();
  }
  std::string& body() { return body_; }

 private:
  std::string& current() {
    if (block_ == Block::title) return title_;
    if (block_ == Block::line) return lines_.line();
    return body_;
  }
  void close_title();

  struct Tag {
    std::string open;
    const char* close;
    bool nolig;  // typewriter: no ligatures, quotes as they are
    bool link;
  };

  Region region_;
  Block block_ = Block::none;
  bool gap_ = false;
  std::string lead_;
  std::vector<Tag> tags_;
  int nolig_ = 0;
  int in_link_ = 0;
  std::int32_t base_font_ = -1;
  CodeLines lines_;
  std::string title_;
  std::uint32_t title_section_ = 0;
  bool title_changed_ = false;
  std::vector<TocEntry> toc_;
  std::string body_;
  std::uint64_t flushed_ = 0;
  BodySink* sink_;
};

}  // namespace lithtml
