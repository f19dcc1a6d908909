/*
 * Merges one change file into the master file, line by line. The first line to be matched by the
 * next change is kept waiting; when a master line equals it, the lines up to @y are compared with
 * the master and those master lines are dropped, then the lines up to @z are delivered in their
 * place. Both files are read into the same line buffer, so the waiting line needs a copy of its
 * own. A pass begins with start_pass, which finds the first change before next_line is called.
 */
#include "common/single_change_merger.h"

#include <cstring>
#include <string>
#include <utility>

namespace lit {

namespace {
char lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : static_cast<char>(c); }
}  // namespace

SingleChangeMerger::SingleChangeMerger(InputFiles& inputs, Reporter& reporter, LineBuffer& line,
                                       std::function<void()> mark_section_changed)
    : inputs_(inputs),
      reporter_(reporter),
      line_(line),
      mark_section_changed_(std::move(mark_section_changed)) {}

void SingleChangeMerger::set_changing(bool on) {
  // Without this return a repeated call would swap the counters again and give line_number the
  // count of the file not being read.
  if (change_active == on) return;
  change_active = on;
  std::swap(line_number, other_line_number);
}

// Reads from the change file while changing, else from the master.
bool SingleChangeMerger::read_current() {
  ++line_number;
  return inputs_.read_line(change_active ? change_top : master_top, line_);
}

bool SingleChangeMerger::is_control_line(char letter_lower) const {
  return line_.line_end >= 2 && line_[0] == '@' && lower(line_[1]) == letter_lower;
}

bool SingleChangeMerger::lines_differ() const {
  if (line_.line_end != pending_length_) return true;
  return std::memcmp(line_.line_buf.data(), pending_line_.data(),
                     static_cast<size_t>(pending_length_)) != 0;
}

void SingleChangeMerger::start_pass() {
  line_number = 0;
  other_line_number = 0;
  change_active = false;
  line_.line_end = 0;
  // Position 1 lies past the end at 0, so a reader that tests line_pos > line_end asks for a line
  // first.
  line_.line_pos = 1;
  line_[0] = ' ';
  input_ended = false;
  reading_stopped_ = false;
  // The change file is read with its own counter while it is primed.
  set_changing(true);
  prime_change();
  set_changing(false);
}

// Call this while changing, since read_current picks the file by change_active. When no further
// change is found, pending_length_ stays 0 and next_line makes no more matches.
void SingleChangeMerger::prime_change() {
  pending_length_ = 0;
  for (;;) {
    if (!read_current()) return;
    if (is_control_line('y') || is_control_line('z')) {
      line_.line_pos = 2;
      reporter_.report_front_end_error("! Where is the matching @x?");
    } else if (is_control_line('x')) {
      break;
    }
  }
  // Empty lines after @x are passed over, because a pending length of 0 means that no change is
  // waiting.
  do {
    if (!read_current()) {
      reporter_.report_front_end_error("! Change file ended after @x");
      return;
    }
  } while (line_.line_end == 0);
  std::memcpy(pending_line_.data(), line_.line_buf.data(), static_cast<size_t>(line_.line_end));
  pending_length_ = line_.line_end;
}

void SingleChangeMerger::next_line() {
  for (;;) {
    // Once the master ended during a change, nothing more is read.
    if (reading_stopped_) {
      line_.line_end = 0;
      break;
    }
    if (change_active) {
      mark_section_changed_();
      bool change_ends = false;
      if (!read_current()) {
        reporter_.report_front_end_error("! Change file ended without @z");
        change_ends = true;
      } else if (line_.line_end > 1 && line_[0] == '@') {
        char c = lower(line_[1]);
        // A stray @x or @y is reported but still delivered as a line, with its letter in lower
        // case.
        if (c == 'x' || c == 'y') {
          line_[1] = static_cast<uint8_t>(c);
          line_.line_pos = 2;
          reporter_.report_front_end_error("! Where is the matching @z?");
          break;
        }
        change_ends = c == 'z';
      }
      if (!change_ends) break;
      // The next change must be found before switching back, while reads still come from the
      // change file and count there.
      prime_change();
      mark_section_changed_();
      set_changing(false);
      continue;
    }
    if (!read_current()) {
      input_ended = true;
      line_.line_end = 0;
      break;
    }
    if (pending_length_ > 0 && pending_length_ == line_.line_end && pending_line_[0] == line_[0])
      try_change();
    if (input_ended) break;
    // After a match change_active is set, so the loop goes round again to fetch the first
    // replacement line; a master line that did not match is delivered.
    if (!change_active) break;
  }
  deliver();
}

// The blank after the last character lets a reader look at position line_end without meeting bytes
// of an older line.
void SingleChangeMerger::deliver() {
  line_.line_pos = 0;
  line_[line_.line_end] = ' ';
}

// Reads the two files in turn, a change line and then the master line to compare with it. If A, B,
// C stand before @y and the master has A, B, D, the count is 1: this is reported, yet the change
// is still made.
void SingleChangeMerger::try_change() {
  if (lines_differ()) return;
  int mismatches = 0;
  for (;;) {
    set_changing(true);
    if (!read_current()) {
      reporter_.report_front_end_error("! Change file ended before @y");
      pending_length_ = 0;
      set_changing(false);
      return;
    }
    if (line_.line_end > 1 && line_[0] == '@') {
      uint8_t& letter = line_[1];
      if (letter == 'X' || letter == 'Y' || letter == 'Z') letter = static_cast<uint8_t>(letter + 32);
      if (letter == 'x' || letter == 'z') {
        line_.line_pos = 2;
        reporter_.report_front_end_error("! Where is the matching @y?");
      } else if (letter == 'y') {
        if (mismatches > 0) {
          line_.line_pos = 2;
          reporter_.report_front_end_error("! Hmm... " + std::to_string(mismatches) +
                                           " of the preceding lines failed to match");
        }
        // Returns with change_active still set, which tells next_line to go on with the
        // replacement lines.
        return;
      }
    }
    std::memcpy(pending_line_.data(), line_.line_buf.data(), static_cast<size_t>(line_.line_end));
    pending_length_ = line_.line_end;
    set_changing(false);
    if (!read_current()) {
      reporter_.report_front_end_error("! LIT file ended during a change");
      input_ended = true;
      // Later calls of next_line then deliver empty lines without reading either file.
      reading_stopped_ = true;
      return;
    }
    if (lines_differ()) ++mismatches;
  }
}

void SingleChangeMerger::report_unmatched_changes() {
  if (pending_length_ == 0) return;
  std::memcpy(line_.line_buf.data(), pending_line_.data(), static_cast<size_t>(pending_length_));
  line_.line_end = pending_length_;
  line_.line_pos = pending_length_;
  line_[line_.line_end] = ' ';
  // Switching over makes show_location name the change file and give its line count.
  set_changing(true);
  reporter_.report_front_end_error("! Change file entry did not match");
}

void SingleChangeMerger::show_location(Console& console) const {
  console.write(std::string(change_active ? ". (change file l." : ". (l.") + std::to_string(line_number) + ")");
  console.line_break();
  show_split_line(console, line_, true);
}

}  // namespace lit
