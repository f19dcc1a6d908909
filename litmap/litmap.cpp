/*
 * Runs the extractor in memory with a recorder attached, then uses the recorded origins to turn
 * positions in the Pascal file into source places. The constructor only sorts the arguments; run
 * does the rest in a fixed order: collect the messages, extract, check that the result is whole
 * and matches a Pascal file found on the disk, then answer in the chosen mode. When one of these
 * checks fails, a filter still passes its messages through unchanged, so the compiler's output is
 * not lost, and the exit code is 1.
 */
#include "litmap/litmap.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "common/file_names.h"
#include "common/long_options.h"
#include "extractor/emittor.h"
#include "litmap/captured_files.h"
#include "litmap/message_filter.h"
#include "litmap/origin_places.h"
#include "litmap/origin_recorder.h"
#include "litmap/stream_lines.h"
#include "platform/console.h"
#include "platform/exit_codes.h"
#include "platform/memory.h"

namespace lit::litmap {

namespace {
// A closing line end adds no empty line, and an unfinished last line is kept: "a\r\nb" gives "a"
// and "b".
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// A read that fails midway returns the text so far with found false, so callers must look at found
// before using the text.
std::string read_file(FileSystem& files, const std::string& name, bool& found) {
  std::string s;
  found = false;
  try {
    auto in = files.open_read(name);
    if (!in) return s;
    found = true;
    uint8_t buf[65536];
    for (size_t n; (n = in->read(buf, sizeof buf)) > 0;)
      s.append(reinterpret_cast<const char*>(buf), n);
  } catch (const IoFailure&) {
    found = false;
  }
  return s;
}

// "N" or "N,COL" with N from 1 and COL from 1; false for anything else.
bool parse_request(const std::string& s, int32_t& line, int32_t& column) {
  line = column = 0;
  size_t i = 0;
  // Nine digits at most keep v within int32_t; a tenth stays unread, so the final check for the
  // end of s refuses the request.
  auto number = [&](int32_t& v) {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 9) v = v * 10 + (s[i++] - '0');
    return i > start && v > 0;
  };
  if (!number(line)) return false;
  if (i < s.size() && s[i] == ',') {
    ++i;
    if (!number(column)) return false;
  }
  return i == s.size();
}
}  // namespace

Litmap::Litmap(FileSystem& files, const Arguments& args, std::istream& in, std::ostream& out,
               std::ostream& err)
    : files_(files), in_(in), out_(out), err_(err) {
  usage_ = !read_arguments(args);
}

// litmap's own options begin with "--"; every other argument is EMITTOR's,
// and so is --8bit, EMITTOR's one option of that form.
bool Litmap::read_arguments(const Arguments& args) {
  for (int n = 1; n <= args.count(); ++n) {
    std::string a = args.text(n);
    if (a == "--help") {
      help_ = true;
    } else if (a == "--all") {
      mode_ = Mode::all;
    } else if (a == "--line" && n < args.count()) {
      mode_ = Mode::line;
      line_request_ = args.text(++n);
    } else if (a.rfind("--line=", 0) == 0) {
      mode_ = Mode::line;
      line_request_ = a.substr(7);
    } else if (a == "--8bit" || a.rfind("--capacity", 0) == 0) {
      // EMITTOR's own long options.
      emittor_args_.push_back(a);
    } else if (a.rfind("--", 0) == 0) {
      // A --line that is the last argument also ends here, as it has no request to take.
      return false;
    } else {
      emittor_args_.push_back(a);
    }
  }
  return help_ || !emittor_args_.empty();
}

void Litmap::write_usage(std::ostream& to) {
  to << litmap_usage << "\n"
     << "  with no option: copies compiler messages from standard input to standard\n"
     << "  output, each position in the Pascal file rewritten as a place in the source\n"
     << "  --line N[,COL]  where line N (column COL) of the Pascal file came from\n"
     << "  --all           the source lines of every line of the Pascal file\n";
}

void Litmap::pass_unchanged() {
  // With --line or --all, standard output stays empty on failure.
  if (mode_ != Mode::filter) return;
  std::string line;
  while (std::getline(messages_, line)) {
    out_ << line;
    // getline sets eof when the last line had no newline, so none is added and the output equals
    // the input.
    if (!messages_.eof()) out_ << '\n';
    out_.flush();
  }
}

