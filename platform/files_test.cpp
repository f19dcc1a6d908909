/*
 * Exercises the file layer on a real directory and on an in-memory file set. The disk tests build
 * their input with plain streams, then look at it through DiskFileSystem, so the layer's name
 * lookup is checked against files it did not make itself. Most contents are compared through one
 * helper that opens a name, drains it through a ReadBuffer and turns a failed open into a marker
 * string. Output goes through a WriteBuffer with a tiny buffer, so that short texts already
 * overflow it.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace lit {
namespace {

namespace fs = std::filesystem;

class DiskFiles : public ::testing::Test {
 protected:
  // The working directory is process-wide state, so the old one is saved before the change. The
  // process id in the name keeps test programs running at the same time apart.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("litfiles_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sub");
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory before deleting it. The next test in this process uses the same path and
    // relies on finding it empty.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Bypasses the file layer, so the path needs "/" as separator. The temporary stream is closed at
  // the end of the statement, so the file is complete on return.
  static void make(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string read_all(FileSystem& files, const std::string& name) {
    auto f = files.open_read(name);
    // The marker keeps a file that does not open apart from an empty one, which gives "".
    if (!f) return "<none>";
    ReadBuffer buf(std::move(f));
    std::string s;
    for (int c; (c = buf.get()) >= 0;) s.push_back(static_cast<char>(c));
    return s;
  }
  fs::path dir_, old_;
};

TEST_F(DiskFiles, BackslashIsTheDirectorySeparator) {
  make("sub/prog.lit", "x");
  DiskFileSystem files;
  EXPECT_EQ(read_all(files, "sub\\prog.lit"), "x");
}

TEST_F(DiskFiles, OtherLetterCaseIsFoundWhenUnique) {
  make("sub/Prog.lit", "y");
  DiskFileSystem files;
  EXPECT_EQ(read_all(files, "sub\\PROG.LIT"), "y");
  EXPECT_EQ(read_all(files, "sub\\prog.Lit"), "y");
}

TEST_F(DiskFiles, TwoCaseVariantsAreAmbiguous) {
  make("sub/a.chg", "1");
  make("sub/A.CHG", "2");
  DiskFileSystem files;
  // Neither name matches exactly and both match without regard to case, so there is no unique
  // candidate. The exact spelling below still opens its own file.
  EXPECT_EQ(read_all(files, "sub\\a.Chg"), "<none>");
  EXPECT_EQ(read_all(files, "sub\\a.chg"), "1");
}

TEST_F(DiskFiles, DirectoriesAndMissingFilesDoNotOpen) {
  DiskFileSystem files;
  EXPECT_EQ(read_all(files, "sub"), "<none>");
  EXPECT_EQ(read_all(files, "nothing"), "<none>");
  EXPECT_EQ(read_all(files, ""), "<none>");
}

// "emittor prog" after "fpc prog.PAS": the compiled prog is passed over as
// if it were missing, also when it is found by ignoring letter case.
TEST_F(DiskFiles, ACompiledProgramDoesNotOpen) {
  // The length is given because the last of the eight bytes is a zero, which would otherwise end
  // the string. The literal is split because "\x7fE" would be read as one longer hex escape.
  const std::string elf(
      "\x7f"
      "ELF\x02\x01\x01\0",
      8);
  make("prog", elf);
  make("sub/Tool", elf + "more");
  // Differs from the header only in its fourth byte; the next file stops after three. Both must
  // open as ordinary text.
  make("near",
       "\x7f"
       "ELX");
  make("short",
       "\x7f"
       "EL");
  make("empty", "");
  DiskFileSystem files;
  EXPECT_EQ(read_all(files, "prog"), "<none>");
  EXPECT_EQ(read_all(files, "sub\tool"), "<none>");
  EXPECT_EQ(read_all(files, "near"),
            "\x7f"
            "ELX");
  EXPECT_EQ(read_all(files, "short"),
            "\x7f"
            "EL");
  EXPECT_EQ(read_all(files, "empty"), "");
}

TEST_F(DiskFiles, CreateWritesThroughTheBufferAndRemoveDeletes) {
  DiskFileSystem files;
  {
    // The 13 characters exceed the 8-byte buffer, so this write takes the write_in_parts path.
    WriteBuffer out(files.create("sub\\out.PAS"), 8);
    out.write(std::string("0123456789abc"));
    out.end_line();
    out.commit();
  }
  EXPECT_EQ(read_all(files, "sub\\out.PAS"), "0123456789abc\r\n");
  files.remove("sub\\out.PAS");
  EXPECT_FALSE(fs::exists("sub/out.PAS"));
}

// Only a committed file takes its name; until then an earlier file of that
// name stays as it was, and an uncommitted one leaves nothing behind.
TEST_F(DiskFiles, AnOutputFileReplacesTheEarlierOneOnlyWhenCommitted) {
  DiskFileSystem files;
  {
    WriteBuffer out(files.create("old.PAS"), 8);
    out.write(std::string("earlier"));
    out.commit();
  }
  {
    WriteBuffer out(files.create("old.PAS"), 4);
    out.write(std::string("half a new file"));
    // Closed but not committed: the old text must be readable both now and after the destructor
    // has run.
    out.close();
    EXPECT_EQ(read_all(files, "old.PAS"), "earlier");
  }
  EXPECT_EQ(read_all(files, "old.PAS"), "earlier");
  {
    WriteBuffer out(files.create("old.PAS"), 4);
    out.write(std::string("new"));
    out.commit();
  }
  EXPECT_EQ(read_all(files, "old.PAS"), "new");
  // Looks for leftover temporary files; "old.PAS" itself passes because no dot follows it.
  for (const auto& entry : fs::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find("old.PAS."), std::string::npos) << entry.path();
}

TEST_F(DiskFiles, ANameThatCannotBeWrittenOverIsNotCreated) {
  DiskFileSystem files;
  fs::create_directory("adir");
  EXPECT_EQ(files.create("adir"), nullptr);
  EXPECT_EQ(files.create("no\\such\\dir\\x.PAS"), nullptr);
}

// The file that a name opens, found in another letter case too, and the
// file a created name would replace.
TEST_F(DiskFiles, SameFileAsOpenedAndAsCreated) {
  make("doc.html", "x");
  make("other.html", "y");
  DiskFileSystem disk;
  EXPECT_TRUE(disk.same_file("doc.html", "doc.html"));
  EXPECT_TRUE(disk.same_file("DOC.HTML", "doc.html"));
  EXPECT_TRUE(disk.same_file("sub\\..\\doc.html", "doc.html"));
  EXPECT_FALSE(disk.same_file("doc.html", "DOC.HTML"));  // created as given: a new file
  EXPECT_FALSE(disk.same_file("doc.html", "other.html"));
  EXPECT_FALSE(disk.same_file("none.html", "none.html"));
  MemoryFileSystem memory;
  // The memory set is empty here: only the names are compared, with both separators counted as
  // equal and letter case kept.
  EXPECT_TRUE(memory.same_file("a\\b", "a/b"));
  EXPECT_FALSE(memory.same_file("a", "A"));
}

TEST(ReadBufferTest, CrossesBufferBoundaries) {
  MemoryFileSystem files;
  std::string big(10000, 'a');
  big[4095] = 'b';
  big[4096] = 'c';
  files.files["f"] = big;
  ReadBuffer buf(files.open_read("f"));
  std::string s;
  for (int c; (c = buf.get()) >= 0;) s.push_back(static_cast<char>(c));
  EXPECT_EQ(s, big);
  EXPECT_EQ(buf.peek(), -1);
}

TEST(MemoryFiles, ACompiledProgramDoesNotOpen) {
  MemoryFileSystem files;
  files.files["prog"] =
      "\x7f"
      "ELF\x02";
  files.files["near"] =
      "\x7f"
      "EL";
  EXPECT_EQ(files.open_read("prog"), nullptr);
  EXPECT_NE(files.open_read("near"), nullptr);
}

TEST(MemoryFiles, AFullDiskFailsTheWrite) {
  MemoryFileSystem files;
  // "abcd" just reaches the limit of 4. The fifth byte is expected to wait in the buffer, so the
  // failure shows at close, not at write.
  files.max_file_size = 4;
  WriteBuffer out(files.create("f"), 2);
  out.write(std::string("abcd"));
  out.write(std::string("e"));
  EXPECT_THROW(out.close(), IoFailure);
}

}  // namespace
}  // namespace lit
