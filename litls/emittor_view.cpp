// EMITTOR run in memory. Only this file includes the extractor's headers:
// the formatter's define the same names differently.
#include <memory>

#include "extractor/emittor.h"
#include "extractor/extractor_names.h"
#include "extractor/token_memory.h"
#include "litls/program_run.h"
#include "litmap/captured_files.h"
#include "litmap/origin_recorder.h"
#include "platform/console.h"
#include "platform/memory.h"

namespace lit::litls {

using namespace lit::extractor;

namespace {
// The values of the numeric macros asked for. Every text has one entry in
// the extractor's table; a section name's kind field holds a tree link, so
// only names the source defines with "=" are looked up.
std::map<std::string, int32_t> numeric_values(const ExtractorNames& names,
                                              const std::vector<std::string>& wanted) {
  std::map<std::string, NameRef> entries;
  for (const std::string& w : wanted) entries.emplace(w, 0);
  for (int p = 1; p < names.name_count; ++p) {
    auto ref = static_cast<NameRef>(p);
    if (names.name_kind[ref] != kind_numeric) continue;
    std::string text(reinterpret_cast<const char*>(names.chars(ref)),
                     static_cast<size_t>(names.length(ref)));
    if (auto it = entries.find(text); it != entries.end()) it->second = ref;
  }
  std::map<std::string, int32_t> values;
  for (const auto& [text, ref] : entries)
    if (ref != 0) values[text] = numeric_value(names.name_meaning[ref]);
  return values;
}

// Keeps the run's view for reading its tables after the run, and hands
// every event to the recorder of origins.
class RunWatcher final : public ExtractionObserver {
 public:
  explicit RunWatcher(const std::vector<std::string>& wanted) : wanted_(wanted) {}
  void attach(const ExtractionView& view) override {
    view_.emplace(view);
    recorder.attach(view);
  }
  void section_started() override { recorder.section_started(); }
  void token_started(int pos) override { recorder.token_started(pos); }
  // The first token read in phase two: the definitions are all read, and
  // the table is still there (the exit routine gives its store back).
  void token_read(uint32_t text, int pos) override {
    if (!values_taken_ && view_) {
      values = numeric_values(view_->names, wanted_);
      values_taken_ = true;
    }
    recorder.token_read(text, pos);
  }
  void level_entered(NameRef p) override { recorder.level_entered(p); }
  void argument_taken(uint32_t text, int from, int to) override {
    recorder.argument_taken(text, from, to);
  }
  void section_ended(int32_t s) override { recorder.section_ended(s); }
  void item_begins() override { recorder.item_begins(); }
  void run_opened() override { recorder.run_opened(); }
  void held_write(bool begins) override { recorder.held_write(begins); }
  void line_flushing() override { recorder.line_flushing(); }
  void line_flushed(int written, int removed) override { recorder.line_flushed(written, removed); }
  void object_char_copied(int index) override { recorder.object_char_copied(index); }
  assembler::AssemblyObserver* assembly_observer() override { return recorder.assembly_observer(); }

  litmap::OriginRecorder recorder;
  std::map<std::string, int32_t> values;

 private:
  const std::vector<std::string>& wanted_;
  std::optional<ExtractionView> view_;
  bool values_taken_ = false;
};

// A message shown at Pascal line count after column characters of it is
// about the item written next: the place of the character written after
// the scan, or when there is none, of the nearest one before it.
bool place_of(const litmap::OriginRecorder& r, const litmap::Origin& o, ConsoleMessage& m) {
  if (o.place < 0 || static_cast<size_t>(o.place) >= r.places.size()) return false;
  const litmap::InputPlace& p = r.places[static_cast<size_t>(o.place)];
  m.where = ConsoleMessage::Where::source_line;
  m.stream = p.stream;
  m.count = p.count;
  m.column = p.column - 1;
  return true;
}

void place_in_source(const litmap::OriginRecorder& r, ConsoleMessage& m) {
  const auto& lines = r.pascal_lines;
  int count = m.count;
  if (count >= 1 && static_cast<size_t>(count) <= lines.size()) {
    const auto& chars = lines[static_cast<size_t>(count - 1)];
    if (m.column >= 0 && static_cast<size_t>(m.column) < chars.size() &&
        place_of(r, chars[static_cast<size_t>(m.column)], m))
      return;
  }
  for (int l = count; l >= 1; --l) {
    if (static_cast<size_t>(l) > lines.size()) continue;
    const auto& chars = lines[static_cast<size_t>(l - 1)];
    size_t i = chars.size();
    if (l == count) i = std::min(chars.size(), static_cast<size_t>(std::max(m.column, 1)));
    for (; i > 0; --i)
      if (place_of(r, chars[i - 1], m)) return;
  }
}
}  // namespace

EmittorRun run_emittor(FileSystem& files, const Arguments& args,
                       const std::vector<std::string>& numeric_names) {
  EmittorRun out;
  litmap::CapturedFiles captured(files);
  CapturedConsole console;
  AmpleMemory memory;
  RunWatcher watcher(numeric_names);
  {
    Emittor emittor(console, captured, memory, args);
    emittor.set_observer(&watcher);
    out.exit_code = emittor.run();
  }
  out.numeric_values = std::move(watcher.values);
  out.console = console.text();
  out.messages = read_console(out.console, Program::emittor);
  for (ConsoleMessage& m : out.messages)
    // A message that names a section is placed at that name by the caller.
    if (m.where == ConsoleMessage::Where::output_line && m.detail.empty())
      place_in_source(watcher.recorder, m);
  return out;
}

}  // namespace lit::litls
