#pragma once
// The document formatter's merging: one change file at most and no stack.
// One line counter follows the stream being read, the other waits; they
// trade places at every switch, so line_number always counts the stream
// that is read. Diagnostics are given only in the second pass (the reporter
// is quiet in the first).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/change_lines.h"
#include "common/input_files.h"

namespace lit::formatter {

class SingleChangeMerger {
 public:
  SingleChangeMerger(InputFiles& inputs, Reporter& reporter, LineBuffer& line,
                     std::function<void()> mark_section_changed);

  int master_top = 0;
  int change_top = 0;
  int change_count = 0;

  int32_t line_number = 0;
  int32_t other_line_number = 0;
  bool change_active = false;
  bool input_ended = false;

  int pending_length() const { return pending_.length; }

  // The start of each pass: the master and the change file opened again
  // (no change file when neither name opens), then counters, flags and the
  // line set and the change file primed.
  void start_pass(const std::string& master, const std::string& change);
  void start_pass();
  [[gnu::flatten]] void next_line();
  // Passes over master lines that next_line would deliver next and in which
  // a reader looking for "@" and other_stop finds neither, while no change
  // is active or pending (so no line could start one or mark a section),
  // and counts them; the reader calls next_line for the line after them.
  void pass_lines_without(uint8_t other_stop);
  void prime_change();
  bool lines_differ() const;
  void try_change();
  void report_unmatched_changes();

  void show_location(Console& console) const;

 private:
  void set_changing(bool on);
  bool read_current();
  bool line_begins_section() const;
  void deliver();

  bool reading_stopped_ = false;
  // Whether the priming of the last pass met a control line (and so may
  // have reported it), and whether the change file then proved to hold no
  // change: read again, it would be passed to its end in silence.
  bool primed_control_line_ = false;
  bool change_file_idle_ = false;
  InputFiles& inputs_;
  Reporter& reporter_;
  LineBuffer& line_;
  std::function<void()> mark_section_changed_;
  PendingLine pending_;
};

}  // namespace lit::formatter
