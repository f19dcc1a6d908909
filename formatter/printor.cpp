#include "formatter/printor.h"

#include <string>
#include <vector>

#include "common/file_names.h"
#include "common/long_options.h"
#include "common/merger_location.h"
#include "common/run_shell.h"
#include "formatter/formatter_parts.h"
#include "formatter/index_writer.h"
#include "formatter/phase_one.h"
#include "formatter/qel_macros.h"
#include "formatter/reserved_words.h"
#include "formatter/section_writer.h"
#include "formatter/single_change_merger.h"
#include "platform/exit_codes.h"

namespace lit::formatter {

namespace {

constexpr int printor_max_slots = 5;
// A tuning value: fewer system calls for a large document.
constexpr size_t qel_buffer_size = 65536;

}  // namespace

// Where a diagnostic stands: the input line, in the master or in the
// change file.
struct Printor::MergerLocationHolder {
  MergerLocation<SingleChangeMerger> location;
};

Printor::Printor(Console& console, FileSystem& files, Memory& memory, Arguments args)
    : console_(console),
      files_(files),
      memory_(memory),
      args_(std::move(args)),
      reporter_(console),
      location_(std::make_unique<MergerLocationHolder>()) {}

Printor::~Printor() = default;

int Printor::run() {
  return run_program(
      console_, reporter_, [this] { main_routine(); },
      [this](bool ended_normally) { exit_routine(ended_normally); });
}

void Printor::usage_stop(int exit_code, bool help) {
  for (const char* text : {printor_banner, "Usage: PRINTOR <LIT file> [<CHG file>] [--8bit]"}) {
    console_.write(text);
    console_.line_break();
  }
  if (help) {
    console_.write("Options: --capacity=K multiply the capacities by K (1 to 64)");
    console_.line_break();
  }
  console_.line_break();
  throw RunStop{exit_code};
}

// The long options may stand anywhere and are not counted among the file
// names, unless a file of that name exists; the LIT file is the first other
// argument, the change file the second. A malformed one stops the run with
// the usage text and the usage exit code, before any file is touched.
void Printor::take_long_options_or_stop() {
  LongOptions options =
      lit::take_long_options_or_stop(args_, files_, console_, [this] { usage_stop(exit_usage); });
  capacity_factor_ = options.capacity_factor;
  eight_bit_ = options.eight_bit;
  if (eight_bit_) reporter_.set_character_table(eight_bit_char_table);
}

void Printor::start_up() {
  reporter_.reset();
  int slot_count = obtain_slots_or_stop(memory_, printor_max_slots, reporter_);
  // The Qel file takes the master's name, so the two always agree.
  std::string qel_name = change_extension(file_args_->file_argument(1), "QEL");
  qel_file_ =
      std::make_unique<WriteBuffer>(create_or_stop(files_, qel_name, reporter_), qel_buffer_size);
  // The first line's last letter stands at the start of the output buffer.
  qel_file_->write(qel::input_macros, sizeof qel::input_macros - 2);
  parts_ = std::make_unique<FormatterParts>(reporter_, files_, slot_count, capacity_factor_);
  parts_->lexer.keep_eight_bit = eight_bit_;
  location_->location.set_merger(&parts_->merger);
  reporter_.set_location(&location_->location);
  parts_->out.set_file(qel_file_.get());
}

// Each pass opens the master and the change file again and primes the
// change file.
void Printor::open_input_files() {
  std::string change = file_args_->file_argument(2);
  if (change.empty()) change = file_args_->file_argument(1);
  parts_->merger.start_pass(file_args_->file_argument(1), change);
}

void Printor::main_routine() {
  // Without arguments, or asked for help, the usage text; asked for its
  // version, the banner. Any other single argument is the master's name.
  // The usage stop of a bare call ends with the run's outcome, clean.
  if (args_.count() == 0) usage_stop(static_cast<int>(reporter_.run_status()));
  take_long_options_or_stop();
  if (args_.count() == 0) usage_stop(static_cast<int>(reporter_.run_status()));
  if (args_.count() == 1 && args_.text(1) == "--help")
    usage_stop(static_cast<int>(reporter_.run_status()), true);
  if (args_.count() == 1 && args_.text(1) == "--version") {
    console_.write(printor_banner);
    console_.line_break();
    return;
  }
  file_args_.emplace(args_, files_);
  start_up();
  FormatterParts& p = *parts_;
  console_.write(printor_banner);
  console_.line_break();
  enter_reserved_words(p.names);

  PhaseOne phase_one(p.lexer, p.merger, p.line, p.names, p.sections, p.refs, p.state, reporter_,
                     [this] { open_input_files(); });
  phase_one.run_first_pass();

  SectionWriter writer({p.line, p.lexer, p.names, p.refs, p.store, p.scanner, p.copier, p.out,
                        p.output, p.state, reporter_},
                       [this] { open_input_files(); });
  writer.write_sections();

  p.state.index_phase = true;
  console_.line_break();
  console_.write("Writing the index...");
  IndexWriter index(p.names, p.refs, p.store, p.out, p.output, writer, p.state, reporter_,
                    capacity_factor_);
  index.write_index();
  index.write_section_list(p.sections.section_root());
  p.out.put_text(qel::document_end);
  p.out.end_output_line();
  console_.write("Done.");
  p.merger.report_unmatched_changes();
}

// The Qel file is written out before the outcome message, so that a run
// that cannot complete it ends as an internal error and shows no outcome;
// it takes its final name only after a normal end.
void Printor::exit_routine(bool ended_normally) {
  if (qel_file_ && ended_normally) qel_file_->commit();
  console_.line_break();
  console_.write(outcome_message(reporter_.run_status()));
  if (parts_) parts_->inputs.free_all_slots();
}

}  // namespace lit::formatter
