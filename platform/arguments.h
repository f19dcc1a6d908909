#pragma once
// The command-line arguments, each read as a string of at most 255
// characters.
#include <string>
#include <vector>

namespace lit {

class Arguments {
 public:
  static constexpr size_t max_argument_length = 255;
  Arguments() = default;
  explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {
    for (auto& a : args_)
      if (a.size() > max_argument_length) a.resize(max_argument_length);
  }
  static Arguments from_main(int argc, char** argv) {
    std::vector<std::string> v;
    for (int i = 1; i < argc; ++i) v.emplace_back(argv[i]);
    return Arguments(std::move(v));
  }
  int count() const { return static_cast<int>(args_.size()); }
  // Argument n, counted from 1; empty when there are fewer.
  std::string text(int n) const {
    if (n < 1 || n > count()) return {};
    return args_[n - 1];
  }

 private:
  std::vector<std::string> args_;
};

}  // namespace lit
