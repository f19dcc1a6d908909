// Diagnostics of both programs, placed in the real files, refreshed from
// the editor's unsaved text.
#include <gtest/gtest.h>

#include "litls/session_test_support.h"

namespace lit::litls {
namespace {

using testing::Session;

struct Expected {
  std::string path;
  std::string message;
  int line;
  int begin;
  int end;
  int severity;
  std::string source;
};

// Finds the diagnostic with this message in the file's last publication.
json find(Session& s, const std::string& path, const std::string& message) {
  json list = s.diagnostics(path);
  if (list.is_array())
    for (const json& d : list)
      if (d["message"] == message) return d;
  return nullptr;
}

void expect(Session& s, const Expected& e) {
  json d = find(s, e.path, e.message);
  ASSERT_FALSE(d.is_null()) << e.message << " in " << e.path << ": " << s.diagnostics(e.path);
  EXPECT_EQ(d["range"]["start"]["line"], e.line) << e.message;
  EXPECT_EQ(d["range"]["start"]["character"], e.begin) << e.message;
  EXPECT_EQ(d["range"]["end"]["line"], e.line) << e.message;
  EXPECT_EQ(d["range"]["end"]["character"], e.end) << e.message;
  EXPECT_EQ(d["severity"], e.severity) << e.message;
  EXPECT_EQ(d["source"], e.source) << e.message;
}

// The include file's lines continue the master's count (the include line
// itself is not counted), and the change file counts its own lines.
TEST(Diagnostics, AtTheRealFileLineAndColumnOfEachStream) {
  Session s;
  s.disk.files["/w/inc"] = "x\ny )\nz\n";
  s.disk.files["/w/prog.CHG"] = "@x\nb )\n@y\nc ) d\n@z\n";
  s.start();
  s.open("/w/prog.lit", "@ Intro.\n@p program a;\n@i inc\nb )\n");
  // (l.4) is the include file's second line, split after ")" at its end;
  // (change file #1 l.4) is "c ) d", split after ")".
  expect(s, {"/w/inc", "! Extra )", 1, 2, 3, 1, "emittor"});
  expect(s, {"/w/prog.CHG", "! Extra )", 3, 3, 4, 1, "emittor"});
  EXPECT_EQ(s.diagnostics("/w/prog.lit"), json::array());
}

TEST(Diagnostics, BothProgramsReportingAFaultGiveOneDiagnostic) {
  Session s;
  s.start();
  s.open("/w/two.lit", "@ @p a @<Nm @ x\n@ @p @<Alpha@>\n");
  // Split before the "@ " that ended the name.
  expect(s, {"/w/two.lit", "! Section name didn't end", 0, 12, 13, 1, "emittor, printor"});
  // Messages that name a section stand at the name.
  expect(s, {"/w/two.lit", "! Not present: <Nm>", 0, 7, 12, 1, "emittor"});
  expect(s, {"/w/two.lit", "! Not present: <Alpha>", 1, 5, 14, 1, "emittor"});
  expect(s, {"/w/two.lit", "! Never defined: <Alpha>", 1, 5, 14, 2, "printor"});
  // The absent default change file is no fault.
  for (const json& d : s.diagnostics("/w/two.lit"))
    EXPECT_EQ(d["message"].get<std::string>().find("CHG file"), std::string::npos) << d;
}

TEST(Diagnostics, NeverUsedStandsAtTheDefinition) {
  Session s;
  s.start();
  s.open("/w/p.lit", "@ @p a\n@ @<Gamma@>= b\n");
  expect(s, {"/w/p.lit", "! Never used: <Gamma>", 1, 2, 11, 2, "printor"});
}

TEST(Diagnostics, AMissingIncludeFileIsShownAtItsIncludeLine) {
  Session s;
  s.start();
  s.open("/w/p.lit", "@ @p a\n@i nope extra\n");
  expect(s, {"/w/p.lit", "@i nope: Include file not found.", 1, 0, 13, 1, "emittor, printor"});
}

TEST(Diagnostics, AreTakenFromTheUnsavedTextAndClearedWhenMended) {
  Session s;
  s.disk.files["/w/p.lit"] = "@ @p a\n";
  s.start();
  s.open("/w/p.lit", "@ @p a\n");
  EXPECT_EQ(s.diagnostics("/w/p.lit"), json::array());
  s.change("/w/p.lit", "@ @p a\n\n  b ) c\n");
  expect(s, {"/w/p.lit", "! Extra )", 2, 5, 6, 1, "emittor"});
  s.change("/w/p.lit", "@ @p a\n");
  EXPECT_EQ(s.diagnostics("/w/p.lit"), json::array());
}

TEST(Diagnostics, AnOpenIncludeFileIsReadFromTheEditorAndAnalysedWithItsMaster) {
  Session s;
  s.disk.files["/w/inc"] = "ok\n";
  s.start();
  s.open("/w/m.lit", "@ @p a\n@i inc\n");
  EXPECT_EQ(s.diagnostics("/w/inc"), json::array());
  s.open("/w/inc", "ok )\n");
  expect(s, {"/w/inc", "! Extra )", 0, 3, 4, 1, "emittor"});
  // The include file was not taken for a master of its own.
  json h = s.request("textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///w/inc"}}}});
  EXPECT_EQ(h["result"], json::array());
}

