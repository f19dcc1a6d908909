#pragma once
// What both programs do alike at the start and at the end of a run: the
// run shell that turns every way of ending into an exit code and runs the
// exit routine exactly once, and the start-up messages.
#include <functional>
#include <memory>
#include <string>

#include "common/input_files.h"
#include "common/reporting.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace lit {

// Runs the main routine; a stop ends it with the stop's exit code, and a
// normal end with 0, or with 1 when the run status is error. Then the exit
// routine runs, once, told whether the run ended normally (only then do the
// output files take their final names). An unexpected failure is reported
// as "Internal error #" and its code, which is also the exit code; the exit
// routine is not run then.
int run_program(Console& console, const Reporter& reporter,
                const std::function<void()>& main_routine,
                const std::function<void(bool ended_normally)>& exit_routine);

// The input-file slots that can be had, at most max_slots; a fatal stop
// when fewer than two can.
int obtain_slots_or_stop(Memory& memory, int max_slots, Reporter& reporter);

// Creates (or replaces) an output file; a fatal stop when it cannot.
std::unique_ptr<OutputFile> create_or_stop(FileSystem& files, const std::string& name,
                                           Reporter& reporter);

}  // namespace lit
