/*
 * Messages go to the console while a run status records how the run has gone, for outcome_message
 * to put into words. report_error ends in show_location, which prints the place and sets the error
 * status; overflow and confusion go on to stop_fatal, which throws. show_split_line leaves the
 * status alone.
 */
#include "common/reporting.h"

#include <algorithm>
#include <string>

#include "common/char_table.h"

namespace lit {

void Reporter::report_error(std::string_view text) {
  console_.line_break();
  console_.write(text);
  show_location();
}

void Reporter::show_location() {
  if (location_) location_->show(console_);
  // A fatal status is never met here: a fatal stop ends the run at once.
  run_status_ = RunStatus::error;
}

// Acts on a clean status only, so a later warning cannot hide an error.
void Reporter::mark_warning() {
  if (run_status_ == RunStatus::clean) run_status_ = RunStatus::warning;
}

void Reporter::stop_fatal() {
  run_status_ = RunStatus::fatal;
  throw RunStop{exit_fatal};
}

void Reporter::report_overflow(std::string_view table) {
  console_.line_break();
  console_.write("! Sorry, ");
  console_.write(table);
  console_.write(" capacity exceeded");
  // This sets the status to error, so stop_fatal has to come after it for fatal to remain.
  show_location();
  stop_fatal();
}

void Reporter::report_confusion(std::string_view word) {
  console_.line_break();
  console_.write("! This can't happen (");
  console_.write(word);
  console_.write(")");
  show_location();
  stop_fatal();
}

void show_split_line(Console& console, const LineBuffer& line, bool show_bar,
                     const CharTable& table) {
  int end = std::clamp(line.line_end, 0, LineBuffer::max_line_length);
  int p = std::clamp(line.line_pos, 0, end);
  std::string out;
  // At most end + p + 3 characters are added, and p is at most end: "ab" split at 1 with its bar
  // takes 6 of the 8 reserved.
  out.reserve(2 * static_cast<size_t>(end) + 4);
  for (int i = 0; i < p; ++i) {
    uint8_t c = line[i];
    // A tab gives one blank, so the first part stays p characters long and matches the indent
    // below it.
    out.push_back(c == 9 ? ' ' : printable(table, c));
  }
  out.push_back('\n');
  out.append(static_cast<size_t>(p), ' ');
  for (int i = p; i < end; ++i) out.push_back(printable(table, line[i]));
  if (show_bar && line[end] == '|') out.push_back('|');
  out.push_back(' ');
  console.write(out);
}

const char* outcome_message(RunStatus status) {
  switch (status) {
    case RunStatus::clean:
      return "(No errors were found.)";
    case RunStatus::warning:
      return "(Did you see the warning message above?)";
    case RunStatus::error:
      return "(Pardon me, but I think I spotted something wrong.)";
    case RunStatus::fatal:
      break;
  }
  return "(That was a fatal error, my friend.)";
}

}  // namespace lit
