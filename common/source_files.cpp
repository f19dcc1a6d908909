/*
 * The name with the default extension is tried only if the plain name does not open, so the plain
 * name wins; a missing master stops the run, a missing change file just gives false.
 */
#include "common/source_files.h"

#include "common/file_names.h"

namespace lit {

void open_master_or_stop(InputFiles& inputs, int& master_top, const std::string& name,
                         Reporter& reporter) {
  if (inputs.open_on_stream(master_top, name) ||
      inputs.open_on_stream(master_top, change_extension(name, "LIT")))
    return;
  reporter.console().line_break();
  reporter.console().write("LIT file not found");
  reporter.stop_fatal();
}

bool open_change_file(InputFiles& inputs, int& change_top, const std::string& name) {
  return inputs.open_on_stream(change_top, name) ||
         inputs.open_on_stream(change_top, change_extension(name, "CHG"));
}

}  // namespace lit
