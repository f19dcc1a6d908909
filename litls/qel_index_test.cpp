// PRINTOR's index read back from Qel documents.
#include "litls/qel_index.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace lit::litls {
namespace {

TEST(QelIndex, TheEntriesOfAnExamplesDocument) {
  // Binary mode keeps the line ends as the file has them.
  std::ifstream in(std::string(LITPAS_EXAMPLES_DIR) + "/greet/greet.QEL", std::ios::binary);
  ASSERT_TRUE(in);
  std::string qel((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto index = read_index(qel);
  // "\:\\{check\_sum}, 9, 11." and "\:\\{greet}, \[1]." and an index
  // entry of its own kind, "\:{check sum}, 6.".
  ASSERT_EQ(index.count("check_sum"), 1u);
  EXPECT_EQ(index.find("check_sum")->second.line(), "check_sum: 9, 11.");
  ASSERT_EQ(index.count("greet"), 1u);
  EXPECT_EQ(index.find("greet")->second.line(), "greet: [1].");
  ASSERT_EQ(index.count("check sum"), 1u);
  EXPECT_EQ(index.find("check sum")->second.sections, std::vector<int>{6});
}

// The first line of long_name ends in "16,"; a blank and then "17, 18\*." are added, which makes
// 18 sections. The line of begin ends in "%", which is dropped, so "\[3]" and ", 4." meet
// directly.
TEST(QelIndex, BrokenEntriesAreJoinedAndMarksRead) {
  std::string qel =
      "\\input litmac\r\n\\inx\r\n"
      "\\:\\\\{long\\_name}, 1, \\[2\\*], 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,\r\n"
      "17, 18\\*.\r\n"
      "\\:\\&{begin}, \\[3]%\r\n"
      ", 4.\r\n"
      "\\:\\|{x}, \\[5].\r\n"
      "\\fin\r\n\\:\\\\{after}, 1.\r\n";
  auto index = read_index(qel);
  ASSERT_EQ(index.size(), 3u);
  const IndexEntry& l = index.find("long_name")->second;
  ASSERT_EQ(l.sections.size(), 18u);
  // Position 1 is the second number, written "\[2\*]": both defining and changed.
  EXPECT_TRUE(l.defining[1]);
  EXPECT_TRUE(l.changed[1]);
  EXPECT_TRUE(l.changed[17]);
  EXPECT_EQ(l.sections[17], 18);
  EXPECT_EQ(index.find("begin")->second.line(), "begin: [3], 4.");
  EXPECT_EQ(index.find("x")->second.line(), "x: [5].");
  EXPECT_EQ(index.count("after"), 0u) << "past \\fin";
}

TEST(QelIndex, ADocumentWithoutAnIndexHasNoEntries) {
  EXPECT_TRUE(read_index("").empty());
  // "garbage" has no opening brace and "\\{open" no closing one, so read_entry rejects both. There
  // is no "\fin" either, and the reading stops at the last line.
  EXPECT_TRUE(read_index("\\inx\r\n\\:garbage\r\n\\:\\\\{open").empty());
}

}  // namespace
}  // namespace lit::litls
