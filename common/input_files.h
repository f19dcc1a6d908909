#pragma once
// Input-file slots and streams. A stream is a stack of open files read as
// one sequence of lines (a file and the files it includes); it is named by
// the variable holding its top slot, 0 when it has no open file.
#include <memory>
#include <string>
#include <vector>

#include "common/line_buffer.h"
#include "common/reporting.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace lit {

constexpr int slot_bytes = 4224;  // file control area and read buffer
constexpr int min_slot_count = 2;

// The number of slots that can be had, from the given maximum down to 2;
// 0 when not even 2 can.
int obtain_slot_count(Memory& memory, int max_slots);

class InputFiles {
 public:
  InputFiles(FileSystem& files, Reporter& reporter, int slot_count);

  int slot_count() const { return slot_count_; }
  void free_all_slots();

  bool open_on_stream(int& stream_top, const std::string& name);
  void close_top(int& stream_top);

  // The next line of the stream in line_buf and line_end, include lines
  // obeyed; false when the stream is exhausted.
  bool read_line(int& stream_top, LineBuffer& line);
  // Whether the line read last lost characters past the 255th; the mergers
  // report such a line when they deliver it.
  bool last_line_cut() const { return last_line_cut_; }
  // The file the line read last from a stream came from, by the name it was
  // opened under, and that line's number in it (from 1).
  const std::string& file_name(int stream_top) const {
    return slots_[static_cast<size_t>(stream_top)].name;
  }
  int file_line(int stream_top) const { return slots_[static_cast<size_t>(stream_top)].lines_read; }
  // Passes over the lines that do not begin with "@" from the stream's
  // next line on, as read_line would read them (include lines begin with
  // "@", so none is obeyed here), and returns their number. The line
  // buffer is left as it was; a caller that only looks for control lines
  // then reads on with read_line and sees what it would have seen.
  int pass_lines_without_at(int& stream_top);
  // Passes over the lines that are neither control lines (@x, @y or @z,
  // the letter in either case) nor include lines, from the stream's next
  // line on, as read_line would read them, and returns their number; so it
  // does what pass_lines_without_at does, and also passes a line that
  // begins with "@" when the byte after it is no x, y, z in either case and
  // no i (what read_line makes of such a byte is no control letter). The
  // line buffer is left as it was.
  int pass_lines_but_control(int& stream_top);
  // Passes over the lines in the top file's read buffer, from the stream's
  // next line on, that hold no "@" and no other_stop and are not too long
  // (see pass_lines_without in line_pass.h), and returns their number. A
  // reader that only looks for those characters sees nothing in such a
  // line, and since include lines begin with "@", none is obeyed here; the
  // line buffer is left as it was.
  int pass_lines_without(int& stream_top, uint8_t other_stop);

 private:
  struct Slot {
    // An opened file gets its read buffer when it is first read: the
    // buffer of a file read to its end and closed before another is first
    // read (a change file, primed before the master is read) is then
    // taken again, pages already in place.
    std::unique_ptr<InputFile> unread;
    std::unique_ptr<ReadBuffer> file;
    int link = 0;        // 0 free, -1 outermost file of its stream, else the including slot
    std::string name;    // as it was opened
    int lines_read = 0;  // raw lines taken from the file, include lines too
  };
  ReadBuffer& buffer(Slot& s) {
    if (!s.file) s.file = std::make_unique<ReadBuffer>(std::move(s.unread));
    return *s.file;
  }
  // What read_line does with a line that is not the usual kind.
  [[gnu::noinline]] bool read_line_slowly(int& stream_top, LineBuffer& line);
  bool file_exhausted(Slot& slot);
  void pass_raw_line(ReadBuffer& file);
  template <typename PassBlocks, typename Stops>
  int pass_lines_until(int& stream_top, PassBlocks pass_blocks, Stops stops);
  void open_include(int& stream_top, const LineBuffer& raw);

  FileSystem& files_;
  Reporter& reporter_;
  int slot_count_;
  bool last_line_cut_ = false;
  std::vector<Slot> slots_;  // slots_[1] to slots_[slot_count_]
};

}  // namespace lit
