/*
 * Rebuilds the text a run would read and remembers where each line came from. read_merged first
 * lays out, per stream, the file and line behind each counted line, then runs the change merger
 * and looks up each merged line's origin in that table through MergedSource::place. The table must
 * be finished before merging starts. A stop or read failure during merging keeps the lines
 * gathered so far.
 */
#include "litls/merged_source.h"

#include "common/file_names.h"
#include "common/input_files.h"
#include "common/run_stop.h"
#include "extractor/change_merger.h"
#include "litls/overlay_files.h"
#include "litmap/stream_lines.h"
#include "platform/console.h"

namespace lit::litls {

namespace {
// As many open files as the extractor has.
constexpr int stream_slots = 6;
}  // namespace

// Takes count from 1 and gives an empty Place, file -1, when the stream or count lies outside the
// table, so a merged line of unknown origin is still kept.
MergedSource::Place MergedSource::place(int stream, int count) const {
  if (stream < 0 || static_cast<size_t>(stream) >= streams.size()) return {};
  const auto& s = streams[static_cast<size_t>(stream)];
  if (count < 1 || static_cast<size_t>(count) > s.size()) return {};
  return s[static_cast<size_t>(count - 1)];
}

MergedSource read_merged(OverlayFiles& files, const Arguments& args) {
  MergedSource out;
  // Every line of every stream, placed, with the extractor's own reader.
  litmap::StreamLines streams;
  streams.read_streams(files, args);
  std::vector<int> file_of;
  out.files.clear();
  for (const std::string& name : streams.file_names) {
    out.files.push_back(files.real_path(name));
    file_of.push_back(static_cast<int>(out.files.size()) - 1);
  }
  // Stream 0 is stored even when empty, so index k keeps meaning change file k; the first empty
  // stream after it ends the loop.
  for (int s = 0;; ++s) {
    std::vector<MergedSource::Place> lines;
    for (int n = 1;; ++n) {
      litmap::FileLine fl = streams.place(s, n);
      if (fl.file < 0) break;
      lines.push_back({file_of[static_cast<size_t>(fl.file)], fl.line - 1});
    }
    if (lines.empty() && s > 0) break;
    out.streams.push_back(std::move(lines));
  }

  // The merged lines, with the change merger both programs use.
  FileArguments names(args, files);
  std::string master = names.file_argument(1);
  std::vector<std::string> changes;
  std::string s = names.file_argument(2);
  if (s.empty() || s == "*") s = master;
  for (int n = 2; !s.empty(); s = names.file_argument(++n)) changes.push_back(s);
  CapturedConsole quiet;
  Reporter reporter(quiet);
  InputFiles inputs(files, reporter, stream_slots);
  LineBuffer line;
  extractor::ChangeMerger merger(inputs, reporter, line);
  try {
    merger.open_streams(master, changes);
    merger.line_number = 0;
    for (int k = merger.change_count; k >= 1; --k) {
      merger.change_line_no[static_cast<size_t>(k)] = 0;
      merger.prime_change(k);
    }
    for (;;) {
      merger.next_line();
      if (merger.input_ended) break;
      int stream = 0;
      int count = merger.line_number;
      // Inside a change the top of change_stack names the stream and that stream's own counter
      // applies; otherwise the master's line_number does. With active_changes 1 and
      // change_stack[1] = 2, the place is looked up in stream 2.
      if (merger.active_changes > 0) {
        stream = merger.change_stack[static_cast<size_t>(merger.active_changes)];
        count = merger.change_line_no[static_cast<size_t>(stream)];
      }
      MergedSource::Place p = out.place(stream, count);
      MergedLine m{p.file, p.line, {}};
      m.text.assign(reinterpret_cast<const char*>(line.line_buf.data()),
                    static_cast<size_t>(std::max(0, line.line_end)));
      out.lines.push_back(std::move(m));
    }
  } catch (const RunStop&) {
    // What was read so far is what a run reads before it stops.
  } catch (const IoFailure&) {
  }
  return out;
}

}  // namespace lit::litls
