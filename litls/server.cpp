/*
 * Runs the language server over one input stream: message bodies are sorted into requests and
 * notifications, document changes mark masters in pending_, and flush turns those marks into fresh
 * analyses and published diagnostics. Requests flush first and are then answered from analyses_,
 * so an answer reflects the changes received before it. An analysis is kept under its master, and
 * one master may read several files, so a path is first mapped to the master that reads it.
 * published_ remembers which files were last sent diagnostics, so that stale ones can be
 * withdrawn. After shutdown only exit has an effect.
 */
#include "litls/server.h"

#include <algorithm>

#include "common/file_names.h"
#include "litls/navigation.h"
#include "litls/uri.h"

namespace lit::litls {

namespace {
// Compares the last four characters, lower-cased, so ext must be lower case and four characters
// with its dot: "A.CHG" matches ".chg". A path shorter than four characters matches nothing.
bool has_extension(const std::string& path, const char* ext) {
  std::string e = path.size() >= 4 ? path.substr(path.size() - 4) : "";
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e == ext;
}

// Parameters the protocol requires; a missing one is the caller's fault.
struct BadParams {
  std::string what;
};

// A missing field makes at() throw a json::exception, a bad value throws BadParams; request()
// answers both as invalid params. The upper bound is checked on the wide type first, so the final
// conversion to int cannot overflow.
int position_field(const json& params, const char* field) {
  const json& v = params.at("position").at(field);
  if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 10000000)
    throw BadParams{std::string("position.") + field};
  return v.get<int>();
}
}  // namespace

std::string document_path(const json& params) {
  const json& uri = params.at("textDocument").at("uri");
  if (!uri.is_string()) throw BadParams{"textDocument.uri"};
  return uri_to_path(uri.get<std::string>());
}

int Server::run(std::istream& in) {
  MessageReader reader(in);
  std::string body;
  while (!exited_) {
    ReadOutcome r = reader.read(body);
    if (r == ReadOutcome::end) break;
    if (r == ReadOutcome::bad_header)
      bad_header();
    else
      handle(body);
    // Changes that arrive together are analysed once, after the last.
    if (in.rdbuf()->in_avail() <= 0) flush();
  }
  // Masters can still be pending here, when bytes left in the buffer held back the flush inside
  // the loop.
  flush();
  return exit_code();
}

void Server::bad_header() {
  send(error_message(nullptr, error_code::parse_error, "Parse error: no usable Content-Length"));
}

void Server::handle(const std::string& body) {
  Incoming in = read_incoming(body);
  switch (in.kind) {
    case Incoming::Kind::invalid:
      send(error_message(in.id, in.error, in.error_message));
      return;
    case Incoming::Kind::response:
      return;
    case Incoming::Kind::request:
      request(in);
      return;
    case Incoming::Kind::notification:
      notification(in);
      return;
  }
}

// The state checks come before the method lookup: an unknown method sent before initialize is
// answered with "not initialized", and a second shutdown with "invalid request".
void Server::request(const Incoming& in) {
  static const std::map<std::string, Handler> handlers = {
      {"initialize", &Server::initialize},
      {"shutdown", &Server::shutdown},
      {"textDocument/definition", &Server::definition},
      {"textDocument/references", &Server::references},
      {"textDocument/hover", &Server::hover_request},
      {"textDocument/documentSymbol", &Server::symbols},
      {"textDocument/completion", &Server::completion},
  };
  if (!initialized_ && in.method != "initialize") {
    send(error_message(in.id, error_code::server_not_initialized, "Server not initialized"));
    return;
  }
  if (shutdown_) {
    send(error_message(in.id, error_code::invalid_request, "Shut down: only exit is expected"));
    return;
  }
  // Answers come from the analyses of every change received before.
  flush();
  auto h = handlers.find(in.method);
  if (h == handlers.end()) {
    send(error_message(in.id, error_code::method_not_found, "Method not found: " + in.method));
    return;
  }
  try {
    // The handler finishes before send is called, so one that throws has written no result and the
    // catch below sends the only answer.
    send(result_message(in.id, (this->*(h->second))(in.params)));
  } catch (const BadParams& e) {
    send(error_message(in.id, error_code::invalid_params, "Invalid params: " + e.what));
  } catch (const json::exception& e) {
    send(error_message(in.id, error_code::invalid_params,
                       std::string("Invalid params: ") + e.what()));
  } catch (const std::exception& e) {
    send(error_message(in.id, error_code::internal_error,
                       std::string("Internal error: ") + e.what()));
  }
}

