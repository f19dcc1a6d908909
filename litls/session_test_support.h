#pragma once
// A server driven through its message reader and writer, for the tests:
// messages go in as JSON, and everything the server wrote comes back as
// JSON messages.
#include <sstream>
#include <string>
#include <vector>

#include "litls/server.h"
#include "platform/files.h"

namespace lit::litls::testing {

std::string framed(const std::string& body);

class Session {
 public:
  Session() : server(disk, out) {}

  // Sends raw bytes through the reader, as the editor writes them.
  void send_bytes(const std::string& bytes);
  void send(const json& message) { send_bytes(framed(dump(message))); }
  // The messages written since the last call.
  std::vector<json> take();
  // A request and the answer to it (the other messages are kept).
  json request(const std::string& method, const json& params);
  void notify(const std::string& method, const json& params);
  void start(const json& options = nullptr);
  void open(const std::string& path, const std::string& text);
  void change(const std::string& path, const std::string& text);
  // The diagnostics last published for a file, null when none were.
  json diagnostics(const std::string& path);
  json position(const std::string& path, int line, int character) const;

  MemoryFileSystem disk;
  std::ostringstream out;
  Server server;
  std::vector<json> kept;
  int next_id = 1;
  int exit_code = -1;
};

}  // namespace lit::litls::testing
