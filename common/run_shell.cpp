/*
 * However main_routine ends, by returning or by throwing, the result is an exit code. Codes below
 * internal_read_failure lead on to exit_routine; the others print a message and return at once.
 * The two start-up helpers stop by throwing RunStop, so they must run inside main_routine for the
 * stop to be caught here.
 */
#include "common/run_shell.h"

#include <new>

#include "common/run_stop.h"
#include "platform/exit_codes.h"

namespace lit {

int run_program(Console& console, const Reporter& reporter,
                const std::function<void()>& main_routine,
                const std::function<void(bool ended_normally)>& exit_routine) {
  int exit_code = exit_normal;
  bool ended_normally = false;
  try {
    main_routine();
    // Reached whenever main_routine returns, so a run with errors still counts as ended normally,
    // though its code becomes exit_errors.
    ended_normally = true;
    if (reporter.run_status() == RunStatus::error) exit_code = exit_errors;
  } catch (const RunStop& stop) {
    exit_code = stop.exit_code;
  } catch (const IoFailure& failure) {
    exit_code = failure.code;
  } catch (const std::bad_alloc&) {
    exit_code = internal_out_of_memory;
  } catch (...) {
    exit_code = internal_other_failure;
  }
  // Decided by the code's value, not by which handler set it.
  if (exit_code >= internal_read_failure) {
    console.write("Internal error #" + std::to_string(exit_code));
    console.line_break();
    console.flush();
    return exit_code;
  }
  try {
    exit_routine(ended_normally);
  } catch (const IoFailure& failure) {
    console.write("Internal error #" + std::to_string(failure.code));
    console.line_break();
    // Replaces the main routine's code, even exit_errors.
    exit_code = failure.code;
  }
  console.flush();
  return exit_code;
}

int obtain_slots_or_stop(Memory& memory, int max_slots, Reporter& reporter) {
  int slot_count = obtain_slot_count(memory, max_slots);
  if (slot_count == 0) {
    reporter.console().line_break();
    reporter.console().write("No memory for the litfile and a changefile.");
    reporter.stop_fatal();
  }
  return slot_count;
}

std::unique_ptr<OutputFile> create_or_stop(FileSystem& files, const std::string& name,
                                           Reporter& reporter) {
  auto file = files.create(name);
  if (!file) {
    reporter.console().line_break();
    reporter.console().write("Unable to create " + name);
    // Throws, so a caller that gets a file back owns one that is not null.
    reporter.stop_fatal();
  }
  return file;
}

}  // namespace lit
