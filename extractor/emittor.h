#pragma once
// The code extractor as one program object: it owns every table of the run
// and wires the pieces together.
#include <memory>
#include <optional>
#include <string>

#include "assembler/inline_assembler.h"
#include "common/file_names.h"
#include "common/input_files.h"
#include "common/section_names.h"
#include "extractor/change_merger.h"
#include "extractor/expander.h"
#include "extractor/extraction_observer.h"
#include "extractor/extractor_names.h"
#include "extractor/lexer.h"
#include "extractor/pascal_writer.h"
#include "extractor/section_reader.h"
#include "extractor/string_pool.h"
#include "extractor/token_memory.h"
#include "platform/arguments.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace lit::extractor {

constexpr const char* emittor_banner = "This is EMITTOR, Version 4/ZR33 1.1";
constexpr int emittor_max_slots = 6;
constexpr int output_buffer_size = 8192;

class Emittor {
 public:
  Emittor(Console& console, FileSystem& files, Memory& memory, Arguments args);
  ~Emittor();

  // The whole run; returns the exit code.
  int run();
  // A watcher of the run, for tools that map the output back to the
  // source; set before run().
  void set_observer(ExtractionObserver* observer) { observer_ = observer; }

 private:
  class Location;

  void main_routine();
  // The usage text; asked for help, also the long options.
  void usage_stop(int exit_code, bool help = false);
  void take_long_options_or_stop();
  void start_up();
  void attach_observer();
  void read_options();
  void open_input_files();
  void phase_one();
  void phase_two();
  void exit_routine(bool ended_normally);

  Console& console_;
  FileSystem& files_;
  Memory& memory_;
  Arguments args_;
  std::optional<FileArguments> file_args_;
  Reporter reporter_;
  std::unique_ptr<Location> location_;

  OutputOptions options_;
  int capacity_factor_ = 1;
  bool eight_bit_ = false;  // --8bit, the long form of /u
  bool first_pass_ = false;
  int current_section_ = 0;
  LineBuffer line_;

  std::unique_ptr<InputFiles> inputs_;
  std::unique_ptr<ChangeMerger> merger_;
  std::unique_ptr<ExtractorNames> names_;
  std::unique_ptr<SectionNameTree> sections_;
  std::unique_ptr<TokenMemory> tokens_;
  StringPool pool_;
  std::unique_ptr<Lexer> lexer_;
  std::unique_ptr<SectionReader> reader_;
  std::unique_ptr<Expander> expander_;
  std::unique_ptr<assembler::InlineAssembler> assembler_;
  std::unique_ptr<PascalWriter> writer_;
  std::unique_ptr<WriteBuffer> pas_file_;
  std::string pool_name_;
  bool pool_created_ = false;
  ExtractionObserver* observer_ = nullptr;
};

}  // namespace lit::extractor
