#pragma once
// Merging of change files into the master source. The extractor takes any
// number of change files (at most five open); a later change file may change
// the replacement lines of an earlier one, so active changes form a stack.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/change_lines.h"
#include "common/input_files.h"

namespace lit::extractor {

class ChangeMerger {
 public:
  static constexpr int max_change_files = 5;

  ChangeMerger(InputFiles& inputs, Reporter& reporter, LineBuffer& line);

  // Streams, filled when the input files are opened.
  // Opens the master and the change files named, each as named or with its
  // default extension; a change file found under neither name is noted on
  // the console and left out.
  void open_streams(const std::string& master, const std::vector<std::string>& change_names);

  int master_top = 0;
  std::array<int, max_change_files + 1> change_top{};
  int change_count = 0;

  // Line counters: master lines read, and lines read from each change file.
  int32_t line_number = 0;
  std::array<int32_t, max_change_files + 1> change_line_no{};

  int active_changes = 0;
  std::array<int, max_change_files + 1> change_stack{};
  bool input_ended = false;

  void next_line();
  // Passes over master lines that next_line would deliver next and in which
  // a reader looking for "@" and other_stop finds neither, while no change
  // is active or pending (so no line could start or end one), and counts
  // them; the reader calls next_line for the line after them.
  void pass_lines_without(uint8_t other_stop);
  void prime_change(int k);
  // Primes every change file from the last to the first, each from its
  // first line, the master's count at 0.
  void prime_change_files();
  // Reading starts after the priming: the input has not ended.
  void start_reading() { input_ended = false; }
  // The count that diagnostics show while the Pascal file is written: its
  // lines, from 1.
  void start_output_count() { line_number = 1; }
  bool lines_differ(int k) const;
  void try_change(int j);
  void report_unmatched_changes();

  // Where the reader stands: the line number of the master, or of the
  // innermost active change file, and the current line split at the scan
  // position.
  void show_location(Console& console) const;

 private:
  bool read_master();
  bool read_change(int k);
  void take_candidates(int first);
  void deliver();

  bool reading_stopped_ = false;
  InputFiles& inputs_;
  Reporter& reporter_;
  LineBuffer& line_;
  std::array<PendingLine, max_change_files + 1> pending_{};
};

}  // namespace lit::extractor
