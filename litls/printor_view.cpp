// PRINTOR run in memory. Only this file includes the formatter's headers:
// the extractor's define the same names differently.
#include "common/file_names.h"
#include "formatter/printor.h"
#include "litls/program_run.h"
#include "litmap/captured_files.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace lit::litls {

PrintorRun run_printor(FileSystem& files, const Arguments& args) {
  PrintorRun out;
  litmap::CapturedFiles captured(files);
  CapturedConsole console;
  AmpleMemory memory;
  {
    formatter::Printor printor(console, captured, memory, args);
    out.exit_code = printor.run();
  }
  out.console = console.text();
  out.messages = read_console(out.console, Program::printor);
  // The Qel file is the one created file whose name ends in QEL.
  for (const auto& [name, text] : captured.written)
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "QEL") == 0) out.qel = text;
  return out;
}

}  // namespace lit::litls
