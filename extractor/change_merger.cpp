#include "extractor/change_merger.h"

#include <cstring>
#include <string>

#include "common/source_files.h"

namespace lit::extractor {

ChangeMerger::ChangeMerger(InputFiles& inputs, Reporter& reporter, LineBuffer& line)
    : inputs_(inputs), reporter_(reporter), line_(line) {}

bool ChangeMerger::read_master() {
  ++line_number;
  return inputs_.read_line(master_top, line_);
}

bool ChangeMerger::read_change(int k) {
  ++change_line_no[k];
  return inputs_.read_line(change_top[k], line_);
}

bool ChangeMerger::lines_differ(int k) const {
  return pending_[k].differs_from(line_);
}

void ChangeMerger::prime_change_files() {
  line_number = 0;
  for (int k = change_count; k >= 1; --k) {
    change_line_no[k] = 0;
    prime_change(k);
  }
}

void ChangeMerger::prime_change(int k) {
  pending_[k].length = 0;
  for (;;) {
    // A line that is no control line and no include line is only counted,
    // which is all that reading it would do here.
    change_line_no[k] += inputs_.pass_lines_but_control(change_top[k]);
    if (!read_change(k)) return;
    char c = control_letter(line_);
    if (c == 'y' || c == 'z') {
      line_.line_pos = 2;
      reporter_.report_error("! Where is the matching @x?");
    } else if (c == 'x') {
      break;
    }
  }
  do {
    if (!read_change(k)) {
      reporter_.report_error("! Change file #" + std::to_string(k) + " ended after @x");
      return;
    }
  } while (line_.line_end == 0);
  pending_[k].take(line_);
}

// Offers the line just read to the waiting change files from number first
// on, as long as none of them has taken over; the quick test selects the
// candidates and try_change compares in full.
void ChangeMerger::take_candidates(int first) {
  int top_before = active_changes > 0 ? change_stack[active_changes] : 0;
  for (int j = first; j <= change_count; ++j) {
    int top = active_changes > 0 ? change_stack[active_changes] : 0;
    if (top != top_before || input_ended) return;
    const PendingLine& pending = pending_[j];
    if (pending.length == line_.line_end && pending.length > 0 && pending.text[0] == line_[0])
      try_change(j);
  }
}

void ChangeMerger::next_line() {
  for (;;) {
    // Once the master ended during a change, nothing more is read.
    if (reading_stopped_) {
      line_.line_end = 0;
      break;
    }
    if (active_changes > 0) {
      int k = change_stack[active_changes];
      bool change_ends = false;
      if (!read_change(k)) {
        reporter_.report_error("! Change file #" + std::to_string(k) + " ended without @z");
        change_ends = true;
      } else if (char c = control_letter(line_); c != 0) {
        if (c == 'x' || c == 'y') {
          line_.line_pos = 2;
          reporter_.report_error("! Where is the matching @z?");
          break;
        }
        change_ends = c == 'z';
      }
      if (change_ends) {
        prime_change(k);
        --active_changes;
        continue;
      }
      take_candidates(k + 1);
      if (input_ended) break;
      // A later change file has taken over: its replacement lines come next.
      if (active_changes == 0 || change_stack[active_changes] != k) continue;
      break;
    }
    if (!read_master()) {
      input_ended = true;
      line_.line_end = 0;
      break;
    }
    take_candidates(1);
    if (input_ended) break;
    if (active_changes > 0) continue;
    break;
  }
  deliver();
}

void ChangeMerger::pass_lines_without(uint8_t other_stop) {
  if (reading_stopped_ || active_changes > 0) return;
  for (int k = 1; k <= change_count; ++k)
    if (pending_[k].length > 0) return;
  line_number += inputs_.pass_lines_without(master_top, other_stop);
}

void ChangeMerger::deliver() {
  line_[line_.line_end] = ' ';
  if (inputs_.last_line_cut()) {
    line_.line_pos = LineBuffer::max_line_length;
    reporter_.report_error("! Input line too long");
  }
  line_.line_pos = 0;
}

void ChangeMerger::try_change(int j) {
  if (lines_differ(j)) return;
  int source_level = active_changes;  // 0: the master stream
  int mismatches = 0;
  change_stack[++active_changes] = j;
  for (;;) {
    if (!read_change(j)) {
      reporter_.report_error("! Change file #" + std::to_string(j) + " ended before @y");
      pending_[j].length = 0;
      return;
    }
    MatchLine kind = classify_match_line(line_);
    if (kind == MatchLine::misplaced) {
      line_.line_pos = 2;
      reporter_.report_error("! Where is the matching @y?");
    } else if (kind == MatchLine::end_of_part) {
      if (mismatches > 0) {
        line_.line_pos = 2;
        reporter_.report_error("! Hmm... " + std::to_string(mismatches) +
                               " of the preceding lines failed to match");
      }
      return;
    }
    pending_[j].take(line_);
    // The next line of the source; a change that ends during the match
    // hands its place on the stack to j.
    for (;;) {
      if (source_level == 0) {
        if (!read_master()) {
          reporter_.report_error("! LIT file ended during a change");
          input_ended = true;
          reading_stopped_ = true;
          return;
        }
        break;
      }
      int s = change_stack[source_level];
      bool s_read = read_change(s);
      if (s_read && control_letter(line_) != 'z') break;
      if (s_read)
        prime_change(s);
      else
        pending_[s].length = 0;
      change_stack[source_level] = j;
      active_changes = source_level;
      --source_level;
    }
    if (lines_differ(j)) ++mismatches;
  }
}

void ChangeMerger::report_unmatched_changes() {
  for (int k = 1; k <= change_count; ++k) {
    if (pending_[k].length == 0) continue;
    pending_[k].show_in(line_);
    // The location shown is that of change file k.
    int saved_depth = active_changes;
    int saved_top = change_stack[1];
    active_changes = 1;
    change_stack[1] = k;
    reporter_.report_error("! Change file #" + std::to_string(k) + ": entry did not match");
    active_changes = saved_depth;
    change_stack[1] = saved_top;
  }
}

void ChangeMerger::show_location(Console& console) const {
  if (active_changes == 0) {
    console.write(". (l." + std::to_string(line_number) + ")");
  } else {
    int k = change_stack[active_changes];
    console.write(". (change file #" + std::to_string(k) + " l." +
                  std::to_string(change_line_no[k]) + ")");
  }
  console.line_break();
  show_split_line(console, line_, false, reporter_.character_table());
}

void ChangeMerger::open_streams(const std::string& master,
                                const std::vector<std::string>& change_names) {
  inputs_.free_all_slots();
  master_top = 0;
  change_top.fill(0);
  open_master_or_stop(inputs_, master_top, master, reporter_);
  change_count = 0;
  for (const std::string& s : change_names) {
    // With five change files open every slot is taken, so a further one
    // stops the run in open_on_stream before its stream is ever used.
    int next = change_count + 1;
    int no_stream = 0;
    int& top = next <= max_change_files ? change_top[static_cast<size_t>(next)] : no_stream;
    if (open_change_file(inputs_, top, s)) {
      ++change_count;
    } else {
      reporter_.console().write("CHG file " + s + " not found.");
      reporter_.console().line_break();
    }
  }
}

}  // namespace lit::extractor
