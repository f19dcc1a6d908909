/*
 * Reads and writes files through POSIX calls, or through a map of strings that stands in for the
 * disk. Names pass through host_path on their way to the disk, and an input name that is missing
 * there gets a second try without regard to letter case. Input reaches its reader in blocks
 * through ReadBuffer, while output gathers in WriteBuffer and goes on to an OutputFile. Output
 * takes its final name only at commit, so a writer that is destroyed without one leaves an earlier
 * file as it was. Read and write errors surface as IoFailure, but a file that cannot be opened or
 * created gives a null pointer.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exit_codes.h"

namespace lit {

namespace {

class PosixInput final : public InputFile {
 public:
  explicit PosixInput(int fd) : fd_(fd) {}
  ~PosixInput() override { ::close(fd_); }
  // A return of 0 means the end of the file. A call interrupted by a signal is repeated, so it is
  // not taken for a read failure.
  size_t read(uint8_t* buf, size_t n) override {
    for (;;) {
      ssize_t got = ::read(fd_, buf, n);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw IoFailure{internal_read_failure};
    }
  }

 private:
  int fd_;
};

// Written under a temporary name beside the final one, renamed at the
// commit; the rename replaces an earlier file in one step.
class PosixOutput final : public OutputFile {
 public:
  PosixOutput(int fd, std::string temp_path, std::string final_path)
      : fd_(fd), temp_path_(std::move(temp_path)), final_path_(std::move(final_path)) {}
  ~PosixOutput() override {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temp_path_.c_str());
  }
  void write(const char* data, size_t n) override {
    // The system may take fewer bytes than offered: if 4 of 10 are taken, the next turn offers the
    // remaining 6 from data + 4.
    while (n > 0) {
      ssize_t put = ::write(fd_, data, n);
      if (put < 0) {
        if (errno == EINTR) continue;
        throw IoFailure{internal_write_failure};
      }
      data += put;
      n -= static_cast<size_t>(put);
    }
  }
  void close() override {
    if (fd_ < 0) return;
    int status = ::close(fd_);
    // Cleared before the status is tested, so that the destructor does not close the same
    // descriptor again after a throw.
    fd_ = -1;
    if (status != 0 && errno != EINTR) throw IoFailure{internal_write_failure};
  }
  void commit() override {
    if (committed_) return;
    // Closing comes first, since an error reported only at close must stop the rename. After a
    // throw here or below, committed_ is still false and the destructor removes the temporary
    // file.
    close();
    if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0)
      throw IoFailure{internal_write_failure};
    committed_ = true;
  }

 private:
  int fd_;
  std::string temp_path_;
  std::string final_path_;
  bool committed_ = false;
};

// Collects the text privately and puts it into the file map at commit, so until then a reader
// finds the old entry or none. It keeps a reference to the file system, which must outlive it.
class MemoryOutput final : public OutputFile {
 public:
  MemoryOutput(MemoryFileSystem& fs, std::string name) : fs_(fs), name_(std::move(name)) {}
  void write(const char* data, size_t n) override {
    // Comparing with the room left, rather than adding n to the size, keeps a huge n from wrapping
    // around.
    if (n > fs_.max_file_size - text_.size()) throw IoFailure{internal_write_failure};
    text_.append(data, n);
  }
  void close() override {}
  void commit() override {
    if (committed_) return;
    fs_.files[name_] = text_;
    committed_ = true;
  }

 private:
  MemoryFileSystem& fs_;
  std::string name_;
  std::string text_;
  bool committed_ = false;
};

int open_existing(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  // A directory is not a text file.
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  uint8_t head[sizeof executable_header];
  // pread leaves the file offset at 0, so the reader still gets these first bytes.
  ssize_t got = ::pread(fd, head, sizeof head, 0);
  if (got > 0 && is_compiled_program(head, static_cast<size_t>(got))) {
    ::close(fd);
    // Set after the close, which could itself change errno; open_read looks for this value.
    errno = ENOENT;  // taken for a missing file, so other names are tried
    return -1;
  }
  return fd;
}

// Looks for the one name in the file's directory that equals its name when
// letter case is ignored.
std::string case_insensitive_match(const std::string& path) {
  size_t slash = path.rfind('/');
  // The slash stays with the directory: "src/A.lit" gives "src/" and "A.lit", so the found name
  // can simply be appended. A bare name is searched for in "." but returned without a prefix.
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return {};
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  int matches = 0;
  while (dirent* e = ::readdir(d)) {
    if (strcasecmp(e->d_name, base.c_str()) == 0) {
      ++matches;
      found = e->d_name;
    }
  }
  ::closedir(d);
  // Two names that differ only in case leave no way to choose, so they count as no match.
  if (matches != 1) return {};
  return slash == std::string::npos ? found : dir + found;
}

}  // namespace

size_t StringInput::read(uint8_t* buf, size_t n) {
  size_t k = std::min(n, text_.size() - pos_);
  std::memcpy(buf, text_.data() + pos_, k);
  pos_ += k;
  return k;
}

bool is_compiled_program(const uint8_t* start, size_t length) {
  return length >= sizeof executable_header &&
         std::memcmp(start, executable_header, sizeof executable_header) == 0;
}

std::string host_path(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool ReadBuffer::refill() {
  if (ended_) return false;
  pos_ = 0;
  len_ = file_->read(buf_, buffer_size);
  // The end is remembered, so later calls return false without reading the file again.
  if (len_ == 0) ended_ = true;
  return len_ > 0;
}

WriteBuffer::WriteBuffer(std::unique_ptr<OutputFile> file, size_t size)
    : file_(std::move(file)), buf_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

// An exception must not leave a destructor, so a failure here is lost. A caller that needs to know
// of it has to call close or commit itself; this path never commits.
WriteBuffer::~WriteBuffer() {
  try {
    close();
  } catch (const IoFailure&) {
  }
}

void WriteBuffer::write_in_parts(const char* data, size_t n) {
  while (n > 0) {
    // A full buffer is drained only when more bytes arrive. With size 8 and 6 bytes held, 5 new
    // ones go in as 2, then a drain, then 3.
    if (len_ == size_) drain();
    size_t k = std::min(n, size_ - len_);
    std::memcpy(buf_.get() + len_, data, k);
    len_ += k;
    data += k;
    n -= k;
  }
}

void WriteBuffer::drain() {
  if (file_ && len_ > 0) file_->write(buf_.get(), len_);
  len_ = 0;
}

void WriteBuffer::close() {
  if (!file_ || closed_) return;
  // Set before the drain, so that the destructor does not repeat a write that has thrown.
  closed_ = true;
  drain();
  file_->close();
}

void WriteBuffer::commit() {
  if (!file_) return;
  close();
  file_->commit();
}

std::string found_host_path(const std::string& name) {
  std::string path = host_path(name);
  if (path.empty()) return {};
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? std::string() : path;
  std::string other = case_insensitive_match(path);
  if (other.empty() || ::stat(other.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
  return other;
}

std::unique_ptr<InputFile> DiskFileSystem::open_read(const std::string& name) {
  std::string path = host_path(name);
  if (path.empty()) return nullptr;
  int fd = open_existing(path);
  // Only a missing file leads to the search by case; one that exists but may not be opened is not
  // replaced by a similar name.
  if (fd < 0 && errno == ENOENT) {
    std::string other = case_insensitive_match(path);
    if (!other.empty()) fd = open_existing(other);
  }
  if (fd < 0) return nullptr;
  return std::make_unique<PosixInput>(fd);
}

std::unique_ptr<OutputFile> DiskFileSystem::create(const std::string& name) {
  std::string path = host_path(name);
  if (path.empty() || path.back() == '/') return nullptr;
  // A name that could not be written over fails now, as creating it in
  // place would, not at the rename after the whole run.
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::access(path.c_str(), W_OK) != 0))
    return nullptr;
  std::string temp = path + ".XXXXXX";
  // mkstemp replaces the X's inside temp itself, so temp afterwards holds the real name that
  // PosixOutput renames or removes.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return nullptr;
  // mkstemp makes the file private; the output takes the usual permissions.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return std::make_unique<PosixOutput>(fd, temp, path);
}

bool FileSystem::same_file(const std::string& read, const std::string& created) {
  return host_path(read) == host_path(created);
}

// Compares device and inode, so two spellings or links that lead to one file are recognized. The
// read name is resolved with the same case search as in open_read; the created name is taken
// exactly, as create does, and one that does not exist yet matches nothing.
bool DiskFileSystem::same_file(const std::string& read, const std::string& created) {
  std::string path = host_path(read);
  struct stat a, b;
  if (::stat(path.c_str(), &a) != 0) {
    std::string other = case_insensitive_match(path);
    if (other.empty() || ::stat(other.c_str(), &a) != 0) return false;
  }
  if (::stat(host_path(created).c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void DiskFileSystem::remove(const std::string& name) {
  ::unlink(host_path(name).c_str());
}

// Names must match exactly here, with neither backslash conversion nor a search by case.
std::unique_ptr<InputFile> MemoryFileSystem::open_read(const std::string& name) {
  auto it = files.find(name);
  if (it == files.end()) return nullptr;
  const std::string& text = it->second;
  if (is_compiled_program(reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return nullptr;
  return std::make_unique<StringInput>(it->second);
}

std::unique_ptr<OutputFile> MemoryFileSystem::create(const std::string& name) {
  if (name.empty()) return nullptr;
  return std::make_unique<MemoryOutput>(*this, name);
}

}  // namespace lit
