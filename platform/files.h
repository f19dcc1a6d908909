#pragma once
// The file layer: every file the programs open or create goes through a
// FileSystem, so tests can run on an in-memory file set.
//
// Names use the backslash as directory separator; it is turned into "/" when
// a file is opened or created. An existing file whose name differs only in
// letter case is found when it is the only such name in its directory.
// A compiled program (a file that begins with an executable's header) is
// not a text file: it does not open, as if it were missing, so that a
// program compiled beside its source under the source's stem is passed
// over and the next name is tried.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace lit {

// Raised when a file operation fails where the programs do not test for it.
struct IoFailure {
  int code;
};

class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to n bytes; returns 0 at the end of the file.
  virtual size_t read(uint8_t* buf, size_t n) = 0;
};

// An output file is written under a name of its own and takes its final
// name only when it is committed, so an earlier file of that name stays as
// it was until the new one is whole. One that is destroyed without being
// committed leaves nothing behind.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void write(const char* data, size_t n) = 0;
  virtual void close() = 0;
  // Closes the file (if it is still open) and gives it its final name.
  virtual void commit() = 0;
};

// An open input file behind its read buffer (larger than a slot's 4096
// bytes: fewer system calls, and nothing in the output depends on it).
class ReadBuffer {
 public:
  static constexpr size_t buffer_size = 65536;
  explicit ReadBuffer(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

  // The next byte, or -1 at the end of the file.
  int peek() {
    if (pos_ == len_ && !refill()) return -1;
    return buf_[pos_];
  }
  int get() {
    if (pos_ == len_ && !refill()) return -1;
    return buf_[pos_++];
  }
  // Direct access to the buffered bytes, for scanning a line in one go.
  const uint8_t* data() const { return buf_ + pos_; }
  size_t available() const { return len_ - pos_; }
  void skip(size_t n) { pos_ += n; }
  bool refill();

 private:
  std::unique_ptr<InputFile> file_;
  uint8_t buf_[buffer_size];
  size_t pos_ = 0;
  size_t len_ = 0;
  bool ended_ = false;
};

// An output file behind a write buffer; lines are ended by the caller.
class WriteBuffer {
 public:
  WriteBuffer(std::unique_ptr<OutputFile> file, size_t size);
  ~WriteBuffer();
  void put(char c) {
    if (len_ == size_) drain();
    buf_[len_++] = c;
  }
  void write(const char* data, size_t n) {
    // Bytes that fit are copied at once: what write_in_parts does with them.
    if (n <= size_ - len_) {
      std::memcpy(buf_.get() + len_, data, n);
      len_ += n;
      return;
    }
    write_in_parts(data, n);
  }
  void write(const std::string& s) { write(s.data(), s.size()); }
  void end_line() { write("\r\n", 2); }
  // Writes out the buffer and closes the file; it keeps its temporary name.
  void close();
  // Closes the file and gives it its final name.
  void commit();

 private:
  void write_in_parts(const char* data, size_t n);
  void drain();
  std::unique_ptr<OutputFile> file_;
  // Not written before bytes arrive: the pages of a short file's buffer
  // are never touched.
  std::unique_ptr<char[]> buf_;
  size_t size_;
  size_t len_ = 0;
  bool closed_ = false;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // nullptr when the file cannot be opened.
  virtual std::unique_ptr<InputFile> open_read(const std::string& name) = 0;
  // nullptr when the file cannot be created; see OutputFile for its name.
  virtual std::unique_ptr<OutputFile> create(const std::string& name) = 0;
  virtual void remove(const std::string& name) = 0;
  // Whether creating created would replace the file that open_read(read)
  // opens (a program that must not write over its own input asks). Here:
  // whether the two names are the same.
  virtual bool same_file(const std::string& read, const std::string& created);
};

// The machine's files.
class DiskFileSystem final : public FileSystem {
 public:
  std::unique_ptr<InputFile> open_read(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  void remove(const std::string& name) override;
  bool same_file(const std::string& read, const std::string& created) override;
};

// A file set held in memory, for tests. Names are compared as given; a
// compiled program does not open, as on disk. A created file enters the set
// when it is committed.
class MemoryFileSystem final : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  // Writing past this size fails as a full disk would.
  size_t max_file_size = static_cast<size_t>(-1);
  std::unique_ptr<InputFile> open_read(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  void remove(const std::string& name) override { files.erase(name); }
};

// A file read from a text held in memory (a copy: the text may change while
// a run still reads it).
class StringInput final : public InputFile {
 public:
  explicit StringInput(std::string text) : text_(std::move(text)) {}
  size_t read(uint8_t* buf, size_t n) override;

 private:
  std::string text_;
  size_t pos_ = 0;
};

// A file written straight into a string that stays in memory: it has no
// temporary name, so committing it does nothing.
class StringOutput final : public OutputFile {
 public:
  explicit StringOutput(std::string& text) : text_(text) {}
  void write(const char* data, size_t n) override { text_.append(data, n); }
  void close() override {}
  void commit() override {}

 private:
  std::string& text_;
};

// The name as the host file system spells it: every backslash becomes "/".
std::string host_path(const std::string& name);

// The host path under which the machine's file layer finds an existing file
// of this name: the name itself in host form, or the one name in its
// directory that equals it when letter case is ignored. Empty when there is
// no such file (a directory is not a file).
std::string found_host_path(const std::string& name);

// The first bytes of a compiled program on this platform.
constexpr uint8_t executable_header[] = {0x7F, 'E', 'L', 'F'};
// Whether a file that begins with these bytes is a compiled program.
bool is_compiled_program(const uint8_t* start, size_t length);

}  // namespace lit
