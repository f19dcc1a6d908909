#pragma once
// The transport of the protocol: each message is a header block (lines
// "Name: value" ended by CR LF, then an empty line) and a body of exactly
// Content-Length bytes. The reader never trusts the header: a block
// without a usable length is answered as a parse error and the reader
// looks for the next header block.
#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

namespace lit::litls {

enum class ReadOutcome {
  message,     // body holds one message
  bad_header,  // a header block without a usable Content-Length
  end,         // the input ended (between messages or inside one)
};

class MessageReader {
 public:
  // A body larger than this is refused: no editor sends one, and the
  // length must not make the reader hold more than it can.
  static constexpr size_t max_body = 64u << 20;
  static constexpr size_t max_header_line = 4096;

  explicit MessageReader(std::istream& in) : in_(in) {}

  ReadOutcome read(std::string& body);

 private:
  // One header line without its line end; false at the end of the input.
  // A line longer than max_header_line is kept short (it is not a header
  // the reader knows).
  bool read_header_line(std::string& line);

  std::istream& in_;
};

// The value of a Content-Length header line, or -1 when the line is not
// one or its number is not a plain decimal within max_body.
long long content_length(const std::string& line);

class MessageWriter {
 public:
  explicit MessageWriter(std::ostream& out) : out_(out) {}
  void write(const std::string& body);

 private:
  std::ostream& out_;
};

}  // namespace lit::litls
