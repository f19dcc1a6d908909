/*
 * Turns a command line into a page and an exit code. run_checked settles everything that can be
 * refused early, in an order that creates no output file until the document has been found
 * readable and distinct from it. make_page then sends head, body and tail through one PageWriter.
 * Failures during that work arrive as exceptions: run_checked words the I/O ones, and run_lithtml
 * catches what is left of the standard ones.
 */
#include "lithtml/lithtml.h"

#include <memory>
#include <new>
#include <string_view>

#include "lithtml/command_line.h"
#include "lithtml/diagnostics.h"
#include "lithtml/page.h"
#include "lithtml/render.h"
#include "platform/exit_codes.h"

namespace lithtml {
namespace {

constexpr std::size_t kWriteBuffer = 1 << 16;

void error_line(std::FILE* err, const std::string& text) {
  std::string line = "lithtml: ";
  line += text;
  line += '\n';
  std::fputs(line.c_str(), err);
}

// The page's name when the document has no \title: the file name without
// its folder and extension.
std::string base_name(const std::string& input) {
  // "docs/a.b.QEL" gives "a.b": only the last extension goes. A dot in first place is kept, so
  // ".QEL" does not become an empty name.
  std::size_t slash = input.rfind('/');
  std::string base = slash == std::string::npos ? input : input.substr(slash + 1);
  std::size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

// The page on its way out: into a file, which takes its name only when the
// page is whole, or to standard output.
class PageWriter final : public BodySink {
 public:
  // A null file selects out; otherwise the buffer takes over the file and out is not used.
  PageWriter(std::unique_ptr<lit::OutputFile> file, std::FILE* out)
      : buffer_(file ? std::make_unique<lit::WriteBuffer>(std::move(file), kWriteBuffer) : nullptr),
        out_(out) {}
  void write(std::string_view piece) override {
    if (buffer_) {
      buffer_->write(piece.data(), piece.size());
    } else if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), out_) != piece.size()) {
      throw lit::IoFailure{lit::internal_write_failure};
    }
  }
  // Has to be the last call, after the whole page: an exception on the way skips it, and the file
  // is then not committed. For standard output the flush brings out write errors that fwrite,
  // which may only have filled a buffer, did not show.
  void finish() {
    if (buffer_) {
      buffer_->commit();
    } else if (std::fflush(out_) != 0) {
      throw lit::IoFailure{lit::internal_write_failure};
    }
  }

 private:
  std::unique_ptr<lit::WriteBuffer> buffer_;
  std::FILE* out_;
};

void print_messages(const Diagnostics& diagnostics, std::FILE* err) {
  for (const std::string& line : diagnostics.lines()) {
    std::fputs(line.c_str(), err);
    std::fputc('\n', err);
  }
}

std::unique_ptr<lit::InputFile> open_document(lit::FileSystem& files, const std::string& name) {
  std::unique_ptr<lit::InputFile> file = files.open_read(name);
  // The document was readable when run_checked tried it, but may have gone since; throwing gives
  // that case the same message.
  if (!file) throw lit::IoFailure{lit::internal_read_failure};
  return file;
}

// The document is read twice: for its outline, then for the page's body.
void make_page(lit::FileSystem& files, const CommandLine& cl, PageWriter& page,
               Diagnostics& diagnostics) {
  // The opened file lives only to the end of this statement, so the body is read from a fresh one,
  // from the start.
  Outline outline = read_outline(*open_document(files, cl.input));
  page.write(page_head(outline, base_name(cl.input)));
  render_body(*open_document(files, cl.input), outline, diagnostics, page);
  page.write(kPageTail);
  page.finish();
}

int run_checked(const std::vector<std::string>& args, lit::FileSystem& files, std::FILE* out,
                std::FILE* err) {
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
  // Opened only as a test and dropped at once.
  if (!files.open_read(cl.input)) {
    error_line(err, "cannot read " + cl.input);
    return kExitFiles;
  }
  if (!cl.to_stdout && files.same_file(cl.input, cl.output)) {
    error_line(err, "the page would replace its own document " + cl.input);
    return kExitFiles;
  }
  // Stays null for standard output, which is how PageWriter knows where to write.
  std::unique_ptr<lit::OutputFile> file;
  if (!cl.to_stdout) {
    file = files.create(cl.output);
    if (!file) {
      error_line(err, "cannot write " + cl.output);
      return kExitFiles;
    }
  }
  Diagnostics diagnostics(cl.input);
  PageWriter page(std::move(file), out);
  try {
    make_page(files, cl, page, diagnostics);
  } catch (const lit::IoFailure& failure) {
    // After a read failure only the error line is printed; after a write failure the messages
    // collected so far come first.
    if (failure.code == lit::internal_read_failure) {
      error_line(err, "cannot read " + cl.input);
      return kExitFiles;
    }
    print_messages(diagnostics, err);
    error_line(err, "cannot write " + (cl.to_stdout ? std::string("standard output") : cl.output));
    return kExitFiles;
  }
  print_messages(diagnostics, err);
  return diagnostics.count() > 0 ? kExitProblems : kExitClean;
}

}  // namespace

int run_lithtml(const std::vector<std::string>& args, lit::FileSystem& files, std::FILE* out,
                std::FILE* err) {
  try {
    return run_checked(args, files, out, err);
  } catch (const std::bad_alloc&) {
    error_line(err, "not enough memory");
    return kExitFiles;
  } catch (const std::exception& e) {
    error_line(err, std::string("internal error: ") + e.what());
    return kExitFiles;
  }
}

int run_lithtml(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  lit::DiskFileSystem files;
  return run_lithtml(args, files, out, err);
}

}  // namespace lithtml