TEST(Diagnostics, AMessageWrittenWhileThePascalFileIsWrittenIsPlacedWhereItsTextCameFrom) {
  Session s;
  s.start();
  // The Pascal line is "{1:}a:=" when the constant is refused: the
  // message stands where the next character written comes from, the
  // constant at column 2 of line 2.
  s.open("/w/big.lit", "@ Big.\n@p a:=\n  21474836400;\n");
  expect(s, {"/w/big.lit", "! Constant too big", 2, 2, 3, 1, "emittor"});
  // A message about a missing argument stands where the text after the
  // macro's use comes from: the ";" after "twice" (column 11 of line 2).
  s.change("/w/big.lit", "@ No argument.\n@d twice(#)==#+#\n@p x:=twice;y:=1\n");
  expect(s, {"/w/big.lit", "! No parameter given for twice", 2, 11, 12, 1, "emittor"});
}

TEST(Diagnostics, ColumnsCountUtf16UnitsOfTheEditorsText) {
  Session s;
  s.start();
  // "é" is two bytes, the program's columns count bytes.
  s.open("/w/u.lit", "@ @p {\xc3\xa9} a ) b\n");
  expect(s, {"/w/u.lit", "! Extra )", 0, 12, 13, 1, "emittor"});
}

TEST(Diagnostics, AChangeFileNamedInTheOptionsIsRead) {
  Session s;
  s.disk.files["/w/fix.chg"] = "@x\n@p a\n@y\n@p a )\n@z\n";
  s.start({{"changeFile", "fix.chg"}});
  s.open("/w/p.lit", "@ x\n@p a\n");
  expect(s, {"/w/fix.chg", "! Extra )", 3, 5, 6, 1, "emittor"});
}

TEST(Diagnostics, ClosingTheMasterClearsItsDiagnostics) {
  Session s;
  s.start();
  s.open("/w/p.lit", "@ @p a )\n");
  ASSERT_EQ(s.diagnostics("/w/p.lit").size(), 1u);
  s.notify("textDocument/didClose", {{"textDocument", {{"uri", "file:///w/p.lit"}}}});
  EXPECT_EQ(s.diagnostics("/w/p.lit"), json::array());
}

}  // namespace
}  // namespace lit::litls

namespace lit::litls {
namespace {

TEST(Diagnostics, AChangeFileThatCannotBeReadIsReported) {
  Session s;
  s.start({{"changeFile", "nope.chg"}});
  s.open("/w/p.lit", "@ @p a\n");
  // EMITTOR notes it and goes on without it; PRINTOR goes on silently.
  expect(s, {"/w/p.lit", "CHG file nope.chg not found.", 0, 0, 0, 2, "emittor"});
}

TEST(Diagnostics, SettingsChangedInTheWorkspaceAnalyseAgain) {
  Session s;
  s.disk.files["/w/fix.chg"] = "@x\n@p a\n@y\n@p a )\n@z\n";
  s.start();
  s.open("/w/p.lit", "@ x\n@p a\n");
  EXPECT_TRUE(s.diagnostics("/w/fix.chg").is_null());
  s.notify("workspace/didChangeConfiguration",
           {{"settings", {{"litls", {{"changeFile", "fix.chg"}}}}}});
  expect(s, {"/w/fix.chg", "! Extra )", 3, 5, 6, 1, "emittor"});
}

TEST(Diagnostics, AnIncludeFileOpenedWithoutItsMasterIsNotAnalysed) {
  Session s;
  s.start();
  s.open("/w/part.chi", "@ @p a )\n");
  EXPECT_TRUE(s.diagnostics("/w/part.chi").is_null());
  json r = s.request("textDocument/hover", s.position("/w/part.chi", 0, 5));
  EXPECT_TRUE(r["result"].is_null()) << r;
}

}  // namespace
}  // namespace lit::litls

