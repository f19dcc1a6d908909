#pragma once
// Opening the master file and the change files, each first as named and
// then with its default extension.
#include <string>

#include "common/input_files.h"
#include "common/reporting.h"

namespace lit {

// Opens the master file as named, else with the extension LIT; a fatal stop
// when neither exists.
void open_master_or_stop(InputFiles& inputs, int& master_top, const std::string& name,
                         Reporter& reporter);

// Opens a change file as named, else with the extension CHG.
bool open_change_file(InputFiles& inputs, int& change_top, const std::string& name);

}  // namespace lit
