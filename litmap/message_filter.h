#pragma once
// Finds the positions in the Pascal file that a compiler message names, in
// the shapes compilers write them: NAME(LINE,COL), NAME(LINE) and
// NAME:LINE:COL:, and rewrites each with the place it came from.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lit::litmap {

enum class PositionShape { parenthesised, line_only, colons };

struct MessagePosition {
  size_t start = 0;   // where the file name begins in the message
  size_t length = 0;  // up to the end of the position (its ")" or last ":")
  int32_t line = 0;
  int32_t column = 0;  // 0 when the message gives none
  PositionShape shape = PositionShape::parenthesised;
};

// Whether name (as the message spells it, perhaps with a directory) names
// the Pascal file pascal_name: the last parts of both are equal when
// letter case is ignored.
bool names_pascal_file(std::string_view name, std::string_view pascal_name);

// The first position after from in message that names the Pascal file.
std::optional<MessagePosition> find_position(std::string_view message, size_t from,
                                             std::string_view pascal_name);

// A place written in the shape of a message position.
std::string write_position(const std::string& file, int32_t line, int32_t column,
                           PositionShape shape);

// The message with every position in the Pascal file rewritten by place,
// which gives the text of the new position and the note that follows the
// message, or nothing when the position has no place (it is then left as
// it stands). Only the note of the first rewritten position is appended.
struct Rewrite {
  std::string position;
  std::string note;
};
std::string rewrite_message(
    std::string_view message, std::string_view pascal_name,
    const std::function<std::optional<Rewrite>(const MessagePosition&)>& place);

}  // namespace lit::litmap
