#pragma once
// The file layer of an extraction that writes nothing: files are read from
// the layer below, and every file the extractor creates (or removes) stays
// in memory.
#include <map>
#include <memory>
#include <string>

#include "platform/files.h"

namespace lit::litmap {

class CapturedFiles final : public FileSystem {
 public:
  explicit CapturedFiles(FileSystem& below) : below_(below) {}

  std::unique_ptr<InputFile> open_read(const std::string& name) override {
    return below_.open_read(name);
  }
  std::unique_ptr<OutputFile> create(const std::string& name) override;
  void remove(const std::string& name) override { written.erase(name); }

  // The files created, by the names they were created under.
  std::map<std::string, std::string> written;

 private:
  FileSystem& below_;
};

}  // namespace lit::litmap
