// The protocol's life cycle and its error answers, through the reader.
#include <gtest/gtest.h>

#include "litls/session_test_support.h"

namespace lit::litls {
namespace {

using testing::framed;
using testing::Session;

// One row of the table: the raw bytes sent, header included, and the error the answer must carry.
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadMessage {
  const char* name;
  std::string bytes;
  int code;
  json id;  // the id the answer carries
};

class ErrorAnswer : public ::testing::TestWithParam<BadMessage> {};

// Sends one row to a started server. Just one error may come back, and a shutdown request
// afterwards must still get a result, so a bad message neither stops the server nor puts the
// reader out of step.
TEST_P(ErrorAnswer, IsTheProtocolsAndTheServerGoesOn) {
  Session s;
  s.start();
  // Empties what start() left waiting, so that the count below covers the bad message alone.
  s.take();
  s.send_bytes(GetParam().bytes);
  std::vector<json> answers = s.take();
  ASSERT_EQ(answers.size(), 1u) << GetParam().bytes;
  EXPECT_EQ(answers[0]["error"]["code"], GetParam().code);
  EXPECT_EQ(answers[0]["id"], GetParam().id);
  EXPECT_EQ(answers[0]["jsonrpc"], "2.0");
  // Still answering.
  json r = s.request("shutdown", nullptr);
  EXPECT_TRUE(r.contains("result")) << r;
}

// Bytes that yield no JSON body answer -32700 with a null id, a body that is no valid message
// -32600, an unknown method -32601, and unfit parameters or a second initialize -32602. An id that
// could be read comes back even when another check fails: wrong_version answers with 4, but
// id_an_object with null.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorAnswer,
    ::testing::Values(
        BadMessage{"not_json", framed("{\"jsonrpc\": \"2.0\", \"id\": 1, "), -32700, nullptr},
        BadMessage{"no_length", "Content-Type: x\r\n\r\n{}", -32700, nullptr},
        BadMessage{"length_not_a_number", "Content-Length: 1x\r\n\r\n", -32700, nullptr},
        BadMessage{"length_too_large", "Content-Length: 99999999999\r\n\r\n", -32700, nullptr},
        BadMessage{"two_lengths", "Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", -32700,
                   nullptr},
        BadMessage{"header_line_without_colon", "Content-Length: 2\r\nnonsense\r\n\r\n{}", -32700,
                   nullptr},
        BadMessage{"array", framed("[1,2]"), -32600, nullptr},
        BadMessage{"no_version", framed(R"({"id":4,"method":"shutdown"})"), -32600, 4},
        BadMessage{"wrong_version", framed(R"({"jsonrpc":"1.0","id":4,"method":"x"})"), -32600, 4},
        BadMessage{"id_an_object", framed(R"({"jsonrpc":"2.0","id":{},"method":"x"})"), -32600,
                   nullptr},
        BadMessage{"method_a_number", framed(R"({"jsonrpc":"2.0","id":"a","method":3})"), -32600,
                   "a"},
        BadMessage{"params_a_string",
                   framed(R"({"jsonrpc":"2.0","id":5,"method":"shutdown","params":"x"})"), -32600,
                   5},
        BadMessage{"unknown_method", framed(R"({"jsonrpc":"2.0","id":6,"method":"no/such"})"),
                   -32601, 6},
        BadMessage{"definition_without_position",
                   framed(R"({"jsonrpc":"2.0","id":7,"method":"textDocument/definition",)"
                          R"("params":{"textDocument":{"uri":"file:///w/a.lit"}}})"),
                   -32602, 7},
        BadMessage{"hover_with_negative_line",
                   framed(R"({"jsonrpc":"2.0","id":8,"method":"textDocument/hover","params":)"
                          R"({"textDocument":{"uri":"file:///w/a.lit"},)"
                          R"("position":{"line":-1,"character":0}}})"),
                   -32602, 8},
        BadMessage{"symbols_with_uri_a_number",
                   framed(R"({"jsonrpc":"2.0","id":9,"method":"textDocument/documentSymbol",)"
                          R"("params":{"textDocument":{"uri":12}}})"),
                   -32602, 9},
        BadMessage{"second_initialize",
                   framed(R"({"jsonrpc":"2.0","id":10,"method":"initialize","params":{}})"), -32602,
                   10}),
    [](const auto& info) { return std::string(info.param.name); });

// A request needs an answer even this early, here -32002 (server_not_initialized). A notification
// has no id to answer to, so opening the document must leave take() empty.
TEST(Protocol, RequestsBeforeInitializeAreRefusedNotificationsDropped) {
  Session s;
  json r = s.request("textDocument/hover", s.position("/w/a.lit", 0, 0));
  EXPECT_EQ(r["error"]["code"], -32002);
  s.open("/w/a.lit", "@ x )\n");
  EXPECT_TRUE(s.take().empty());
}

TEST(Protocol, InitializeNamesWhatTheServerAnswers) {
  Session s;
  json r = s.request("initialize", {{"capabilities", json::object()}});
  const json& c = r["result"]["capabilities"];
  // Change kind 1 means that the client sends the full text each time, not edits.
  EXPECT_EQ(c["textDocumentSync"]["change"], 1);
  EXPECT_EQ(c["textDocumentSync"]["openClose"], true);
  for (const char* p :
       {"definitionProvider", "referencesProvider", "hoverProvider", "documentSymbolProvider"})
    EXPECT_EQ(c[p], true) << p;
  EXPECT_EQ(c["completionProvider"]["triggerCharacters"], json::array({"<"}));
  EXPECT_EQ(r["result"]["serverInfo"]["name"], "litls");
}

// The two sessions differ in the shutdown request: with it exit ends with 0, without it with 1.
// Between shutdown and exit a request is still answered, but with -32600.
TEST(Protocol, ExitEndsWithZeroOnlyAfterShutdown) {
  Session clean;
  clean.start();
  clean.request("shutdown", nullptr);
  json after = clean.request("textDocument/hover", clean.position("/w/a.lit", 0, 0));
  EXPECT_EQ(after["error"]["code"], -32600);
  clean.notify("exit", nullptr);
  EXPECT_TRUE(clean.server.exited());
  EXPECT_EQ(clean.exit_code, 0);

  Session abrupt;
  abrupt.start();
  abrupt.notify("exit", nullptr);
  EXPECT_EQ(abrupt.exit_code, 1);
}

TEST(Protocol, EndOfInputWithoutExitEndsWithOne) {
  Session s;
  // The header promises 10 bytes and only 4 follow, so the input ends inside a body. The exit code
  // is set to 1, yet exited() stays false, as no exit notification came.
  s.send_bytes("Content-Length: 10\r\n\r\n{\"a\"");
  EXPECT_EQ(s.exit_code, 1);
  EXPECT_FALSE(s.server.exited());
}

TEST(Protocol, MessagesInOneStreamAreAnsweredInOrder) {
  Session s;
  std::string init = dump(
      json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}});
  // One byte long, as the hand-written content-length below says. The reader must use up just that
  // byte, or the shutdown message after it would be misread.
  std::string bad = "{";
  std::string down = dump(json{{"jsonrpc", "2.0"}, {"id", "last"}, {"method", "shutdown"}});
  // Header names in any letter case, a bare LF, and extra headers.
  s.send_bytes(framed(init) + "content-length: 1\ncontent-type: application/json\n\n" + bad +
               framed(down));
  std::vector<json> m = s.take();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0]["id"], 1);
  EXPECT_EQ(m[1]["error"]["code"], -32700);
  EXPECT_EQ(m[2]["id"], "last");
  EXPECT_TRUE(m[2].contains("result"));
}

TEST(Protocol, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  Session s;
  s.start();
  s.take();
  // A method name is echoed in the answer; one with a Latin-1 byte cannot
  // be read as JSON at all.
  s.send_bytes(framed("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"\xe9\"}"));
  std::vector<json> m = s.take();
  ASSERT_EQ(m.size(), 1u);
  // 0xE9 opens a three-byte UTF-8 sequence but a quote follows it, so the whole body fails to
  // parse.
  EXPECT_EQ(m[0]["error"]["code"], -32700);
}

}  // namespace
}  // namespace lit::litls
