#include "litmap/stream_lines.h"

#include "common/file_names.h"
#include "common/input_files.h"
#include "common/run_stop.h"
#include "common/source_files.h"
#include "platform/console.h"

namespace lit::litmap {

namespace {
// As many open files as the extractor has; nesting deeper than that stops
// its run, so no count of it is ever asked for.
constexpr int stream_slots = 6;
}  // namespace

// The streams are read with the extractor's own reader, one at a time: the
// same line ends, the same 255-character lines, the same include rule and
// extensions. A stream ends where the extractor's run would stop (a missing
// include file, too many open files, a file that cannot be read).
void StreamLines::read_streams(FileSystem& files, const Arguments& args) {
  // The names EMITTOR takes from the same arguments.
  FileArguments names(args, files);
  std::string master = names.file_argument(1);
  read_stream(files, [&](InputFiles& in, int& top) {
    try {
      CapturedConsole quiet;
      Reporter reporter(quiet);
      open_master_or_stop(in, top, master, reporter);
      return true;
    } catch (const RunStop&) {
      return false;
    }
  });
  if (streams_.empty()) streams_.emplace_back();
  std::string s = names.file_argument(2);
  if (s.empty() || s == "*") s = master;
  for (int n = 2; !s.empty();) {
    read_stream(files, [&](InputFiles& in, int& top) { return open_change_file(in, top, s); });
    ++n;
    s = names.file_argument(n);
  }
}

bool StreamLines::add_stream(FileSystem& files, const std::string& name) {
  return read_stream(files, [&](InputFiles& in, int& top) { return in.open_on_stream(top, name); });
}

bool StreamLines::read_stream(FileSystem& files,
                              const std::function<bool(InputFiles&, int&)>& open) {
  CapturedConsole quiet;
  Reporter reporter(quiet);
  InputFiles in(files, reporter, stream_slots);
  int top = 0;
  if (!open(in, top)) return false;
  std::vector<FileLine> lines;
  LineBuffer line;
  try {
    while (in.read_line(top, line))
      lines.push_back({file_index(in.file_name(top)), in.file_line(top)});
  } catch (const RunStop&) {
    // What was read so far still places its lines.
  } catch (const IoFailure&) {
  }
  streams_.push_back(std::move(lines));
  return true;
}

int StreamLines::file_index(const std::string& name) {
  for (size_t i = 0; i < file_names.size(); ++i)
    if (file_names[i] == name) return static_cast<int>(i);
  file_names.push_back(name);
  return static_cast<int>(file_names.size()) - 1;
}

FileLine StreamLines::place(int s, int n) const {
  if (s < 0 || s >= static_cast<int>(streams_.size())) return {};
  const auto& lines = streams_[static_cast<size_t>(s)];
  if (n < 1 || n > static_cast<int>(lines.size())) return {};
  return lines[static_cast<size_t>(n - 1)];
}

}  // namespace lit::litmap
