#include "litmap/stream_lines.h"

#include "common/file_names.h"

namespace lit {

namespace {
constexpr int end_of_file_byte = 26;
constexpr size_t max_line_length = 255;
// Deeper nesting than the extractor's open files allow stops its run, so
// no count of it is ever asked for.
constexpr int max_include_depth = 8;

std::string read_all(InputFile& in) {
  std::string s;
  uint8_t buf[65536];
  for (;;) {
    size_t n = in.read(buf, sizeof buf);
    if (n == 0) return s;
    s.append(reinterpret_cast<const char*>(buf), n);
  }
}

std::unique_ptr<InputFile> open_first(FileSystem& files, const std::vector<std::string>& names,
                                      std::string& opened) {
  for (const auto& n : names) {
    auto f = files.open_read(n);
    if (f) {
      opened = n;
      return f;
    }
  }
  return nullptr;
}
}  // namespace

void StreamLines::read_streams(FileSystem& files, const Arguments& args) {
  // The names EMITTOR takes from the same arguments.
  FileArguments names(args, files);
  std::string master = names.file_argument(1);
  if (!add_stream(files, master)) add_stream(files, change_extension(master, "LIT"));
  if (streams_.empty()) streams_.emplace_back();
  std::string s = names.file_argument(2);
  if (s.empty() || s == "*") s = master;
  for (int n = 2; !s.empty();) {
    if (!add_stream(files, s)) add_stream(files, change_extension(s, "CHG"));
    ++n;
    s = names.file_argument(n);
  }
}

bool StreamLines::add_stream(FileSystem& files, const std::string& name) {
  auto in = files.open_read(name);
  if (!in) return false;
  std::vector<FileLine> lines;
  try {
    read_file(files, name, std::move(in), lines, 0);
  } catch (const IoFailure&) {
    // What was read so far still places its lines.
  }
  streams_.push_back(std::move(lines));
  return true;
}

// Lines end at a carriage return (with a line feed after it), at a bare
// line feed, or before a byte 26, which ends the file; an include line is
// followed by the lines of its file.
void StreamLines::read_file(FileSystem& files, const std::string& name,
                            std::unique_ptr<InputFile> in, std::vector<FileLine>& lines,
                            int depth) {
  int file = static_cast<int>(file_names.size());
  file_names.push_back(name);
  std::string data = read_all(*in);
  in.reset();
  size_t pos = 0;
  int line_no = 0;
  while (pos < data.size() && static_cast<uint8_t>(data[pos]) != end_of_file_byte) {
    size_t start = pos;
    while (pos < data.size() && data[pos] != '\r' && data[pos] != '\n' &&
           static_cast<uint8_t>(data[pos]) != end_of_file_byte)
      ++pos;
    std::string raw = data.substr(start, std::min(pos - start, max_line_length));
    if (pos < data.size() && data[pos] == '\r') {
      ++pos;
      if (pos < data.size() && data[pos] == '\n') ++pos;
    } else if (pos < data.size() && data[pos] == '\n') {
      ++pos;
    }
    ++line_no;
    if (raw.size() > 3 && raw.compare(0, 3, "@i ") == 0) {
      std::string inc = raw.substr(
          3, raw.find(' ', 3) == std::string::npos ? std::string::npos : raw.find(' ', 3) - 3);
      std::string opened;
      auto f = depth < max_include_depth
                   ? open_first(files, {inc, inc + ".CHI", inc + ".CHG"}, opened)
                   : nullptr;
      if (f) read_file(files, opened, std::move(f), lines, depth + 1);
      continue;
    }
    lines.push_back({file, line_no});
  }
}

FileLine StreamLines::place(int s, int n) const {
  if (s < 0 || s >= static_cast<int>(streams_.size())) return {};
  const auto& lines = streams_[static_cast<size_t>(s)];
  if (n < 1 || n > static_cast<int>(lines.size())) return {};
  return lines[static_cast<size_t>(n - 1)];
}

}  // namespace lit
