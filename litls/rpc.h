#pragma once
// JSON-RPC 2.0 as the protocol uses it: a body is a request (method and
// id), a notification (method, no id) or a response to the server's own
// request; anything else is answered with the error the protocol names.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace lit::litls {

using json = nlohmann::json;

namespace error_code {
constexpr int parse_error = -32700;
constexpr int invalid_request = -32600;
constexpr int method_not_found = -32601;
constexpr int invalid_params = -32602;
constexpr int internal_error = -32603;
constexpr int server_not_initialized = -32002;
constexpr int request_failed = -32803;
}  // namespace error_code

struct Incoming {
  enum class Kind { request, notification, response, invalid } kind = Kind::invalid;
  json id;  // null for a notification or when the body had none usable
  std::string method;
  json params;    // null when absent
  int error = 0;  // for invalid: the code to answer with
  std::string error_message;
};

// Reads one body; never throws.
Incoming read_incoming(const std::string& body);

std::string result_message(const json& id, const json& result);
std::string error_message(const json& id, int code, const std::string& message);
std::string notification_message(const std::string& method, const json& params);

// Text that is not valid UTF-8 is written with U+FFFD in place of each
// bad byte, so that what a source holds never breaks a message.
std::string dump(const json& j);

}  // namespace lit::litls
