#pragma once
// The macros a document defines with \def\name{body}, and the bounds on
// their expansion: how deep macros may call macros, how much of their
// bodies a document may make the renderer read, and how much they may add
// to the page. The last bound keeps the page within a small multiple of
// its document: without it, fifteen bytes (\def\y{\y\y}\y) make hundreds
// of megabytes.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace lithtml {

class Macros {
 public:
  static constexpr std::size_t kMaxDepth = 64;  // macros inside macros
  // All the macro bodies read: this many times the bytes of the document
  // read so far, and kBodyAllowance besides, so that the time a document
  // takes stays in proportion to it even where its macros write nothing.
  static constexpr std::uint64_t kBodyFactor = 64;
  static constexpr std::uint64_t kBodyAllowance = 1 << 20;
  // What all expansions together may add to the page: this many times the
  // bytes of the document read so far, and kOutputAllowance besides.
  static constexpr std::uint64_t kOutputFactor = 4;
  static constexpr std::uint64_t kOutputAllowance = 4096;

  // The body of the macro of that name, or nullptr. A body stays where it
  // is while the document is read: a later definition adds a new one.
  const std::string* find(std::string_view name) const;
  void define(std::string_view name, std::string_view body);

  // Whether a body of that size may be read at that depth; counts it if so.
  bool take(std::size_t depth, std::size_t size, std::uint64_t document_bytes);

  // The output of the expansions. An expansion begins with a macro used in
  // the document itself (page_bytes: the page's length then) and ends when
  // the reading is back in the document.
  void begin_output(std::string_view name, std::uint64_t page_bytes);
  void end_output(std::uint64_t page_bytes);
  bool expanding() const { return expanding_; }
  // Whether the expansions have added more than the bound allows.
  bool output_over(std::uint64_t page_bytes, std::uint64_t document_bytes) const;
  // The macro that began the expansion under way.
  const std::string& outer_name() const { return outer_name_; }

 private:
  std::map<std::string, const std::string*, std::less<>> names_;
  std::deque<std::string> bodies_;
  std::uint64_t expanded_ = 0;
  bool expanding_ = false;
  std::string outer_name_;
  std::uint64_t output_before_ = 0;  // what earlier expansions added
  std::uint64_t page_at_begin_ = 0;
};

}  // namespace lithtml
