/*
 * Plays the editor's side for tests: JSON messages are framed, run through the server
 * synchronously, and the bytes it wrote are parsed back into messages. One server lives as long as
 * the session, so documents and analyses carry over from call to call. take empties the output and
 * also adds what it read to kept, which diagnostics searches later.
 */
#include "litls/session_test_support.h"

#include "litls/uri.h"

namespace lit::litls::testing {

std::string framed(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Each call is a run of its own that ends with the given bytes, so pending changes are flushed
// before it returns. The exit code stays 1 until a shutdown has been handled.
void Session::send_bytes(const std::string& bytes) {
  std::istringstream in(bytes);
  exit_code = server.run(in);
}

std::vector<json> Session::take() {
  std::string s = out.str();
  out.str("");
  std::vector<json> messages;
  std::istringstream in(s);
  MessageReader reader(in);
  std::string body;
  while (reader.read(body) == ReadOutcome::message) messages.push_back(json::parse(body));
  for (const json& m : messages) kept.push_back(m);
  return messages;
}

// Other messages written meanwhile, such as diagnostics, stay in kept. The result is null if no
// message carries this id.
json Session::request(const std::string& method, const json& params) {
  int id = next_id++;
  json m{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
  if (!params.is_null()) m["params"] = params;
  send(m);
  json answer;
  for (const json& r : take())
    if (r.contains("id") && r["id"] == id) answer = r;
  return answer;
}

void Session::notify(const std::string& method, const json& params) {
  send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  take();
}

void Session::start(const json& options) {
  json params{{"processId", nullptr}, {"rootUri", nullptr}, {"capabilities", json::object()}};
  if (!options.is_null()) params["initializationOptions"] = options;
  request("initialize", params);
  notify("initialized", json::object());
}

void Session::open(const std::string& path, const std::string& text) {
  notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", path_to_uri(path)}, {"languageId", "lit"}, {"version", 1}, {"text", text}}}});
}

void Session::change(const std::string& path, const std::string& text) {
  notify("textDocument/didChange", {{"textDocument", {{"uri", path_to_uri(path)}, {"version", 2}}},
                                    {"contentChanges", {{{"text", text}}}}});
}

// Later messages overwrite earlier ones, so an empty array means withdrawn or no diagnostics, and
// null means never published.
json Session::diagnostics(const std::string& path) {
  json last;
  for (const json& m : kept)
    if (m.value("method", "") == "textDocument/publishDiagnostics" &&
        m["params"]["uri"] == path_to_uri(path))
      last = m["params"]["diagnostics"];
  return last;
}

json Session::position(const std::string& path, int line, int character) const {
  return {{"textDocument", {{"uri", path_to_uri(path)}}},
          {"position", {{"line", line}, {"character", character}}}};
}

}  // namespace lit::litls::testing
