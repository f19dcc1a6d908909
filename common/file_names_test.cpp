/*
 * Pins the edge cases of cutting arguments and replacing extensions, such as empty names, dots in
 * directories and competing option marks.
 */
#include "common/file_names.h"

#include <gtest/gtest.h>

namespace lit {
namespace {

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
  };
  // The name is streamed so that a failure shows which row broke.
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
  // A number past the last argument, or 0, gives an empty string.
  EXPECT_EQ(file_argument(args, 7), "");
  EXPECT_EQ(file_argument(args, 0), "");
}

// The 300 characters hold no option mark, so the limit of 255 comes from Arguments, not from the
// cut.
TEST(FileArgument, ArgumentsAreAtMost255Characters) {
  Arguments args({std::string(300, 'x')});
  EXPECT_EQ(file_argument(args, 1).size(), 255u);
}

}  // namespace
}  // namespace lit
