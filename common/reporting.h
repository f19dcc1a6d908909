#pragma once
// Run status, diagnostics and fatal stops, shared by both programs.
#include <string_view>

#include "common/char_table.h"
#include "common/line_buffer.h"
#include "common/run_stop.h"
#include "platform/console.h"
#include "platform/exit_codes.h"

namespace lit {

enum class RunStatus { clean = 0, warning = 1, error = 2, fatal = 3 };

// Writes where a problem was found; each program supplies its own forms.
class LocationDisplay {
 public:
  virtual ~LocationDisplay() = default;
  virtual void show(Console& console) = 0;
};

class Reporter {
 public:
  explicit Reporter(Console& console) : console_(console) {}

  Console& console() { return console_; }
  void set_location(LocationDisplay* location) { location_ = location; }
  RunStatus run_status() const { return run_status_; }
  void reset() { run_status_ = RunStatus::clean; }
  // The table through which input lines are read and stored characters are
  // printed (on the console and in the output files): the plain one, or the
  // one that keeps the bytes 128 to 255 when the eight-bit option is given.
  const CharTable& character_table() const { return *character_table_; }
  void set_character_table(const CharTable& table) { character_table_ = &table; }

  // A diagnostic on a line of its own, followed by the location.
  void report_error(std::string_view text);
  void show_location();
  void mark_warning();
  // An error whose message carries no location.
  void mark_error() { run_status_ = RunStatus::error; }
  [[noreturn]] void stop_fatal();
  [[noreturn]] void report_overflow(std::string_view table);
  [[noreturn]] void report_confusion(std::string_view word);

  // The document formatter reads its source twice and gives the diagnostics
  // of the source reader only once, in the second pass.
  void set_front_end_quiet(bool quiet) { front_end_quiet_ = quiet; }
  bool front_end_quiet() const { return front_end_quiet_; }
  void report_front_end_error(std::string_view text) {
    if (!front_end_quiet_) report_error(text);
  }

 private:
  Console& console_;
  LocationDisplay* location_ = nullptr;
  RunStatus run_status_ = RunStatus::clean;
  bool front_end_quiet_ = false;
  const CharTable* character_table_ = &char_table;
};

// The current line split at the scan position: the part before it, a line
// break, as many blanks, the rest and one blank. With show_bar, a vertical
// bar stored just past the end is shown before that blank. Characters pass
// through the given table.
void show_split_line(Console& console, const LineBuffer& line, bool show_bar = false,
                     const CharTable& table = char_table);

const char* outcome_message(RunStatus status);

}  // namespace lit
