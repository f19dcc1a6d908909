#pragma once
// The lines of one code part. The layout macros of a code part say where a
// line must end (\6, \7), how far the lines that follow are indented (\1,
// \2) and which line starts one step further left (\4); the browser breaks a
// line that is too long at the other break places, and the continuation is
// indented like the typesetter's hanging indentation.
//
// Each line becomes <div class="l iP fF">: P steps of left padding (the
// hanging indentation, two steps added so that lines moved left by \4 stay
// on the page) and a first line F steps further left.

#include <string>

namespace lithtml {

class CodeLines {
 public:
  // Levels are kept within these bounds, whatever the document says.
  static constexpr int kMaxPad = 30;
  static constexpr int kBase = 2;

  // A new code part: level 0, no line open.
  void start_part();

  void indent();   // \1
  void outdent();  // \2
  void back();     // \4: only before the line's first item counts

  bool line_open() const { return open_; }
  // Opens the line when its first item arrives; returns its buffer.
  std::string& begin_line();
  std::string& line() { return line_; }
  const std::string& line() const { return line_; }

  // \6 and \7 (gap): ends the line, writing it to out if anything is in it.
  void end_line(std::string& out, bool gap = false);
  // Whether a gap waits for a line that never came (the part's end).
  bool take_pending_gap();

  // The largest padding and the smallest first-line offset used, for the
  // style sheet.
  int max_pad() const { return max_pad_; }
  int min_first() const { return min_first_; }

 private:
  int level_ = 0;
  int pending_start_ = 0;  // the level when the previous line ended
  int backs_ = 0;
  bool pending_gap_ = false;
  bool open_ = false;
  int start_ = 0;      // the line's own level
  int max_level_ = 0;  // the highest level reached while the line is open
  std::string line_;
  int max_pad_ = 0;
  int min_first_ = 0;
};

}  // namespace lithtml
