#pragma once
// The pieces of a formatter run as the tests use them: wired by the run's
// own FormatterParts over an in-memory file set, with the merger's location
// display behind the reporter.
#include "common/merger_location.h"
#include "formatter/formatter_parts.h"
#include "platform/console.h"

namespace lit::formatter {

struct FormatterTestParts {
  MemoryFileSystem files;
  CapturedConsole console;
  Reporter reporter{console};
  FormatterParts parts{reporter, files, 5};
  LineBuffer& line = parts.line;
  InputFiles& inputs = parts.inputs;
  FormatterState& state = parts.state;
  SingleChangeMerger& merger = parts.merger;
  FormatterNames& names = parts.names;
  SectionNameTree& sections = parts.sections;
  CrossRefs& refs = parts.refs;
  FormatterLexer& lexer = parts.lexer;
  MergerLocation<SingleChangeMerger> where{merger};
};

}  // namespace lit::formatter