namespace lit::litls {
namespace {

TEST(Diagnostics, ChangesThatArriveTogetherAreAnalysedOnceAfterTheLast) {
  Session s;
  s.start();
  s.take();
  auto change = [](const std::string& text, int version) {
    return testing::framed(
        dump(json{{"jsonrpc", "2.0"},
                  {"method", "textDocument/didChange"},
                  {"params",
                   {{"textDocument", {{"uri", "file:///w/p.lit"}, {"version", version}}},
                    {"contentChanges", {{{"text", text}}}}}}}));
  };
  std::string open = testing::framed(dump(json{{"jsonrpc", "2.0"},
                                               {"method", "textDocument/didOpen"},
                                               {"params",
                                                {{"textDocument",
                                                  {{"uri", "file:///w/p.lit"},
                                                   {"languageId", "lit"},
                                                   {"version", 1},
                                                   {"text", "@ @p a\n"}}}}}}));
  s.send_bytes(open + change("@ @p a )\n", 2) + change("@ @p a\n  ) b\n", 3));
  int published = 0;
  for (const json& m : s.take())
    if (m.value("method", "") == "textDocument/publishDiagnostics" &&
        m["params"]["uri"] == "file:///w/p.lit")
      ++published;
  EXPECT_EQ(published, 1);
  expect(s, {"/w/p.lit", "! Extra )", 1, 3, 4, 1, "emittor"});
}

}  // namespace
}  // namespace lit::litls

namespace lit::litls {
namespace {

// A file below that fails as it is opened or read.
class FailingFiles final : public FileSystem {
 public:
  std::unique_ptr<InputFile> open_read(const std::string& name) override {
    if (name == "/w/bad") throw IoFailure{5};
    return files.open_read(name);
  }
  std::unique_ptr<OutputFile> create(const std::string& name) override {
    return files.create(name);
  }
  void remove(const std::string& name) override { files.remove(name); }
  MemoryFileSystem files;
};

TEST(Diagnostics, AFileThatFailsAsItIsReadIsADiagnosticAndTheServerGoesOn) {
  FailingFiles disk;
  std::ostringstream out;
  Server server(disk, out);
  std::string text = "@ @p a\n@i bad\n";
  std::string in =
      testing::framed(dump(json{
          {"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}})) +
      testing::framed(dump(json{{"jsonrpc", "2.0"},
                                {"method", "textDocument/didOpen"},
                                {"params",
                                 {{"textDocument",
                                   {{"uri", "file:///w/p.lit"},
                                    {"languageId", "lit"},
                                    {"version", 1},
                                    {"text", text}}}}}})) +
      testing::framed(dump(json{{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}}));
  std::istringstream input(in);
  server.run(input);
  std::string written = out.str();
  // Both programs end with their internal failure, the failure's code as
  // exit code; each is published at the master's first line.
  for (const char* program : {"emittor", "printor"})
    EXPECT_NE(written.find(std::string("\"message\":\"") + program +
                           " stopped with exit code 5 (an internal failure: a file could not be "
                           "read, or no memory)\",\"range\":{\"end\":{\"character\":0,"
                           "\"line\":0},\"start\":{\"character\":0,\"line\":0}},"
                           "\"severity\":1,\"source\":\"" +
                           program + "\""),
              std::string::npos)
        << written;
  EXPECT_NE(written.find("\"id\":2,\"jsonrpc\":\"2.0\",\"result\":null"), std::string::npos)
      << written;
}

}  // namespace
}  // namespace lit::litls
