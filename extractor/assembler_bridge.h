#pragma once
// The bridge between the Pascal output and the inline assembler: between
// "@[" and "@]" completed output lines go to the assembler's input, and at
// "@]" the object code comes back into the Pascal file in their place.
#include "assembler/inline_assembler.h"
#include "common/reporting.h"
#include "extractor/constant_folding.h"
#include "extractor/extraction_observer.h"
#include "extractor/output_options.h"
#include "extractor/pascal_line.h"

namespace lit::extractor {

class AssemblerBridge final : public LineDiversion {
 public:
  // Object code is cut into lines of at most this many characters.
  static constexpr int object_line_limit = 145;

  AssemblerBridge(Reporter& reporter, PascalLine& line, ConstantFolder& folder,
                  assembler::InlineAssembler& assembler, const OutputOptions& options)
      : reporter_(reporter),
        line_(line),
        folder_(folder),
        assembler_(assembler),
        options_(options) {}

  void start_assembling();
  void end_assembling();
  bool assembling() const { return assembling_; }

  void take_line(const uint8_t* chars, int length) override;

  // The watcher of the run is told each character of object code as it is
  // copied, and hands the assembler's statements on; only the observed
  // build keeps it, so EMITTOR's bridge is what it was without one.
  void set_observer([[maybe_unused]] ExtractionObserver* observer) {
#ifdef LITPAS_OBSERVED
    observer_ = observer;
    assembler_.set_observer(observer ? observer->assembly_observer() : nullptr);
#endif
  }

 private:
  void copy_object_code();
  void cut_object_line();
#ifdef LITPAS_OBSERVED
  void object_char_copied(int index) {
    if (observer_) observer_->object_char_copied(index);
  }
  ExtractionObserver* observer_ = nullptr;
#else
  void object_char_copied(int) {}
#endif

  Reporter& reporter_;
  PascalLine& line_;
  ConstantFolder& folder_;
  assembler::InlineAssembler& assembler_;
  const OutputOptions& options_;
  bool assembling_ = false;
};

}  // namespace lit::extractor
