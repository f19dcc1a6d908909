#pragma once
// A watcher of one extraction, for tools that need to know where each
// character of the Pascal output came from. The hooks are compiled only
// into the observed build of the extractor library, which litmap links;
// EMITTOR's build has none, so its code is what it was without them.
#include <cstdint>

#include "assembler/assembly_observer.h"
#include "common/name_table.h"

namespace lit {
struct LineBuffer;
}

namespace lit::extractor {

#ifdef LITPAS_OBSERVED
inline constexpr bool observed_build = true;
#else
inline constexpr bool observed_build = false;
#endif

class ChangeMerger;
class Expander;
class ExtractorNames;
class PascalWriter;
class TokenMemory;

// What an observer may read while the extraction runs.
struct ExtractionView {
  const LineBuffer& line;
  const ChangeMerger& merger;
  const TokenMemory& tokens;
  const ExtractorNames& names;
  const Expander& expander;
  const PascalWriter& writer;
  const int& current_section;
};

class ExtractionObserver {
 public:
  virtual ~ExtractionObserver() = default;
  virtual void attach(const ExtractionView& view) = 0;

  // Reading the source: a section begins (its "@" stands two positions
  // before line_pos), and the lexer takes a token that starts at pos of
  // the current line; the bytes stored next come from that token.
  virtual void section_started() = 0;
  virtual void token_started(int pos) = 0;

  // Expansion: a token is read at pos of text's bank; a level was entered
  // for name p because of the token read last; a macro argument was copied
  // from positions from to to (excluded) of text into the argument text
  // now being closed; the code of section s ends.
  virtual void token_read(uint32_t text, int pos) = 0;
  virtual void level_entered(NameRef p) = 0;
  virtual void argument_taken(uint32_t text, int from, int to) = 0;
  virtual void section_ended(int32_t s) = 0;

  // Output: the writer begins the item that starts with the token read
  // last; a run of folded constants opens; a held value (or sign) is being
  // written; the output line is about to be cut, and was cut (written
  // characters went to the file, or -1 when they went to the assembler;
  // removed characters left the front of the line).
  virtual void item_begins() = 0;
  virtual void run_opened() = 0;
  virtual void held_write(bool begins) = 0;
  virtual void line_flushing() = 0;
  virtual void line_flushed(int written, int removed) = 0;
  // The character at index of the assembler's object code is about to be
  // appended to the output line (line ends are not appended, and so not
  // told).
  virtual void object_char_copied(int index) = 0;

  // The watcher of the inline assembler's statements that goes with this
  // one, so that the object code can be told statement by statement; the
  // bridge to the assembler hands it on.
  virtual assembler::AssemblyObserver* assembly_observer() = 0;
};

}  // namespace lit::extractor
