#pragma once
// The language server: the protocol's life cycle, the open documents and
// the analyses of their masters, diagnostics published after each change,
// and the requests answered from the analyses.
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "litls/analysis.h"
#include "litls/message_io.h"
#include "litls/rpc.h"
#include "platform/files.h"

namespace lit::litls {

constexpr const char* litls_version = "1.0";

class Server {
 public:
  Server(FileSystem& disk, std::ostream& out) : disk_(disk), writer_(out) {}

  // Reads messages until exit or the end of the input; returns the exit
  // code: 0 after shutdown and exit, 1 otherwise.
  int run(std::istream& in);
  // One message body, and one header block that could not be read. The
  // analyses a change calls for wait for flush (run flushes when no more
  // input is waiting, and before every answer).
  void handle(const std::string& body);
  void bad_header();

  bool exited() const { return exited_; }
  int exit_code() const { return shutdown_ ? 0 : 1; }
  // The analysis that a document's requests are answered from.
  const Analysis* analysis_for(const std::string& path) const;

 private:
  using Handler = json (Server::*)(const json& params);
  void request(const Incoming& in);
  void notification(const Incoming& in);

  json initialize(const json& params);
  json shutdown(const json& params);
  json definition(const json& params);
  json references(const json& params);
  json hover_request(const json& params);
  json symbols(const json& params);
  json completion(const json& params);

  void did_open(const json& params);
  void did_change(const json& params);
  void did_close(const json& params);
  void did_change_configuration(const json& params);
  void read_settings(const json& options);

  // The master whose runs read path.
  std::string master_for(const std::string& path) const;
  // Marks every master that reads path for analysis.
  void document_changed(const std::string& path);
  // Analyses the marked masters again and publishes their diagnostics.
  void flush();
  void analyse(const std::string& master);
  void publish(const Analysis& a);
  void clear(const std::string& master);
  void send(const std::string& body) { writer_.write(body); }

  FileSystem& disk_;
  MessageWriter writer_;
  Settings settings_;
  DocumentTexts documents_;
  std::map<std::string, std::unique_ptr<Analysis>> analyses_;
  std::set<std::string> pending_;  // masters to analyse before the next answer
  std::map<std::string, std::set<std::string>> published_;  // master: files with diagnostics
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

// The host path of the document a request names.
std::string document_path(const json& params);

}  // namespace lit::litls
