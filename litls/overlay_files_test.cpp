// The files of an in-memory run: the editor's texts over the files below,
// names taken relative to the master's directory, nothing written below.
#include "litls/overlay_files.h"

#include <gtest/gtest.h>

namespace lit::litls {
namespace {

TEST(OverlayFiles, TheEditorsTextStandsOverTheFileBelow) {
  MemoryFileSystem below;
  below.files["/w/p.lit"] = "on disk";
  below.files["/w/inc"] = "include on disk";
  DocumentTexts docs{{"/w/p.lit", "unsaved"}};
  OverlayFiles files(docs, below, "/w");
  std::string text;
  ASSERT_TRUE(files.read_text("p.lit", text));
  EXPECT_EQ(text, "unsaved");
  ASSERT_TRUE(files.read_text("inc", text));
  EXPECT_EQ(text, "include on disk");
  // A backslash is a directory separator, as the programs write names.
  below.files["/w/lib/x.chi"] = "lib";
  ASSERT_TRUE(files.read_text("lib\\x.chi", text));
  EXPECT_EQ(text, "lib");
  EXPECT_FALSE(files.read_text("missing", text));
  // A name through the parent directory finds the open document.
  DocumentTexts lib{{"/lib/x.chi", "unsaved library"}};
  OverlayFiles from_w(lib, below, "/w");
  ASSERT_TRUE(from_w.read_text("..\\lib\\.\\x.chi", text));
  EXPECT_EQ(text, "unsaved library");
  EXPECT_EQ(from_w.real_path("..\\lib\\x.chi"), "/lib/x.chi");
}

TEST(OverlayFiles, ADocumentIsFoundWhateverTheLetterCaseWhenItIsTheOnlyOne) {
  MemoryFileSystem below;
  DocumentTexts docs{{"/w/Prog.lit", "a"}, {"/w/x.chg", "b"}, {"/w/X.CHG", "c"}};
  OverlayFiles files(docs, below, "/w");
  std::string text;
  ASSERT_TRUE(files.read_text("prog.LIT", text));
  EXPECT_EQ(text, "a");
  EXPECT_EQ(files.real_path("prog.LIT"), "/w/Prog.lit");
  // Two documents that differ only in case: neither is taken for a third
  // spelling, each for its own.
  EXPECT_FALSE(files.read_text("x.Chg", text));
  ASSERT_TRUE(files.read_text("X.CHG", text));
  EXPECT_EQ(text, "c");
}

TEST(OverlayFiles, CreatedFilesStayInMemory) {
  MemoryFileSystem below;
  DocumentTexts docs;
  OverlayFiles files(docs, below, "/");
  auto out = files.create("p.PAS");
  out->write("x", 1);
  out->commit();
  EXPECT_EQ(files.written["/p.PAS"], "x");
  EXPECT_TRUE(below.files.empty());
  EXPECT_EQ(files.resolve("p.lit"), "/p.lit");
  EXPECT_TRUE(files.same_file("p.lit", "/p.lit"));
}

}  // namespace
}  // namespace lit::litls
