#include "litmap/captured_files.h"

namespace lit::litmap {

namespace {
class CapturedOutput final : public OutputFile {
 public:
  explicit CapturedOutput(std::string& text) : text_(text) {}
  void write(const char* data, size_t n) override { text_.append(data, n); }
  void close() override {}
  void commit() override {}

 private:
  std::string& text_;
};
}  // namespace

std::unique_ptr<OutputFile> CapturedFiles::create(const std::string& name) {
  std::string& text = written[name];
  text.clear();
  return std::make_unique<CapturedOutput>(text);
}

}  // namespace lit::litmap
