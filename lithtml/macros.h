#pragma once
// The macros a document defines with \def\name{body}, and the bounds on
// their expansion: how deep macros may call macros, and how much of their
// bodies a document may make the renderer read.

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace lithtml {

class Macros {
 public:
  static constexpr std::size_t kMaxDepth = 64;            // macros inside macros
  static constexpr std::size_t kMaxExpandedBytes = 1 << 26;  // all macro bodies read

  // The body of the macro of that name, or nullptr. A body stays where it
  // is while the document is read: a later definition adds a new one.
  const std::string* find(std::string_view name) const;
  void define(std::string_view name, std::string_view body);

  // Whether a body of that size may be read at that depth; counts it if so.
  bool take(std::size_t depth, std::size_t size);

 private:
  std::map<std::string, const std::string*, std::less<>> names_;
  std::deque<std::string> bodies_;
  std::size_t expanded_ = 0;
};

}  // namespace lithtml
