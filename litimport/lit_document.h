#pragma once
// The LIT source of a whole program: the sections at the program's joints,
// each with its commentary (the comments that stood alone before the
// part, or a sentence that names it) and its code; routines inside
// routines as named sections used where they stood.
#include <set>
#include <string>
#include <vector>

#include "litimport/code_writer.h"
#include "litimport/pascal_lexer.h"
#include "litimport/program_parts.h"

namespace litimport {

struct LitDocument {
  std::string text;  // lines ended by "\n"
  std::vector<Expected> expected;
  int sections = 0;
  bool written = false;
  Refusal refusal;
};

struct DocumentRequest {
  std::string title;     // the document's title: the program's file name
  bool code_page_set = false;
  bool whole = false;    // one code section for the whole program
  std::set<int> dropped_lines;  // empty lines left out where lines are kept
};

LitDocument write_document(const LexResult& lexed, const ProgramShape& shape, const DocumentRequest& request);

}  // namespace litimport
