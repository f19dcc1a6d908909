#include "extractor/emittor.h"

#include <vector>

#include "common/file_names.h"
#include "common/long_options.h"
#include "common/run_shell.h"
#include "extractor/output_location.h"

namespace lit::extractor {

// Where a diagnostic stands: in the source while it is read, otherwise in
// the Pascal output (also during the start-up, before any output exists).
class Emittor::Location final : public LocationDisplay {
 public:
  explicit Location(Emittor& e) : e_(e) {}
  void show(Console& console) override {
    if (e_.first_pass_ && e_.merger_) {
      e_.merger_->show_location(console);
      return;
    }
    int32_t line_number = e_.merger_ ? e_.merger_->line_number : 0;
    if (e_.writer_)
      show_output_location(console, line_number, e_.writer_->pas_line(), e_.writer_->pas_len(),
                           e_.reporter_.character_table());
    else
      show_output_location(console, line_number, nullptr, 0, e_.reporter_.character_table());
  }

 private:
  Emittor& e_;
};

// Location merely stores the reference, so it can be made here although members declared after it
// are not yet built.
Emittor::Emittor(Console& console, FileSystem& files, Memory& memory, Arguments args)
    : console_(console),
      files_(files),
      memory_(memory),
      args_(std::move(args)),
      reporter_(console),
      location_(std::make_unique<Location>(*this)),
      pool_(reporter_) {
  reporter_.set_location(location_.get());
}

// Defined where Location is complete, as the unique_ptr to it needs for deletion.
Emittor::~Emittor() = default;

int Emittor::run() {
  return run_program(
      console_, reporter_, [this] { main_routine(); },
      [this](bool ended_normally) { exit_routine(ended_normally); });
}

void Emittor::main_routine() {
  if (args_.count() == 0) usage_stop(exit_usage);
  take_long_options_or_stop();
  if (args_.count() == 0) usage_stop(exit_usage);
  // The two questions a newcomer asks first; any other single argument is
  // the master's name as before.
  if (args_.count() == 1 && args_.text(1) == "--help") usage_stop(exit_normal, true);
  if (args_.count() == 1 && args_.text(1) == "--version") {
    console_.write(emittor_banner);
    console_.line_break();
    return;
  }
  file_args_.emplace(args_, files_);
  start_up();
  open_input_files();
  merger_->prime_change_files();
  line_.line_end = 0;
  line_.line_pos = 1;
  line_[0] = ' ';
  merger_->start_reading();
  console_.write(emittor_banner);
  console_.line_break();
  phase_one();
  phase_two();
}

void Emittor::usage_stop(int exit_code, bool help) {
  for (const char* text :
       {emittor_banner, "Usage: EMITTOR <LIT file> [<CHG file1>] [<CHG file2>...] [Options]",
        "Options: /d optimize DIV", "         /m optimize MOD",
        "         /c include comments in inlines",
        "         /u keep 8-bit characters (also --8bit)"}) {
    console_.write(text);
    console_.line_break();
  }
  if (help) {
    console_.write("         --capacity=K multiply the capacities by K (1 to 64)");
    console_.line_break();
  }
  console_.line_break();
  throw RunStop{exit_code};
}

// A malformed long option stops the run with the usage text and the usage
// exit code, before any file is touched.
void Emittor::take_long_options_or_stop() {
  LongOptions options =
      lit::take_long_options_or_stop(args_, files_, console_, [this] { usage_stop(exit_usage); });
  capacity_factor_ = options.capacity_factor;
  eight_bit_ = options.eight_bit;
}

void Emittor::start_up() {
  reporter_.reset();
  int slot_count = obtain_slots_or_stop(memory_, emittor_max_slots, reporter_);
  inputs_ = std::make_unique<InputFiles>(files_, reporter_, slot_count);
  merger_ = std::make_unique<ChangeMerger>(*inputs_, reporter_, line_);
  if (!memory_.obtain(output_buffer_size)) {
    console_.line_break();
    console_.write("No buffer for the pascal file.");
    reporter_.stop_fatal();
  }
  std::string master = file_args_->file_argument(1);
  std::string pas_name = change_extension(master, "PAS");
  auto pas = create_or_stop(files_, pas_name, reporter_);
  pas_file_ = std::make_unique<WriteBuffer>(std::move(pas), output_buffer_size);
  // A pool file that cannot be created stops the run as the Pascal file
  // does: its strings would otherwise be lost without a word.
  pool_name_ = master + ".POO";
  auto pool = create_or_stop(files_, pool_name_, reporter_);
  pool_created_ = true;
  pool_.set_pool_file(std::make_unique<WriteBuffer>(std::move(pool), ReadBuffer::buffer_size));

  // The start values, the steps and the floor of the sizing all grow with
  // the capacity factor.
  const int k = capacity_factor_;
  int byte_capacity = extractor_bank_capacity * k;
  int token_capacity = tok_bank_default_capacity * k;
  while (static_cast<size_t>(16) * static_cast<size_t>(byte_capacity + token_capacity) >
             memory_.largest_free_block() &&
         byte_capacity > 1000 * k && token_capacity > 2000 * k) {
    byte_capacity -= 1000 * k;
    token_capacity -= 2000 * k;
  }
  bool have_bytes = memory_.obtain(static_cast<size_t>(16) * static_cast<size_t>(byte_capacity));
  bool have_tokens =
      have_bytes && memory_.obtain(static_cast<size_t>(16) * static_cast<size_t>(token_capacity));
  if (!have_bytes || !have_tokens) {
    console_.line_break();
    console_.write(!have_bytes ? "! no memory for byte_mem" : "! no memory for tok_mem");
    reporter_.stop_fatal();
  }

  names_ = std::make_unique<ExtractorNames>(reporter_, byte_capacity, k);
  names_->set_string_numbering(&pool_);
  sections_ = std::make_unique<SectionNameTree>(*names_, reporter_);
  tokens_ = std::make_unique<TokenMemory>(reporter_, *names_, token_capacity, k);
  lexer_ = std::make_unique<Lexer>(line_, *merger_, reporter_, *sections_, current_section_);
  reader_ = std::make_unique<SectionReader>(*lexer_, line_, reporter_, *names_, *tokens_,
                                            current_section_);
  expander_ = std::make_unique<Expander>(reporter_, *names_, *tokens_, k);
  assembler_ = std::make_unique<assembler::InlineAssembler>(console_);
  writer_ = std::make_unique<PascalWriter>(reporter_, *names_, *expander_, pool_, *assembler_,
                                           options_, merger_->line_number);
  writer_->set_pascal_file(pas_file_.get());
  if (observed_build && observer_) attach_observer();
  read_options();
}

// Comes after the wiring, because the view refers to the line, merger, tables and writer, which
// must all exist.
void Emittor::attach_observer() {
  observer_->attach(
      ExtractionView{line_, *merger_, *tokens_, *names_, *expander_, *writer_, current_section_});
  lexer_->set_observer(observer_);
  reader_->set_observer(observer_);
  expander_->set_observer(observer_);
  writer_->set_observer(observer_);
}

// One option letter per argument, after its first "-" or else its first "/";
// an argument that names a file holds none. --8bit is the long form of /u.
void Emittor::read_options() {
  bool eight_bit = eight_bit_;
  for (int n = 1; n <= args_.count(); ++n) {
    if (file_args_->names_file(n)) continue;
    std::string a = args_.text(n);
    size_t mark = a.find('-');
    if (mark == std::string::npos) mark = a.find('/');
    if (mark == std::string::npos || mark + 1 >= a.size()) continue;
    char c = a[mark + 1];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c == 'D') options_.optimise_div = true;
    if (c == 'M') options_.optimise_mod = true;
    if (c == 'C') options_.comments_in_inlines = true;
    if (c == 'U') eight_bit = true;
  }
  if (eight_bit) {
    reporter_.set_character_table(eight_bit_char_table);
    lexer_->keep_eight_bit = true;
  }
}

