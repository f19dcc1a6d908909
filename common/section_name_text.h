#pragma once
// Reading the text of a section name, from just after its "@<" to its "@>",
// into the section-name buffer, as both lexers read it: a name may go on
// over several lines, runs of blanks and tabs become one blank, an "@@"
// stays two characters, and a name longer than the buffer is cut with a
// warning. The lexer that calls it supplies the next line and reports as
// its program does.
#include <functional>
#include <string_view>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "common/section_names.h"

namespace lit {

struct SectionNameText {
  int length = 0;            // in section_name_buf, from position 1
  bool input_ended = false;  // the input ended inside the name
};

// next_line delivers the next merged line and says whether there was one;
// report_error reports "! Input ended in section name" or "! Section name
// didn't end" with the location.
SectionNameText read_section_name_text(LineBuffer& line, SectionNameTree& sections,
                                       Reporter& reporter, const std::function<bool()>& next_line,
                                       const std::function<void(std::string_view)>& report_error);

}  // namespace lit
