#pragma once
// What an in-memory run of either program gives the server: its console
// messages, each placed in a stream of the source where that can be told,
// and what the run's own tables know of the names.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "litls/console_messages.h"
#include "platform/arguments.h"
#include "platform/files.h"

namespace lit::litls {

struct EmittorRun {
  int exit_code = 0;
  std::string console;
  std::vector<ConsoleMessage> messages;
  // The value of each numeric macro as EMITTOR computed it.
  std::map<std::string, int32_t> numeric_values;
};

struct PrintorRun {
  int exit_code = 0;
  std::string console;
  std::vector<ConsoleMessage> messages;
  std::string qel;  // the Qel document, empty when none was written
};

// Runs EMITTOR on files as if started with args; nothing is written below
// files. A message the run shows at a line of the Pascal file is placed
// where that line's text came from. The values of the numeric macros
// named are taken from the run's name table.
EmittorRun run_emittor(FileSystem& files, const Arguments& args,
                       const std::vector<std::string>& numeric_names);
// Runs PRINTOR likewise; the Qel document is taken from what it created.
PrintorRun run_printor(FileSystem& files, const Arguments& args);

}  // namespace lit::litls
