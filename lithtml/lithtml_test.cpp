#include "lithtml/lithtml.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lithtml/command_line.h"

namespace lithtml {
namespace {

namespace fs = std::filesystem;

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the program in a folder of its own, with the console captured.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("lithtml_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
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

const char* kGood = "\\input litmac\r\n\r\n\\M1. Text.\r\n\\fi\r\n\r\n\\inx\r\n\\fin\r\n\\con\r\n";

TEST_F(ProgramTest, UsageWithoutArguments) {
  EXPECT_EQ(run({}), kExitClean);
  EXPECT_EQ(out_, kUsage);
  EXPECT_EQ(err_, "");
}

TEST_F(ProgramTest, WrongCommandLine) {
  EXPECT_EQ(run({"-q"}), kExitUsage);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, std::string("lithtml: unknown option -q\n") + kUsage);
}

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
  EXPECT_FALSE(fs::exists(dir_ / "prog.html"));
}

TEST_F(ProgramTest, ProblemsReportedAfterThePageIsWritten) {
  write("bad.QEL", "\\input litmac\n\\M1. a} \\foo\n");
  EXPECT_EQ(run({"bad.QEL"}), kExitProblems);
  EXPECT_TRUE(fs::exists(dir_ / "bad.html"));
  EXPECT_EQ(err_,
            "lithtml: bad.QEL:2: } without a matching { is shown as written\n"
            "lithtml: bad.QEL:2: unknown macro \\foo is shown as written\n"
            "lithtml: bad.QEL:2: the document ends before \\con: it may be cut short\n");
}

TEST_F(ProgramTest, ByteTwentySixEndsTheDocument) {
  write("prog.QEL", std::string(kGood) + "\x1A" + "\\M2. Not read.\r\n");
  EXPECT_EQ(run({"prog.QEL", "-"}), kExitClean);
  EXPECT_EQ(out_.find("Not read"), std::string::npos);
}

TEST_F(ProgramTest, MissingDocument) {
  EXPECT_EQ(run({"none.QEL"}), kExitFiles);
  EXPECT_EQ(err_, "lithtml: cannot read none.QEL\n");
  EXPECT_FALSE(fs::exists(dir_ / "none.html"));
}

TEST_F(ProgramTest, PageThatWouldReplaceItsDocument) {
  write("prog.html", kGood);
  EXPECT_EQ(run({"prog.html"}), kExitFiles);
  EXPECT_EQ(err_, "lithtml: the page would replace its own document prog.html\n");
  EXPECT_EQ(read_file(dir_ / "prog.html"), kGood);
}

TEST_F(ProgramTest, PageThatCannotBeWritten) {
  write("prog.QEL", kGood);
  EXPECT_EQ(run({"prog.QEL", "-o", "no/such/folder/p.html"}), kExitFiles);
  EXPECT_EQ(err_, "lithtml: cannot write no/such/folder/p.html\n");
}

}  // namespace
}  // namespace lithtml
