#pragma once
// Phase one proper: each section's commentary is passed over, its macro
// definitions are taken, and its Pascal part is stored as a text that hangs
// on its section name (or on the program itself, for @p).
#include <array>

#include "extractor/extraction_observer.h"
#include "extractor/lexer.h"
#include "extractor/token_memory.h"

namespace lit::extractor {

// What a text being read will be: the Pascal part of a section (where
// section names and a further @d, @f or @p have a meaning of their own),
// the body of a simple macro, or the body of a macro with a parameter
// (where "#" stands for the argument).
enum class TextContext { pascal_part, macro_body, parametric_macro_body };

class SectionReader {
 public:
  SectionReader(Lexer& lexer, LineBuffer& line, Reporter& reporter, ExtractorNames& names,
                TokenMemory& tokens, int& current_section);

  void read_section();
  void read_numeric_definition(NameRef p);
  void read_macro(NameKind kind);
  void read_text(TextContext context);

  void set_observer(ExtractionObserver* observer) { observer_ = observer; }

  int pending_code = 0;

 private:
  void skip_commentary();
  void take_definition();
  void copy_quoted_string();
  void copy_verbatim_string();
  void flush_numeric_definition();
  NameRef lookup_token_name();
  NameRef lookup_definition_name(NameKind kind);

  Lexer& lexer_;
  LineBuffer& line_;
  Reporter& reporter_;
  ExtractorNames& names_;
  TokenMemory& tokens_;
  int& current_section_;
  // The name after @d, kept until the sign after it has been read.
  std::array<uint8_t, LineBuffer::max_line_length + 1> definition_name_{};
  int definition_length_ = 0;
  // A string as definition name is numbered with its own doubled pairs.
  int definition_double_count_ = 0;
  ExtractionObserver* observer_ = nullptr;
};

}  // namespace lit::extractor
