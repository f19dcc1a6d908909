#pragma once
// The document formatter as one program object: it owns every table of the
// run and wires the pieces together.
#include <memory>
#include <optional>

#include "common/file_names.h"
#include "common/reporting.h"
#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace lit::formatter {

struct FormatterParts;

constexpr const char* printor_banner = "This is PRINTOR, Version 4/ZR33 0.2";

class Printor {
 public:
  Printor(Console& console, FileSystem& files, Memory& memory, Arguments args);
  ~Printor();

  // The whole run; returns the exit code.
  int run();

 private:
  struct MergerLocationHolder;

  void main_routine();
  // The usage text and the exit code; asked for help, also the long options.
  void usage_stop(int exit_code, bool help = false);
  void take_long_options_or_stop();
  void start_up();
  void open_input_files();
  void exit_routine(bool ended_normally);

  Console& console_;
  FileSystem& files_;
  Memory& memory_;
  Arguments args_;
  std::optional<FileArguments> file_args_;
  bool eight_bit_ = false;
  int capacity_factor_ = 1;
  Reporter reporter_;
  std::unique_ptr<MergerLocationHolder> location_;
  std::unique_ptr<WriteBuffer> qel_file_;
  std::unique_ptr<FormatterParts> parts_;
};

}  // namespace lit::formatter