// The exit message is honoured in any state, even before initialize. Other notifications that come
// before initialize or after shutdown are dropped.
void Server::notification(const Incoming& in) {
  if (in.method == "exit") {
    exited_ = true;
    return;
  }
  if (!initialized_ || shutdown_) return;
  try {
    if (in.method == "textDocument/didOpen")
      did_open(in.params);
    else if (in.method == "textDocument/didChange")
      did_change(in.params);
    else if (in.method == "textDocument/didClose")
      did_close(in.params);
    else if (in.method == "workspace/didChangeConfiguration")
      did_change_configuration(in.params);
    // Other notifications ("initialized", "$/..." and the rest) need nothing.
  } catch (const BadParams&) {
    // A notification has no answer; one with bad parameters is dropped.
  } catch (const json::exception&) {
  } catch (const std::exception& e) {
    send(notification_message("window/logMessage",
                              {{"type", 1}, {"message", std::string("litls: ") + e.what()}}));
  }
}

// A repeated initialize is refused as invalid params and leaves the settings as they were. The
// value 1 for "change" asks the editor for full text on each change, which did_change relies on.
json Server::initialize(const json& params) {
  if (initialized_) throw BadParams{"initialize was already received"};
  initialized_ = true;
  if (params.is_object() && params.contains("initializationOptions"))
    read_settings(params["initializationOptions"]);
  json capabilities{
      {"textDocumentSync", {{"openClose", true}, {"change", 1}}},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"hoverProvider", true},
      {"documentSymbolProvider", true},
      {"completionProvider", {{"triggerCharacters", {"<"}}, {"resolveProvider", false}}},
  };
  return json{{"capabilities", capabilities},
              {"serverInfo", {{"name", "litls"}, {"version", litls_version}}}};
}

// Only fields that are present with the right type are taken; the others keep their earlier value,
// so a partial configuration change does not reset the rest.
void Server::read_settings(const json& options) {
  if (!options.is_object()) return;
  if (auto c = options.find("changeFile"); c != options.end() && c->is_string())
    settings_.change_file = c->get<std::string>();
  if (auto e = options.find("eightBit"); e != options.end() && e->is_boolean())
    settings_.eight_bit = e->get<bool>();
}

// request() has already flushed, so earlier changes are published before this flag turns later
// flushes into no-ops. The flag also makes the exit code 0.
json Server::shutdown(const json&) {
  shutdown_ = true;
  return nullptr;
}

// Prefers the master that master_for names, provided its analysis really reads the path, then
// falls back to the first analysis in path order that does. The result is null when none does, and
// the pointer holds only until that master is analysed again or cleared.
const Analysis* Server::analysis_for(const std::string& path) const {
  auto own = analyses_.find(master_for(path));
  if (own != analyses_.end() && own->second->reads(path)) return own->second.get();
  for (const auto& [master, a] : analyses_)
    if (a->reads(path)) return a.get();
  return nullptr;
}

// Another master wins over the file's own analysis, which is why master != path is tested: an
// include file opened by itself may have one. An empty result means that a change file has no host
// document to belong to.
std::string Server::master_for(const std::string& path) const {
  // A file that another master reads (an include file, a change file)
  // belongs to that master.
  for (const auto& [master, a] : analyses_)
    if (master != path && a->reads(path)) return master;
  if (has_extension(path, ".chg") || has_extension(path, ".chi")) {
    std::string lit = found_host_path(change_extension(path, "lit"));
    return lit.empty() ? std::string() : lit;
  }
  return path;
}

// The old analysis is replaced last. If building the new one throws, requests go on being answered
// from the old one.
void Server::analyse(const std::string& master) {
  auto a = std::make_unique<Analysis>(documents_, disk_, master, settings_);
  publish(*a);
  analyses_[master] = std::move(a);
}

// Every file of this analysis, and every file that had diagnostics last time, starts with an empty
// list. If b.chg had an error before and has none now, it is sent an empty list, which makes the
// editor remove the old mark.
void Server::publish(const Analysis& a) {
  std::map<std::string, json> by_file;
  for (const std::string& f : a.files()) by_file[f] = json::array();
  for (const std::string& f : published_[a.master()]) by_file.emplace(f, json::array());
  for (const FileDiagnostic& d : a.diagnostics())
    by_file[d.place.path].push_back(json{{"range", range_json(a, d.place)},
                                         {"severity", d.warning ? 2 : 1},
                                         {"source", d.source},
                                         {"message", d.message}});
  // Only files with a non-empty list are remembered, since those are the ones a later publish or
  // clear has to withdraw.
  std::set<std::string>& sent = published_[a.master()];
  sent.clear();
  for (auto& [file, list] : by_file) {
    if (!list.empty()) sent.insert(file);
    send(notification_message("textDocument/publishDiagnostics",
                              {{"uri", path_to_uri(file)}, {"diagnostics", list}}));
  }
}

// The argument must not refer to a key inside published_ or analyses_, because it is still used
// after the first erase. did_close passes its own string.
void Server::clear(const std::string& master) {
  for (const std::string& f : published_[master])
    send(notification_message("textDocument/publishDiagnostics",
                              {{"uri", path_to_uri(f)}, {"diagnostics", json::array()}}));
  published_.erase(master);
  analyses_.erase(master);
}

