#pragma once
// The files an in-memory run reads and writes: the editor's unsaved texts
// stand over the files below them, names are taken relative to the
// master's directory (as the programs take them relative to where they
// are started), and whatever a run creates stays in memory.
#include <map>
#include <memory>
#include <string>

#include "platform/files.h"

namespace lit::litls {

// The open documents: host path to text.
using DocumentTexts = std::map<std::string, std::string>;

class OverlayFiles final : public FileSystem {
 public:
  OverlayFiles(const DocumentTexts& documents, FileSystem& below, std::string base_dir)
      : documents_(documents), below_(below), base_dir_(std::move(base_dir)) {}

  std::unique_ptr<InputFile> open_read(const std::string& name) override;
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  void remove(const std::string& name) override { written.erase(resolve(name)); }
  bool same_file(const std::string& read, const std::string& created) override {
    return resolve(read) == resolve(created);
  }

  // The host path a program's name stands for.
  std::string resolve(const std::string& name) const;
  // The path of the file that open_read(name) reads: the document it
  // finds, or the file below as it is spelt there.
  std::string real_path(const std::string& name) const;
  // The text that open_read(name) would read; false when there is none.
  bool read_text(const std::string& name, std::string& text);

  // The files created, by their host paths.
  std::map<std::string, std::string> written;

 private:
  // The document that name stands for, or nullptr.
  const std::string* document_path(const std::string& path) const;

  const DocumentTexts& documents_;
  FileSystem& below_;
  std::string base_dir_;
};

}  // namespace lit::litls
