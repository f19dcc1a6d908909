#pragma once
// The recorded origins as places a user can open: the file (by the name it
// was opened under), its line and column, the section, and the macro uses
// that brought the text in.
#include <string>
#include <vector>

#include "litmap/message_filter.h"
#include "litmap/origin_recorder.h"
#include "litmap/stream_lines.h"

namespace lit::litmap {

struct SourcePlace {
  std::string file;
  int32_t line = 0;
  int32_t column = 0;
  int32_t section = 0;
};

class OriginPlaces {
 public:
  // pascal_text: the lines of the Pascal file, without their ends.
  OriginPlaces(const OriginRecorder& recorder, const StreamLines& streams,
               const std::vector<std::string>& pascal_text)
      : recorder_(recorder), streams_(streams), pascal_text_(pascal_text) {}

  int pascal_line_count() const { return static_cast<int>(recorder_.pascal_lines.size()); }
  // The origin of Pascal line l, column c (both from 1); column 0 stands
  // for the line's first character that is not a blank, and a column past
  // the end for its last character. False when there is none.
  bool origin_at(int32_t l, int32_t c, Origin& origin) const;

  // The place of an origin's token; false when it has none.
  bool place(const Origin& origin, SourcePlace& out) const;
  // The note after a mapped message: "[section 9]", or with the macro uses
  // "[section 9, macro print_it used at greet.lit(45,3)]".
  std::string note(const Origin& origin) const;

  // The source lines that Pascal line l came from, in the order of its
  // characters, each once: "greet.lit(44) greet.lit(45)".
  std::string source_lines(int32_t l) const;

 private:
  const OriginRecorder& recorder_;
  const StreamLines& streams_;
  const std::vector<std::string>& pascal_text_;
};

}  // namespace lit::litmap
