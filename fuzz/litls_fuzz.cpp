// The language server on arbitrary bytes as its standard input. Besides the
// sanitizers' checks, everything it writes must be messages the protocol
// can read: each framed by a true Content-Length and each a JSON object
// that answers with a result or an error, or is a notification. When the
// first byte is odd, an initialize request comes first, so that the rest
// reaches the document requests.
#include <cstdlib>
#include <sstream>
#include <string>

#include "litls/message_io.h"
#include "litls/rpc.h"
#include "litls/server.h"
#include "platform/files.h"

namespace {
std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using lit::litls::json;
  if (size > (1 << 16)) return 0;
  std::string input(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1))
    input =
        framed(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})") + input.substr(1);
  lit::MemoryFileSystem disk;
  disk.files["/w/inc"] = "@ @p a )\n";
  std::ostringstream out;
  std::istringstream in(input);
  lit::litls::Server server(disk, out);
  int code = server.run(in);
  if (code != 0 && code != 1) std::abort();

  std::istringstream written(out.str());
  lit::litls::MessageReader reader(written);
  std::string body;
  for (;;) {
    lit::litls::ReadOutcome r = reader.read(body);
    if (r == lit::litls::ReadOutcome::end) break;
    if (r != lit::litls::ReadOutcome::message) std::abort();
    json m = json::parse(body, nullptr, false);
    if (m.is_discarded() || !m.is_object() || m.value("jsonrpc", "") != "2.0") std::abort();
    bool answer = m.contains("id") && (m.contains("result") != m.contains("error"));
    bool note = m.contains("method") && !m.contains("id");
    if (!answer && !note) std::abort();
  }
  // The reader takes every byte that was written.
  if (written.rdbuf()->in_avail() > 0) std::abort();
  return 0;
}
