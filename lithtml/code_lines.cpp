/*
 * Turns layout steps and text into indented div lines. The steps only change counters; begin_line
 * fixes a line's start when its first item comes, and end_line works out the padding, writes the
 * div and notes the level for the next line. start_part leaves the largest padding and smallest
 * offset alone, so they build up over all parts.
 */
#include "lithtml/code_lines.h"

#include <algorithm>

namespace lithtml {
namespace {

int clamp_level(int level) {
  return std::clamp(level, -CodeLines::kBase, CodeLines::kMaxPad);
}

}  // namespace

void CodeLines::start_part() {
  level_ = 0;
  pending_start_ = 0;
  backs_ = 0;
  pending_gap_ = false;
  open_ = false;
  line_.clear();
}

void CodeLines::indent() {
  level_ = clamp_level(level_ + 1);
  if (open_) max_level_ = std::max(max_level_, level_);
}

void CodeLines::outdent() {
  level_ = clamp_level(level_ - 1);
}

void CodeLines::back() {
  if (!open_) ++backs_;
}

std::string& CodeLines::begin_line() {
  if (!open_) {
    open_ = true;
    start_ = clamp_level(pending_start_ - backs_);
    // An outdent before the first item does not lower the hang: in x>|<y the second line starts at
    // 1 and hangs at 2.
    max_level_ = std::max(level_, pending_start_);
    line_.clear();
  }
  return line_;
}

void CodeLines::end_line(std::string& out, bool gap) {
  if (open_) {
    // A line that is broken by the browser goes on at the level its \1
    // reached, and at least one step right of its own start.
    int hang = clamp_level(std::max(max_level_, start_ + 1));
    int pad = std::clamp(hang + kBase, 0, kMaxPad + kBase);
    int first = std::clamp(start_ - hang, -pad, 0);
    max_pad_ = std::max(max_pad_, pad);
    min_first_ = std::min(min_first_, first);
    out += "<div class=\"l i";
    out += std::to_string(pad);
    if (first != 0) {
      out += " f";
      out += std::to_string(first);
    }
    if (pending_gap_) out += " g";
    out += "\">";
    out += line_;
    out += "</div>\n";
    line_.clear();
    open_ = false;
    pending_gap_ = false;
  }
  if (gap) pending_gap_ = true;
  // Taken here and not in begin_line, so a step before a line's first item moves the line after
  // it.
  pending_start_ = level_;
  backs_ = 0;
}

bool CodeLines::take_pending_gap() {
  bool gap = pending_gap_;
  pending_gap_ = false;
  return gap;
}

}  // namespace lithtml
