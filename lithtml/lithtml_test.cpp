/*
 * Runs the whole program through run_lithtml and checks its exit code, both output streams and the
 * files it leaves. The fixture makes a fresh temporary folder the current one, so the plain file
 * names in the arguments resolve there, and run() keeps the captured streams in out_ and err_
 * until the next run. Small documents pin down single messages, while big_document is long enough
 * to cross the reader's blocks. The last test uses files in memory instead, where a size limit can
 * stand for a full disk.
 */
#include "lithtml/lithtml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "lithtml/command_line.h"

namespace lithtml {
namespace {

namespace fs = std::filesystem;

std::string read_all(std::FILE* f) {
  // The program has just written to this stream, so the position is at its end; C also asks for a
  // repositioning between writing and reading.
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

std::string read_file(const fs::path& p) {
  // Binary, so that line ends are compared as written. A file that cannot be opened gives an empty
  // string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the program in a folder of its own, with the console captured.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    // ctest runs each test as a process of its own, several at once: every
    // test gets a folder of its own.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() /
           ("lithtml_test_" + name + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    // Kept before the change of folder, for TearDown to return to.
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // Leave the folder first: some systems refuse to remove the current one.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is closed, and its text written out, before the next
    // statement runs.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // Each run replaces out_ and err_; a test that compares two runs has to copy the first result.
  int run(const std::vector<std::string>& args) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int code = run_lithtml(args, out, err);
    out_ = read_all(out);
    err_ = read_all(err);
    std::fclose(out);
    std::fclose(err);
    return code;
  }
  fs::path dir_, old_;
  std::string out_, err_;
};

// A small document that draws no messages: one section, the index, the list of names and the
// closing \con, with CR LF line ends.
const char* kGood = "\\input litmac\r\n\r\n\\M1. Text.\r\n\\fi\r\n\r\n\\inx\r\n\\fin\r\n\\con\r\n";

TEST_F(ProgramTest, UsageWithoutArguments) {
  EXPECT_EQ(run({}), kExitClean);
  EXPECT_EQ(out_, kUsage);
  EXPECT_EQ(err_, "");
}

// Here the usage text follows the error on the error stream, whereas a run without arguments puts
// it on standard output.
TEST_F(ProgramTest, WrongCommandLine) {
  EXPECT_EQ(run({"-q"}), kExitUsage);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, std::string("lithtml: unknown option -q\n") + kUsage);
}

// The page's name and title follow the argument's spelling, PROG, not that of the file on disk.
TEST_F(ProgramTest, PageBesideTheDocumentFoundWithoutRegardToCase) {
  write("prog.qel", kGood);
  EXPECT_EQ(run({"PROG.QEL"}), kExitClean);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_, "");
  std::string page = read_file(dir_ / "PROG.html");
  EXPECT_NE(page.find("<title>PROG</title>"), std::string::npos);
  EXPECT_NE(page.find("<section class=\"sec\" id=\"s1\">"), std::string::npos);
}

TEST_F(ProgramTest, StandardOutputAndNamedFileGiveTheSamePage) {
  write("prog.QEL", kGood);
  EXPECT_EQ(run({"prog.QEL", "-o", "other.htm"}), kExitClean);
  std::string named = read_file(dir_ / "other.htm");
  EXPECT_EQ(run({"prog.QEL", "-"}), kExitClean);
  EXPECT_EQ(out_, named);
  // Neither run may also leave a page under the default name.
  EXPECT_FALSE(fs::exists(dir_ / "prog.html"));
}

// Problems do not stop the page: the exit code is 1, the file exists, and the messages come in the
// order of the text, the missing end last.
TEST_F(ProgramTest, ProblemsReportedAfterThePageIsWritten) {
  write("bad.QEL", "\\input litmac\n\\M1. a} \\foo\n");
  EXPECT_EQ(run({"bad.QEL"}), kExitProblems);
  EXPECT_TRUE(fs::exists(dir_ / "bad.html"));
  EXPECT_EQ(err_,
            "lithtml: bad.QEL:2: } without a matching { is shown as written\n"
            "lithtml: bad.QEL:2: unknown macro \\foo is shown as written\n"
            "lithtml: bad.QEL:2: the document ends before \\con: it may be cut short\n");
}

// A document of several blocks: the page in a file and on standard output
// is the same.
std::string big_document() {
  std::string doc = "\\input litmac\r\n\\def\\title{Big}\r\n\r\n";
  for (int n = 1; n <= 3000; ++n) {
    std::string k = std::to_string(n);
    // Sections 1, 501, 1001 and so on up to 2501 are starred, and every seventh is marked as
    // changed; 1001 is both.
    doc += (n % 500 == 1 ? "\\N" : "\\M") + k + (n % 7 == 0 ? "\\*" : "") + ". Part " + k +
           ". Some {\\it words} and \\\\{a\\_b} in a line of its own,\r\nand $\\|x\\K" + k +
           "$ here.\r\n\r\n\\Y\\P$\\4\\X" + k + ":Part " + k +
           "\\X\\S$\\6\r\n\\&{if} $\\|a$ \\1\\&{then}\\5\r\n\\X" + std::to_string(n % 3000 + 1) +
           ":Part\\X;\\2\\par\r\n\\U section~" + k + ".\\fi\r\n\r\n";
  }
  doc +=
      "\\ch 7\\*.\r\n\\inx\r\n\\:\\|{a}, \\[1], 2999.\r\n\\fin\r\n"
      "\\:\\X1:Part 1\\X\r\n\\U section~2.\r\n\\con\r\n";
  return doc;
}

TEST_F(ProgramTest, PageInAFileEqualsThePageOnStandardOutput) {
  std::string doc = big_document();
  // More than 524288 bytes, so more than two blocks. Stops the test if not, since the comparison
  // would then miss the block borders it is for.
  ASSERT_GT(doc.size(), 1u << 19);  // blocks are 256 KB
  write("big.QEL", doc);
  EXPECT_EQ(run({"big.QEL"}), kExitClean) << err_;
  std::string in_file = read_file(dir_ / "big.html");
  EXPECT_EQ(run({"big.QEL", "-"}), kExitClean) << err_;
  EXPECT_EQ(out_, in_file);
  // 2501 is starred but not a multiple of 7, so its contents entry has no change mark.
  EXPECT_NE(in_file.find("<li><a href=\"#s2501\">2501. Part 2501</a></li>"), std::string::npos);
  EXPECT_NE(in_file.find("<title>Big</title>"), std::string::npos);
  // Written again over a longer page, the file is replaced by the new page.
  write("big.html", in_file + std::string(1000, 'x'));
  // If the old file were only written over from its start, the 1000 extra characters would remain
  // at the end.
  EXPECT_EQ(run({"big.QEL"}), kExitClean);
  EXPECT_EQ(read_file(dir_ / "big.html"), in_file);
}

TEST_F(ProgramTest, LinesCountedAcrossBlocks) {
  std::string doc = big_document();
  // 2900 is neither starred nor changed, so its start reads exactly "\M2900."; it lies far beyond
  // the first block.
  std::size_t at = doc.find("\\M2900.");
  doc.insert(at, "\\oops ");
  // Lines count from 1, so the number is one more than the line ends before the inserted macro.
  // The whole of err_ is compared, so the macro must be reported once although the document is
  // read twice.
  std::size_t line = 1;
  for (std::size_t i = 0; i < at; ++i) line += doc[i] == '\n';
  write("big.QEL", doc);
  EXPECT_EQ(run({"big.QEL"}), kExitProblems);
  EXPECT_EQ(err_, "lithtml: big.QEL:" + std::to_string(line) +
                      ": unknown macro \\oops is shown as written\n");
}

// A section that only a macro makes is on the page, in the contents and
// linked; a section that is nowhere is reported once, its numbers no links.
TEST_F(ProgramTest, SectionMadeByAMacroIsFoundByTheFirstReading) {
  std::string doc =
      "\\input litmac\n\\def\\x{\\N5. Made. }\n\\M1. See \\X5:Made\\X and \\X9:None\\X.\n"
      "\\fi\n\\x\n\\fi\n\\con\n";
  write("made.QEL", doc);
  EXPECT_EQ(run({"made.QEL", "-"}), kExitProblems);
  // Copied because the run into a file replaces both.
  std::string from_memory = out_, messages = err_;
  EXPECT_EQ(run({"made.QEL"}), kExitProblems);
  EXPECT_EQ(err_, messages);
  EXPECT_EQ(read_file(dir_ / "made.html"), from_memory);
  EXPECT_NE(from_memory.find("<a href=\"#s5\">5. Made</a>"), std::string::npos);
  // Section 9 is named without a line number, and section 5 not at all, since the macro \x makes
  // it after section 1 has referred to it.
  EXPECT_EQ(messages,
            "lithtml: made.QEL: section 9 is referred to but not on the page: its numbers are not "
            "links\n");
}

// Each \y yields two more, so without a limit the expansion would not end; the page has to stay
// under 16384 bytes.
TEST_F(ProgramTest, MacroThatDoublesItselfMakesASmallPage) {
  write("y.QEL", "\\input litmac\n\\def\\y{\\y\\y}\\y\n\\con\n");
  EXPECT_EQ(run({"y.QEL"}), kExitProblems);
  EXPECT_LT(fs::file_size(dir_ / "y.html"), 16u << 10);
  EXPECT_EQ(err_,
            "lithtml: y.QEL:2: \\y expands too often; it is shown as written\n"
            "lithtml: y.QEL:2: unknown macro \\y is shown as written\n"
            "lithtml: y.QEL:2: \\y would make the page too long; the expansion stops here\n");
}

TEST_F(ProgramTest, ByteTwentySixEndsTheDocument) {
  // The text after the byte would start a section after \con; the clean exit code shows that it
  // draws no message either.
  write("prog.QEL", std::string(kGood) + "\x1A" + "\\M2. Not read.\r\n");
  EXPECT_EQ(run({"prog.QEL", "-"}), kExitClean);
  EXPECT_EQ(out_.find("Not read"), std::string::npos);
}

TEST_F(ProgramTest, MissingDocument) {
  EXPECT_EQ(run({"none.QEL"}), kExitFiles);
  EXPECT_EQ(err_, "lithtml: cannot read none.QEL\n");
  EXPECT_FALSE(fs::exists(dir_ / "none.html"));
}

// With no output named, the page for prog.html would be prog.html itself; the run has to stop
// before the document is touched.
TEST_F(ProgramTest, PageThatWouldReplaceItsDocument) {
  write("prog.html", kGood);
  EXPECT_EQ(run({"prog.html"}), kExitFiles);
  EXPECT_EQ(err_, "lithtml: the page would replace its own document prog.html\n");
  EXPECT_EQ(read_file(dir_ / "prog.html"), kGood);
}

TEST_F(ProgramTest, PageThatCannotBeWritten) {
  write("prog.QEL", kGood);
  // The folders do not exist and are not made for the page, so creating the file already fails.
  EXPECT_EQ(run({"prog.QEL", "-o", "no/such/folder/p.html"}), kExitFiles);
  EXPECT_EQ(err_, "lithtml: cannot write no/such/folder/p.html\n");
}

// On the in-memory file set: a page that cannot be written whole (the disk
// fills up) is reported and leaves an earlier page as it was.
TEST(ProgramOnMemoryFiles, PageThatCannotBeWrittenWholeLeavesTheEarlierOne) {
  lit::MemoryFileSystem files;
  files.files["d.QEL"] = kGood;
  files.files["d.html"] = "earlier page";
  // Less than the page needs, so creating the file succeeds and the failure comes while the page
  // is being written or committed.
  files.max_file_size = 1000;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(run_lithtml({"d.QEL"}, files, out, err), kExitFiles);
  EXPECT_EQ(read_all(err), "lithtml: cannot write d.html\n");
  EXPECT_EQ(files.files["d.html"], "earlier page");
  // The largest size_t lifts the limit, and the same run now replaces the earlier page.
  files.max_file_size = static_cast<size_t>(-1);
  EXPECT_EQ(run_lithtml({"d.QEL"}, files, out, err), kExitClean);
  // rfind from position 0 can match only at the start, so this tests how the page begins.
  EXPECT_EQ(files.files["d.html"].rfind("<!DOCTYPE html>\n", 0), 0u);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace lithtml
