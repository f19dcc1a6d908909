#include "formatter/single_change_merger.h"

#include <cstring>
#include <string>
#include <utility>

#include "common/source_files.h"

namespace lit::formatter {

SingleChangeMerger::SingleChangeMerger(InputFiles& inputs, Reporter& reporter, LineBuffer& line,
                                       std::function<void()> mark_section_changed)
    : inputs_(inputs),
      reporter_(reporter),
      line_(line),
      mark_section_changed_(std::move(mark_section_changed)) {}

void SingleChangeMerger::set_changing(bool on) {
  if (change_active == on) return;
  change_active = on;
  std::swap(line_number, other_line_number);
}

// Reads from the change file while changing, else from the master.
bool SingleChangeMerger::read_current() {
  ++line_number;
  return inputs_.read_line(change_active ? change_top : master_top, line_);
}

bool SingleChangeMerger::lines_differ() const {
  return pending_.differs_from(line_);
}

void SingleChangeMerger::start_pass(const std::string& master, const std::string& change) {
  inputs_.free_all_slots();
  master_top = 0;
  change_top = 0;
  open_master_or_stop(inputs_, master_top, master, reporter_);
  // A change file whose priming found no change and no control line finds
  // the same again, since the files stay as they are during a run: it is
  // not read a second time (nor counted, as a file that holds no change
  // never shows its line count).
  if (!change_file_idle_) change_count = open_change_file(inputs_, change_top, change) ? 1 : 0;
  start_pass();
  change_file_idle_ = change_top == 0 && pending_.length == 0 && !primed_control_line_;
}

void SingleChangeMerger::start_pass() {
  line_number = 0;
  other_line_number = 0;
  change_active = false;
  input_ended = false;
  reading_stopped_ = false;
  // The change file is read with its own counter while it is primed.
  set_changing(true);
  prime_change();
  set_changing(false);
  // The pass starts past the end of an empty line, whatever the priming
  // read into the line.
  line_.line_end = 0;
  line_.line_pos = 1;
  line_[0] = ' ';
}

void SingleChangeMerger::prime_change() {
  pending_.length = 0;
  primed_control_line_ = false;
  for (;;) {
    // The change file is read while it is primed. A line that does not
    // begin with "@" is no control line: such lines are only counted,
    // which is all that reading them would do here.
    line_number += inputs_.pass_lines_without_at(change_top);
    if (!read_current()) return;
    char c = control_letter(line_);
    if (c == 'x' || c == 'y' || c == 'z') primed_control_line_ = true;
    if (c == 'y' || c == 'z') {
      line_.line_pos = 2;
      reporter_.report_front_end_error("! Where is the matching @x?");
    } else if (c == 'x') {
      break;
    }
  }
  do {
    if (!read_current()) {
      reporter_.report_front_end_error("! Change file ended after @x");
      return;
    }
  } while (line_.line_end == 0);
  pending_.take(line_);
}

void SingleChangeMerger::next_line() {
  // A call made while a change is being read marks the section being read:
  // the line it delivered last came from the change file and fell in it.
  if (change_active && !reading_stopped_) mark_section_changed_();
  for (;;) {
    // Once the master ended during a change, nothing more is read.
    if (reading_stopped_) {
      line_.line_end = 0;
      break;
    }
    if (change_active) {
      bool change_ends = false;
      if (!read_current()) {
        reporter_.report_front_end_error("! Change file ended without @z");
        change_ends = true;
      } else if (char c = control_letter(line_); c != 0) {
        if (c == 'x' || c == 'y') {
          line_[1] = static_cast<uint8_t>(c);
          line_.line_pos = 2;
          reporter_.report_front_end_error("! Where is the matching @z?");
          break;
        }
        change_ends = c == 'z';
      }
      if (!change_ends) break;
      prime_change();
      set_changing(false);
      continue;
    }
    if (!read_current()) {
      input_ended = true;
      line_.line_end = 0;
      break;
    }
    if (pending_.length > 0 && pending_.length == line_.line_end && pending_.text[0] == line_[0])
      try_change();
    if (input_ended) break;
    if (!change_active) break;
  }
  // A replacement line that does not start a section begins in the section
  // being read; the next call marks the section it ends in, which differs
  // when a section starts inside the line.
  if (change_active && !line_begins_section()) mark_section_changed_();
  deliver();
}

void SingleChangeMerger::pass_lines_without(uint8_t other_stop) {
  if (reading_stopped_ || change_active || pending_.length > 0) return;
  line_number += inputs_.pass_lines_without(master_top, other_stop);
}

void SingleChangeMerger::deliver() {
  line_[line_.line_end] = ' ';
  if (inputs_.last_line_cut()) {
    line_.line_pos = LineBuffer::max_line_length;
    reporter_.report_front_end_error("! Input line too long");
  }
  line_.line_pos = 0;
}

// A master line that begins with a section start: "@" followed by a blank,
// a tab or "*", or "@" alone (its line end reads as a blank).
bool SingleChangeMerger::line_begins_section() const {
  if (line_.line_end == 0 || line_[0] != '@') return false;
  if (line_.line_end == 1) return true;
  uint8_t c = line_[1];
  return c == ' ' || c == '\t' || c == '*';
}

void SingleChangeMerger::try_change() {
  if (lines_differ()) return;
  // The change takes this master line from the section being read, unless
  // the line starts a new section: then nothing of the section before is
  // replaced, and the replacement's own lines mark the section they fall in.
  if (!line_begins_section()) mark_section_changed_();
  int mismatches = 0;
  for (;;) {
    set_changing(true);
    if (!read_current()) {
      reporter_.report_front_end_error("! Change file ended before @y");
      pending_.length = 0;
      set_changing(false);
      return;
    }
    MatchLine kind = classify_match_line(line_);
    if (kind == MatchLine::misplaced) {
      line_.line_pos = 2;
      reporter_.report_front_end_error("! Where is the matching @y?");
    } else if (kind == MatchLine::end_of_part) {
      if (mismatches > 0) {
        line_.line_pos = 2;
        reporter_.report_front_end_error("! Hmm... " + std::to_string(mismatches) +
                                         " of the preceding lines failed to match");
      }
      return;
    }
    pending_.take(line_);
    set_changing(false);
    if (!read_current()) {
      reporter_.report_front_end_error("! LIT file ended during a change");
      input_ended = true;
      reading_stopped_ = true;
      return;
    }
    if (lines_differ()) ++mismatches;
  }
}

void SingleChangeMerger::report_unmatched_changes() {
  if (pending_.length == 0) return;
  pending_.show_in(line_);
  set_changing(true);
  reporter_.report_front_end_error("! Change file entry did not match");
}

void SingleChangeMerger::show_location(Console& console) const {
  console.write(std::string(change_active ? ". (change file l." : ". (l.") +
                std::to_string(line_number) + ")");
  console.line_break();
  show_split_line(console, line_, true, reporter_.character_table());
}

}  // namespace lit::formatter