int Litmap::run() {
  // An unknown option beside --help still makes the call wrong: the usage then goes to the error
  // stream, with code 2.
  if (help_ && !usage_) {
    write_usage(out_);
    return 0;
  }
  if (usage_) {
    write_usage(err_);
    return 2;
  }
  // In a pipe from the compiler, the compiler may still be linking the
  // program beside the source, under the master's own name: a file that is
  // not yet whole would be taken for the master. The source is read only
  // once the compiler has ended, which its last message tells.
  if (mode_ == Mode::filter) {
    std::string all((std::istreambuf_iterator<char>(in_)), std::istreambuf_iterator<char>());
    messages_.str(std::move(all));
  }
  // The extractor gets the long options too; file_args below serves only to find the file names
  // and streams.
  Arguments args(emittor_args_);
  // The file names as EMITTOR reads them, without its long options.
  LongOptions long_options;
  Arguments file_args = take_long_options(args, files_, long_options);
  std::string master = FileArguments(file_args, files_).file_argument(1);
  std::string pascal_name = change_extension(master, "PAS");

  // The extraction, exactly as EMITTOR runs it, with nothing written.
  CapturedFiles captured(files_);
  CapturedConsole console;
  AmpleMemory memory;
  OriginRecorder recorder;
  int code;
  {
    extractor::Emittor emittor(console, captured, memory, args);
    // The recorder must be attached before run, or the origins of the first characters would be
    // missed.
    emittor.set_observer(&recorder);
    code = emittor.run();
  }
  const std::string& text = console.text();
  bool done = text.find("\nDone.") != std::string::npos;
  // Errors in the source still give a whole Pascal file; a stop does not.
  if ((code != exit_normal && code != exit_errors) || !done) {
    err_ << "litmap: EMITTOR writes no Pascal file for " << master << "; its messages:" << text
         << "\n";
    pass_unchanged();
    return 1;
  }
  std::vector<std::string> pascal_text = split_lines(captured.written[pascal_name]);
  if (pascal_text.size() != recorder.pascal_lines.size()) {
    err_ << "litmap: the origins of " << pascal_name << " are incomplete; nothing is mapped\n";
    pass_unchanged();
    return 1;
  }
  bool found = false;
  std::string on_disk = read_file(files_, pascal_name, found);
  // A Pascal file that is not on the disk is no error: the mapping then rests on the extraction
  // alone. One that differs may have its text on other lines, and its positions would map to the
  // wrong places.
  if (found && on_disk != captured.written[pascal_name]) {
    err_ << "litmap: " << pascal_name << " does not belong to " << master
         << " as it stands now (run EMITTOR again); positions are left unchanged\n";
    pass_unchanged();
    return 1;
  }

  StreamLines streams;
  streams.read_streams(files_, file_args);
  if (display_)
    for (auto& n : streams.file_names) n = display_(n);
  OriginPlaces places(recorder, streams, pascal_text);

  if (mode_ == Mode::all) {
    // A line without source lines is still listed, as its number and a colon with no trailing
    // blank, so the numbers run without gaps.
    for (int l = 1; l <= places.pascal_line_count(); ++l) {
      std::string s = places.source_lines(l);
      out_ << l << ":" << (s.empty() ? "" : " ") << s << "\n";
    }
    return 0;
  }
  if (mode_ == Mode::line) {
    int32_t l, c;
    Origin o;
    SourcePlace p;
    if (!parse_request(line_request_, l, c)) {
      err_ << "litmap: --line takes N or N,COL, not \"" << line_request_ << "\"\n";
      return 2;
    }
    if (!places.origin_at(l, c, o) || !places.place(o, p)) {
      err_ << "litmap: " << pascal_name << " has no position " << line_request_ << " ("
           << places.pascal_line_count() << " lines)\n";
      return 1;
    }
    out_ << write_position(p.file, p.line, c == 0 ? p.column : p.column,
                           PositionShape::parenthesised)
         << " " << places.note(o) << "\n";
    return 0;
  }

  std::string line;
  while (std::getline(messages_, line)) {
    out_ << rewrite_message(
        line, pascal_name, [&](const MessagePosition& m) -> std::optional<Rewrite> {
          Origin o;
          SourcePlace p;
          // A position with no place keeps its text, as t.PAS(999) does when the file has two
          // lines; the message still goes out and the exit code stays 0.
          if (!places.origin_at(m.line, m.column, o) || !places.place(o, p)) return std::nullopt;
          return Rewrite{write_position(p.file, p.line, p.column, m.shape), places.note(o)};
        });
    if (!messages_.eof()) out_ << '\n';
    out_.flush();
  }
  return 0;
}

}  // namespace lit::litmap
