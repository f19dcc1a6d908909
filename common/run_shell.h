#pragma once
// What both programs do alike at the start and at the end of a run: the
// run shell that turns every way of ending into an exit code and runs the
// exit routine exactly once, the start-up messages, and the opening of the
// master file and of change files with their default extensions.
#include <functional>
#include <memory>
#include <string>

#include "common/input_files.h"
#include "common/reporting.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace lit {

// Runs the main routine; a stop ends it with the stop's exit code. Then the
// exit routine runs, once. An unexpected failure is reported as
// "Internal error #" and its code, which is also the exit code; the exit
// routine is not run then.
int run_program(Console& console, const std::function<void()>& main_routine,
                const std::function<void()>& exit_routine);

// The input-file slots that can be had, at most max_slots; a fatal stop
// when fewer than two can.
int obtain_slots_or_stop(Memory& memory, int max_slots, Reporter& reporter);

// Creates (or replaces) an output file; a fatal stop when it cannot.
std::unique_ptr<OutputFile> create_or_stop(FileSystem& files, const std::string& name,
                                           Reporter& reporter);

// Opens the master file as named, else with the extension LIT; a fatal stop
// when neither exists.
void open_master_or_stop(InputFiles& inputs, int& master_top, const std::string& name,
                         Reporter& reporter);

// Opens a change file as named, else with the extension CHG.
bool open_change_file(InputFiles& inputs, int& change_top, const std::string& name);

}  // namespace lit