void Emittor::open_input_files() {
  // The change files: from the second argument up to the first empty
  // one; none or "*" as the second stands for the master's own name.
  std::string master = file_args_->file_argument(1);
  std::vector<std::string> changes;
  std::string s = file_args_->file_argument(2);
  if (s.empty() || s == "*") s = master;
  for (int n = 2; !s.empty(); s = file_args_->file_argument(++n)) changes.push_back(s);
  merger_->open_streams(master, changes);
}

void Emittor::phase_one() {
  first_pass_ = true;
  current_section_ = 0;
  while (lexer_->skip_to_control() != x_new_section) {
  }
  while (!merger_->input_ended) reader_->read_section();
  merger_->report_unmatched_changes();
  // Kept true until the unmatched changes are reported, so that these still show a place in the
  // source.
  first_pass_ = false;
}

void Emittor::phase_two() {
  if (tokens_->text_next[0] == 0) {
    console_.line_break();
    console_.write("! No output was specified.");
    reporter_.mark_warning();
    return;
  }
  console_.line_break();
  console_.write("Writing the output file");
  expander_->start_program();
  merger_->start_output_count();
  writer_->write_program();
  writer_->finish();
  if (writer_->comment_depth() != 0)
    reporter_.report_error("! Program ended at brace level " +
                           std::to_string(writer_->comment_depth()));
  console_.line_break();
  console_.write("Done.");
}

// Both output files are written out before the outcome message: a run that
// cannot complete them (a full disk) ends as an internal error and never
// shows an outcome first. They take their final names only after a normal
// end and only when both are whole; after a stop they are dropped, and the
// files of an earlier run stay as they were.
void Emittor::exit_routine(bool ended_normally) {
  if (ended_normally) {
    bool pool_used = pool_.complete(console_);
    if (pas_file_) pas_file_->close();
    if (pas_file_) pas_file_->commit();
    if (pool_used) {
      pool_.commit();
    } else if (pool_created_) {
      // No string needed a number: no pool file, not even an earlier one.
      pool_.set_pool_file(nullptr);
      files_.remove(pool_name_);
    }
  } else {
    pool_.set_pool_file(nullptr);
    pas_file_.reset();
  }
  console_.line_break();
  console_.write(outcome_message(reporter_.run_status()));
  if (inputs_) inputs_->free_all_slots();
  writer_.reset();
  tokens_.reset();
  names_.reset();
}

}  // namespace lit::extractor
