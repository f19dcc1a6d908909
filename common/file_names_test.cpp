/*
 * Checks how command-line arguments become file names: replacing or adding an extension, cutting
 * an argument where its options begin, and telling whether it names an existing file. The last two
 * meet in FileArguments, which keeps an argument whole when it names a file and cuts it otherwise.
 * The files are entries set in a MemoryFileSystem, so each test states exactly which names exist.
 */
#include "common/file_names.h"

#include <gtest/gtest.h>

namespace lit {
namespace {

// Of several dots in the last component only the last counts, so p.x.y becomes p.x.PAS, and a
// trailing dot is an empty extension that gets replaced.
TEST(ChangeExtension, ReplacesOrAppends) {
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {
      {"prog.lit", "prog.PAS"},
      {"prog", "prog.PAS"},
      {"..\\prog", "..\\prog.PAS"},
      {"prog.", "prog.PAS"},
      {"", ".PAS"},
      {"a.b\\prog", "a.b\\prog.PAS"},
      {"a.b\\p.x.y", "a.b\\p.x.PAS"},
      {"dir/x.lit", "dir/x.PAS"},
      {"..\\a", "..\\a.PAS"},
      // The extension is sought in the last path component only.
      {"../work/prog", "../work/prog.PAS"},
      {"./prog", "./prog.PAS"},
      {"work.d/prog", "work.d/prog.PAS"},
      {"a.b/p.x.y", "a.b/p.x.PAS"},
      {"a.b\\c/d", "a.b\\c/d.PAS"},
      {"dir/", "dir/.PAS"},
  };
  for (const auto& c : cases) EXPECT_EQ(change_extension(c.name, "PAS"), c.want) << c.name;
}

TEST(FileArgument, CutsAtTheOptionMark) {
  Arguments args({"prog/d", "prog-d", "/d", "-m", "a/b-c", "plain"});
  EXPECT_EQ(file_argument(args, 1), "prog");
  EXPECT_EQ(file_argument(args, 2), "prog");
  EXPECT_EQ(file_argument(args, 3), "");
  EXPECT_EQ(file_argument(args, 4), "");
  EXPECT_EQ(file_argument(args, 5), "a/b");  // the first "-" wins over an earlier "/"
  EXPECT_EQ(file_argument(args, 6), "plain");
  // Arguments are numbered from 1 and six are given, so 7 and 0 are out of range; both give an
  // empty name.
  EXPECT_EQ(file_argument(args, 7), "");
  EXPECT_EQ(file_argument(args, 0), "");
}

TEST(FileArgument, ArgumentsAreAtMost255Characters) {
  Arguments args({std::string(300, 'x')});
  EXPECT_EQ(file_argument(args, 1).size(), 255u);
}

TEST(NamesExistingFile, AsItStandsOrWithTheDefaultExtension) {
  MemoryFileSystem files;
  files.files["my-prog.lit"] = "";
  files.files["work/prog.LIT"] = "";
  files.files["fix-1.chg"] = "";
  files.files["a-b.x.lit"] = "";
  files.files["exact-name"] = "";
  // The literal is split because a hex escape takes every hex digit after it: joined, \x7F would
  // run on into the E.
  files.files["prog"] = std::string(
      "\x7F"
      "ELF",
      4);  // a compiled program
  struct Case {
    const char* name;
    const char* extension;
    bool want;
  } cases[] = {
      {"my-prog", "LIT", true},
      {"my-prog.lit", "LIT", true},
      {"my-prog", "CHG", false},
      {"work/prog", "LIT", true},
      {"fix-1", "CHG", true},
      {"fix-1", "LIT", false},
      {"a-b.x", "LIT", true},  // appended to a name that has a "."
      {"exact-name", "CHG", true},
      {"my", "LIT", false},
      {"prog", "LIT", false},           // a compiled program is no text file
      {"my-prog.lit-d", "LIT", false},  // the extension is added, not replaced
      {"", "LIT", false},
      {"prog/d", "LIT", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(names_existing_file(files, c.name, c.extension), c.want) << c.name;
}

// Cutting is the fallback: fix-1 stays whole because fix-1.CHG exists, while prog/d finds no file
// and shrinks to prog.
TEST(FileArguments, WholeWhenTheArgumentNamesAFile) {
  MemoryFileSystem files;
  files.files["my-prog.lit"] = "";
  files.files["prog.lit"] = "";
  files.files["sub/../work/prog.LIT"] = "";
  files.files["fix-1.CHG"] = "";
  files.files["my-prog.chg"] = "";
  FileArguments args(Arguments({"my-prog", "fix-1", "prog/d", "-m", "my-prog", "x-y", "*"}), files);
  struct Case {
    int n;
    const char* name;
    bool whole;
  } cases[] = {
      {1, "my-prog", true}, {2, "fix-1", true}, {3, "prog", false}, {4, "", false},
      {5, "my-prog", true},  // a change file by the name of the master's .chg
      {6, "x", false},      {7, "*", false},    {8, "", false},     {0, "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(args.file_argument(c.n), c.name) << c.n;
    EXPECT_EQ(args.names_file(c.n), c.whole) << c.n;
  }
  // The master is sought with LIT, every later argument with CHG.
  FileArguments first(Arguments({"sub/../work/prog", "prog-x"}), files);
  // If sub/../work/prog.LIT did not exist, this argument would be cut at its first slash, to sub.
  EXPECT_EQ(first.file_argument(1), "sub/../work/prog");
  EXPECT_EQ(first.file_argument(2), "prog");
}

}  // namespace
}  // namespace lit
