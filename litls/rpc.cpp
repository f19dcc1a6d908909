/*
 * Sorts JSON-RPC bodies into kinds and writes the messages that go out. read_incoming checks id,
 * version, method and params in that order and returns at the first that fails, so an error still
 * carries the id when that was usable. The three message builders go through dump, which gives one
 * line of text whatever bytes the strings hold.
 */
#include "litls/rpc.h"

namespace lit::litls {

Incoming read_incoming(const std::string& body) {
  Incoming in;
  // The false keeps parse from throwing; a bad body comes back as a discarded value.
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    in.error = error_code::parse_error;
    in.error_message = "Parse error";
    return in;
  }
  // Assumed until the checks are through: {"id":4,"method":"shutdown"} leaves at the version test
  // with invalid_request and id 4.
  in.error = error_code::invalid_request;
  in.error_message = "Invalid Request";
  if (!j.is_object()) return in;
  auto id = j.find("id");
  if (id != j.end()) {
    // An id is a number or a string; the protocol allows null only in
    // answers that could not read one.
    if (!(id->is_number_integer() || id->is_string())) return in;
    in.id = *id;
  }
  auto version = j.find("jsonrpc");
  if (version == j.end() || *version != "2.0") return in;
  auto method = j.find("method");
  if (method == j.end()) {
    if (id != j.end() && (j.contains("result") || j.contains("error"))) {
      in.kind = Incoming::Kind::response;
      in.error = 0;
    }
    return in;
  }
  if (!method->is_string()) return in;
  in.method = method->get<std::string>();
  auto params = j.find("params");
  // Some clients write "params": null for none.
  if (params != j.end() && !params->is_null()) {
    if (!params->is_object() && !params->is_array()) return in;
    in.params = *params;
  }
  // A null id was turned away above, so an id here is an integer or a string.
  in.kind = id != j.end() ? Incoming::Kind::request : Incoming::Kind::notification;
  in.error = 0;
  in.error_message.clear();
  return in;
}

std::string dump(const json& j) {
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string result_message(const json& id, const json& result) {
  return dump(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

std::string error_message(const json& id, int code, const std::string& message) {
  return dump(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

std::string notification_message(const std::string& method, const json& params) {
  return dump(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

}  // namespace lit::litls