// The new text must already be in documents_, since the flush here may analyse it. If main.lit and
// then its change file arrive together, the flush analyses main.lit first; once that analysis is
// seen to read the change file, main.lit is marked again and the change file does not become a
// master itself.
void Server::document_changed(const std::string& path) {
  // Which master reads a file is known from the analyses: a file no
  // analysis knows may belong to one still waiting.
  bool known = pending_.count(path) > 0;
  for (const auto& [master, a] : analyses_) known = known || a->reads(path);
  if (!known) flush();
  for (const auto& [master, a] : analyses_)
    if (a->reads(path)) pending_.insert(master);
  std::string own = master_for(path);
  if (!own.empty()) pending_.insert(own);
}

void Server::flush() {
  // After shutdown nothing more is published.
  if (shutdown_) return;
  std::set<std::string> masters;
  // Taking the whole set at once empties pending_, so a master whose analysis fails is not tried
  // again until another change marks it.
  masters.swap(pending_);
  for (const std::string& m : masters) {
    // A failure of one analysis (a file that fails as it is read, no
    // memory) is told to the editor; the server goes on.
    std::string failure;
    try {
      analyse(m);
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (const IoFailure& e) {
      failure = "input/output error " + std::to_string(e.code);
    }
    if (!failure.empty())
      send(notification_message(
          "window/logMessage",
          {{"type", 1}, {"message", "litls: " + m + " could not be read: " + failure}}));
  }
}

void Server::did_open(const json& params) {
  std::string path = document_path(params);
  const json& text = params.at("textDocument").at("text");
  if (path.empty() || !text.is_string()) return;
  documents_[path] = text.get<std::string>();
  document_changed(path);
}

void Server::did_change(const json& params) {
  std::string path = document_path(params);
  const json& changes = params.at("contentChanges");
  if (path.empty() || !changes.is_array() || changes.empty()) return;
  // Full synchronisation: the last change holds the whole text.
  const json& text = changes.back().at("text");
  if (!text.is_string()) return;
  documents_[path] = text.get<std::string>();
  document_changed(path);
}

// The flush comes before the erase so that waiting changes are analysed while the text is still
// held, and analyses_ then shows who reads the file. Closing a master drops its analysis and
// withdraws its diagnostics.
void Server::did_close(const json& params) {
  std::string path = document_path(params);
  flush();
  documents_.erase(path);
  if (analyses_.count(path)) {
    clear(path);
    return;
  }
  // The file is read from disk again by the masters that read it.
  std::set<std::string> masters;
  // Masters that are not open themselves are left with their present analysis. The names are
  // gathered first because analyse replaces entries of the map walked here.
  for (const auto& [master, a] : analyses_)
    if (a->reads(path) && documents_.count(master)) masters.insert(master);
  for (const std::string& m : masters) analyse(m);
}

// All masters are marked, whether or not a setting changed; the next flush analyses them with the
// current settings.
void Server::did_change_configuration(const json& params) {
  if (params.is_object() && params.contains("settings") && params["settings"].is_object() &&
      params["settings"].contains("litls"))
    read_settings(params["settings"]["litls"]);
  for (const auto& [master, a] : analyses_) pending_.insert(master);
}

json Server::definition(const json& params) {
  std::string path = document_path(params);
  int line = position_field(params, "line"), character = position_field(params, "character");
  const Analysis* a = analysis_for(path);
  return a ? find_definition(*a, path, line, character) : json(nullptr);
}

json Server::references(const json& params) {
  std::string path = document_path(params);
  int line = position_field(params, "line"), character = position_field(params, "character");
  // Declarations are included unless the request says otherwise with a boolean; a missing or
  // mistyped context counts as true.
  bool declaration = true;
  if (params.contains("context") && params["context"].is_object()) {
    const json& c = params["context"];
    if (c.contains("includeDeclaration") && c["includeDeclaration"].is_boolean())
      declaration = c["includeDeclaration"].get<bool>();
  }
  const Analysis* a = analysis_for(path);
  return a ? find_references(*a, path, line, character, declaration) : json(nullptr);
}

json Server::hover_request(const json& params) {
  std::string path = document_path(params);
  int line = position_field(params, "line"), character = position_field(params, "character");
  const Analysis* a = analysis_for(path);
  return a ? hover(*a, path, line, character) : json(nullptr);
}

// Without an analysis the answer is an empty list, as in completion, while the position lookups
// above answer null.
json Server::symbols(const json& params) {
  std::string path = document_path(params);
  const Analysis* a = analysis_for(path);
  return a ? document_symbols(*a, path) : json::array();
}

json Server::completion(const json& params) {
  std::string path = document_path(params);
  int line = position_field(params, "line"), character = position_field(params, "character");
  const Analysis* a = analysis_for(path);
  return a ? complete(*a, path, line, character) : json::array();
}

}  // namespace lit::litls
