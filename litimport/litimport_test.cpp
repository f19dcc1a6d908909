/*
 * Runs the whole command in a scratch folder and compares exit codes, messages and the exact list
 * of files left behind; default_name is tested on its own without a folder. Each test in the
 * folder starts from an empty one, puts its files there and names them without a path.
 */
#include "litimport/litimport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace litimport {
namespace {

namespace fs = std::filesystem;

// A scratch folder that is the current one while the test runs.
class InFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // The process number keeps test programs that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("litimport_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The folder is left before it is removed, since some platforms refuse to remove the current
    // one.
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void put(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  static std::string get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int run(std::vector<std::string> args) {
    // Both streams are emptied first, so they hold the messages of the last run only.
    out_.str("");
    err_.str("");
    return run_litimport(args, out_, err_);
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path old_, dir_;
  std::ostringstream out_, err_;
};

TEST_F(InFolder, ARefusalLeavesAnEarlierSourceAsItWas) {
  put("p.pas", "program p;\nbegin\n  s := 'open\nend.\n");
  put("p.lit", "earlier");
  EXPECT_EQ(run({"p.pas"}), exit_refused);
  EXPECT_EQ(get("p.lit"), "earlier");
  EXPECT_EQ(files(), (std::vector<std::string>{"p.lit", "p.pas"}));
  EXPECT_EQ(err_.str(), "p.pas:3: the string does not end on its line\nlitimport: no LIT source written\n");
  EXPECT_EQ(out_.str(), "");
}

TEST_F(InFolder, ASourceReplacesAnEarlierOneAndNoTemporaryFileStays) {
  put("p.pas", "program p;\nbegin\nend.\n");
  put("p.lit", "earlier");
  EXPECT_EQ(run({"p.pas"}), exit_written);
  EXPECT_EQ(get("p.lit").rfind("\\def\\title{p}\r\n", 0), 0u);
  EXPECT_EQ(files(), (std::vector<std::string>{"p.lit", "p.pas"}));
  // The heading and the main block make one section each.
  EXPECT_EQ(out_.str(), "Wrote p.lit: 2 sections.\n");
}

TEST_F(InFolder, ASourceThatCannotBeWrittenIsExitCodeThree) {
  put("p.pas", "program p;\nbegin\nend.\n");
  // The folder does not exist, so opening the temporary file in it already fails.
  EXPECT_EQ(run({"p.pas", "no_such_folder/q"}), exit_file);
  EXPECT_EQ(err_.str(), "litimport: cannot write no_such_folder/q.lit\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"p.pas"}));
}

TEST(DefaultName, TheProgramsFileNameWithoutFolderAndExtension) {
  EXPECT_EQ(default_name("prog.pas"), "prog");
  EXPECT_EQ(default_name("src/prog.pp"), "prog");
  EXPECT_EQ(default_name("a.b/prog"), "prog");
  EXPECT_EQ(default_name(".hidden"), ".hidden");
  EXPECT_EQ(default_name("two.dots.pas"), "two.dots");
}

}  // namespace
}  // namespace litimport
