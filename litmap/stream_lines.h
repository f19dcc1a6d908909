#pragma once
// The lines of each input stream as the extractor takes them, with the file
// and the line of that file each one comes from. The extractor counts the
// lines it takes from a stream (an include file's lines continue the count
// of the stream that includes it); this table turns such a count back into
// a place in a real file.
#include <functional>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/files.h"

namespace lit {
class InputFiles;
}

namespace lit::litmap {

struct FileLine {
  int file = -1;  // index into StreamLines::file_names, -1 for none
  int line = 0;   // counted from 1 in that file
};

class StreamLines {
 public:
  // Stream 0 is the master, stream k change file k.
  static constexpr int master_stream = 0;

  // Opens the master and the change files as the extractor does for these
  // arguments, and reads every stream with its include files.
  void read_streams(FileSystem& files, const Arguments& args);
  // Reads one stream whose outermost file opens under name; false when it
  // does not open.
  bool add_stream(FileSystem& files, const std::string& name);

  // The place of line count n (from 1) of stream s; file -1 when there is
  // no such line.
  FileLine place(int s, int n) const;

  // Each file a line came from, once, by the name it was opened under.
  std::vector<std::string> file_names;

 private:
  // Reads one stream whose outermost file open puts on it; false when it
  // opens nothing.
  bool read_stream(FileSystem& files, const std::function<bool(InputFiles&, int&)>& open);
  int file_index(const std::string& name);
  std::vector<std::vector<FileLine>> streams_;
};

}  // namespace lit::litmap
