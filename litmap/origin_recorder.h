#pragma once
// Records, during one extraction, where every character of the Pascal
// output came from: the token of the source it was written for, and the
// chain of macro uses that brought that token into the program.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "extractor/extraction_observer.h"

namespace lit::litmap {

// A place in the merged input: the stream (0 the master, k change file k),
// its line count, the column (from 1) and the section being read.
struct InputPlace {
  int stream = 0;
  int32_t count = 0;
  int column = 0;
  int32_t section = 0;
};

// A token's place and the macro use it came through (0 for none).
struct Origin {
  int32_t place = -1;  // index into OriginRecorder::places, -1 for none
  int32_t chain = 0;   // index into OriginRecorder::chains
  bool operator<(const Origin& o) const {
    return std::pair(place, chain) < std::pair(o.place, o.chain);
  }
  bool operator==(const Origin& o) const = default;
};

// The use of macro `macro` at `use`; chains[0] stands for no use.
struct MacroUse {
  std::string macro;
  Origin use;
};

class OriginRecorder final : public extractor::ExtractionObserver,
                             public assembler::AssemblyObserver {
 public:
  OriginRecorder();

  void attach(const extractor::ExtractionView& view) override;
  void section_started() override;
  void token_started(int pos) override;
  void token_read(uint32_t text, int pos) override;
  void level_entered(NameRef p) override;
  void argument_taken(uint32_t text, int from, int to) override;
  void section_ended(int32_t s) override;
  void item_begins() override;
  void run_opened() override;
  void held_write(bool begins) override;
  void line_flushing() override;
  void line_flushed(int written, int removed) override;
  void object_char_copied(int index) override;
  assembler::AssemblyObserver* assembly_observer() override { return this; }
  void statement_started(int input_pos, int object_pos) override;

  // What the run recorded: one entry per line of the Pascal file, one
  // origin per character.
  std::vector<InputPlace> places;
  std::vector<MacroUse> chains;
  std::vector<std::vector<Origin>> pascal_lines;

 private:
  enum class LevelKind { program, section, macro, parameter };
  struct Level {
    LevelKind kind = LevelKind::program;
    int32_t chain = 0;
  };

  int32_t place_here(int column);
  void build_byte_origins();
  Origin stored_origin(int bank, int pos) const;
  Origin effective(int bank, int pos, int depth) const;
  Origin section_start(int32_t s) const;
  void sync();

  std::optional<extractor::ExtractionView> view_;

  // Phase one: where each bank's next bytes come from, in the order the
  // tokens were taken.
  std::vector<std::vector<std::pair<int, int32_t>>> breakpoints_;
  std::map<int32_t, int32_t> section_starts_;
  // Phase two: the origin of every byte of the token store.
  std::vector<std::vector<Origin>> byte_origins_;
  bool byte_origins_built_ = false;
  std::vector<Level> levels_;
  std::map<std::pair<std::string, Origin>, int32_t> chain_index_;

  Origin last_read_;
  int last_byte_ = -1;
  int last_pair_kind_ = -1;
  Origin attribution_;
  Origin held_origin_;
  Origin saved_attribution_;
  std::vector<Origin> mirror_;

  // The assembler block being collected or copied: where its "@[" stands,
  // the origin of every character handed to the assembler, and where each
  // statement's object code begins, with the origin of the statement's
  // first character.
  bool in_block_ = false;
  Origin block_origin_;
  std::vector<Origin> inline_input_;
  std::vector<std::pair<int, Origin>> statements_;
};

}  // namespace lit::litmap
