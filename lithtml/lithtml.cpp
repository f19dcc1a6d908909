/*
 * Turns a command line into an HTML page and an exit code. A page for a file is streamed: one
 * reading gathers what the head needs, and a second renders the body straight into the file.
 * Standard output, and a document on which the two readings disagree, are rendered from memory
 * instead. Problems of the document collect in one Diagnostics and are printed when the page is
 * done; run_lithtml wraps it all and turns exceptions into exit codes.
 */
#include "lithtml/lithtml.h"

#include <cstdio>
#include <new>
#include <string_view>

#include "lithtml/command_line.h"
#include "lithtml/diagnostics.h"
#include "lithtml/file_io.h"
#include "lithtml/input_source.h"
#include "lithtml/interpreter.h"
#include "lithtml/page.h"
#include "lithtml/prescan.h"

namespace lithtml {
namespace {

void error_line(std::FILE* err, const std::string& text) {
  std::string line = "lithtml: ";
  line += text;
  line += '\n';
  std::fputs(line.c_str(), err);
}

// The page's name when the document has no \title: the file name without
// its folder and extension.
std::string base_name(const std::string& input) {
  // Drops the folder and the last extension only: "a/b.c.qel" gives "b.c". A dot in first place is
  // kept, so ".qel" does not become an empty title.
  std::size_t slash = input.rfind('/');
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

// Writes the page to a file while the body is rendered: the head with what
// the prescan found, then each piece of the body as it comes.
class FileSink : public BodySink {
 public:
  // Keeps the file pointer and a reference to the prescan, so both must outlive the sink. It does
  // not close the file.
  FileSink(std::FILE* file, const Prescan& pre, std::string fallback_title)
      : file_(file), pre_(pre), fallback_title_(std::move(fallback_title)) {}
  // The head must be written before the body exists, so a Rendering is filled with just the fields
  // the prescan supplies. Going through write counts these bytes too.
  void begin(const std::string& title_html) override {
    Rendering top;
    top.title_html = title_html;
    top.toc = pre_.toc;
    top.has_changes = pre_.has_changes;
    top.has_index = pre_.has_index;
    top.has_names = pre_.has_names;
    write(page_head(top, fallback_title_));
  }
  void write(std::string_view piece) override {
    // An empty piece is skipped, as its data() may be null. After a short write failed_ stays set,
    // and rendering goes on.
    if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size()) {
      failed_ = true;
    }
    written_ += piece.size();
  }
  bool failed() const { return failed_; }
  std::uintmax_t written() const { return written_; }

 private:
  std::FILE* file_;
  const Prescan& pre_;
  std::string fallback_title_;
  bool failed_ = false;
  std::uintmax_t written_ = 0;
};

// The lines already carry the program's name, so they do not go through error_line.
void print_messages(const Diagnostics& diagnostics, std::FILE* err) {
  for (const std::string& line : diagnostics.lines()) {
    std::fputs(line.c_str(), err);
    std::fputc('\n', err);
  }
}

// The page from the whole document held in memory: for standard output,
// and for a document whose prescan did not find what the rendering found.
bool write_from_memory(const std::string& path, const std::string& output, std::FILE* out,
                       const std::string& title, Diagnostics& diagnostics) {
  // The head is made after the rendering and from it, so here the two cannot disagree.
  std::string text;
  if (!read_document(path, text)) return false;
  Rendering rendering = render_document(text, diagnostics);
  std::string head = page_head(rendering, title);
  return write_page(output, out, {head, rendering.body, kPageTail});
}

// Only disagrees leads to another attempt, from memory; the page has then been written once
// already.
enum class Streamed { done, disagrees, unreadable, unwritable };

// The page written while the document is read block by block.
Streamed stream_page(const std::string& path, const std::string& output, const std::string& title,
                     Diagnostics& diagnostics) {
  Prescan pre;
  {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return Streamed::unreadable;
    FileSource source(in);
    pre = prescan(source);
    // Asked before fclose, while the stream behind the source is still open.
    bool failed = source.error();
    std::fclose(in);
    if (failed) return Streamed::unreadable;
  }
  // Opened again to read from the start, and before begin_page, so a document that cannot be
  // opened leaves the output untouched.
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return Streamed::unreadable;
  std::FILE* page = begin_page(output);
  if (page == nullptr) {
    std::fclose(in);
    return Streamed::unwritable;
  }
  FileSource source(in);
  FileSink sink(page, pre, title);
  RenderOptions options;
  // With the sections known beforehand, links to absent ones are left out in a single rendering.
  options.known_sections = &pre.sections;
  options.sink = &sink;
  Rendering rendering = render_source(source, diagnostics, options);
  sink.write(kPageTail);
  bool read_failed = source.error();
  std::fclose(in);
  // end_page stands first so that it runs even when the sink has failed; the other way round, ||
  // would skip it.
  bool write_failed = !end_page(page, output, sink.written()) || sink.failed();
  if (read_failed) return Streamed::unreadable;
  if (write_failed) return Streamed::unwritable;
  if (!agrees(pre, rendering)) return Streamed::disagrees;
  // Left until the readings agree: otherwise render_document reports the missing sections itself.
  report_missing(missing_sections(rendering), diagnostics);
  return Streamed::done;
}

int run_checked(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  CommandLine cl = parse_command_line(args);
  if (cl.kind == CommandLine::Kind::usage) {
    std::fputs(kUsage, out);
    return kExitClean;
  }
  if (cl.kind == CommandLine::Kind::error) {
    error_line(err, cl.error);
    std::fputs(kUsage, err);
    return kExitUsage;
  }
  std::string path = resolve_document(cl.input);
  if (path.empty()) {
    error_line(err, "cannot read " + cl.input);
    return kExitFiles;
  }
  // Must come before the output is opened, or the document could be overwritten before it is read.
  if (!cl.to_stdout && same_file(path, cl.output)) {
    error_line(err, "the page would replace its own document " + cl.input);
    return kExitFiles;
  }
  std::string title = base_name(cl.input);
  Diagnostics diagnostics(cl.input);
  bool written;
  if (cl.to_stdout) {
    written = write_from_memory(path, "", out, title, diagnostics);
  } else {
    Streamed streamed = stream_page(path, cl.output, title, diagnostics);
    if (streamed == Streamed::disagrees) {
      // Starts afresh, as the messages of the streamed attempt would otherwise appear twice.
      diagnostics = Diagnostics(cl.input);
      streamed = write_from_memory(path, cl.output, out, title, diagnostics) ? Streamed::done
                                                                             : Streamed::unwritable;
    }
    if (streamed == Streamed::unreadable) {
      error_line(err, "cannot read " + cl.input);
      return kExitFiles;
    }
    written = streamed == Streamed::done;
  }
  print_messages(diagnostics, err);
  if (!written) {
    error_line(err, "cannot write " + (cl.to_stdout ? std::string("standard output") : cl.output));
    return kExitFiles;
  }
  // The page exists in both cases; the code only tells whether anything was reported.
  return diagnostics.count() > 0 ? kExitProblems : kExitClean;
}

}  // namespace

int run_lithtml(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  try {
    return run_checked(args, out, err);
  } catch (const std::bad_alloc&) {
    error_line(err, "not enough memory");
    return kExitFiles;
  } catch (const std::exception& e) {
    error_line(err, std::string("internal error: ") + e.what());
    return kExitFiles;
  }
}

}  // namespace lithtml
