#include "litmap/stream_lines.h"

#include <gtest/gtest.h>

namespace lit::litmap {
namespace {

std::string where(const StreamLines& s, int stream, int n) {
  FileLine f = s.place(stream, n);
  if (f.file < 0) return "none";
  return s.file_names[static_cast<size_t>(f.file)] + ":" + std::to_string(f.line);
}

// Every line end the reader knows, and a byte 26 that ends the file.
TEST(StreamLines, LineEndsAndTheEndOfFileByte) {
  MemoryFileSystem fs;
  fs.files["m.lit"] = std::string(
      "a\r\nb\rc\nd\r\n\r\ne\x1a"
      "f\r\n",
      18);
  StreamLines s;
  ASSERT_TRUE(s.add_stream(fs, "m.lit"));
  EXPECT_EQ(where(s, 0, 1), "m.lit:1");
  EXPECT_EQ(where(s, 0, 5), "m.lit:5");
  EXPECT_EQ(where(s, 0, 6), "m.lit:6");  // "e", cut by the byte 26
  EXPECT_EQ(where(s, 0, 7), "none");
  EXPECT_EQ(where(s, 0, 0), "none");
}

// An include line is not counted; the included lines continue the count,
// and the lines after the include line keep their own numbers in the file.
TEST(StreamLines, IncludedLinesContinueTheCount) {
  MemoryFileSystem fs;
  fs.files["m.lit"] = "one\r\n@i inc\r\nthree\r\n@i other.x second word\r\nfive\r\n";
  fs.files["inc.CHI"] = "i1\r\ni2\r\n";
  fs.files["other.x.CHG"] = "o1\r\n";
  StreamLines s;
  ASSERT_TRUE(s.add_stream(fs, "m.lit"));
  EXPECT_EQ(where(s, 0, 1), "m.lit:1");
  EXPECT_EQ(where(s, 0, 2), "inc.CHI:1");
  EXPECT_EQ(where(s, 0, 3), "inc.CHI:2");
  EXPECT_EQ(where(s, 0, 4), "m.lit:3");
  EXPECT_EQ(where(s, 0, 5), "other.x.CHG:1");
  EXPECT_EQ(where(s, 0, 6), "m.lit:5");
}

// "@i a" is the shortest include line: four characters, a name of one.
// It includes whether a line end follows it or it ends the file.
TEST(StreamLines, IncludeLineWithOneCharacterName) {
  MemoryFileSystem fs;
  fs.files["m.lit"] = "one\r\n@i a\r\nthree\r\n@i a";
  fs.files["a"] = "a1\r\n";
  StreamLines s;
  ASSERT_TRUE(s.add_stream(fs, "m.lit"));
  EXPECT_EQ(where(s, 0, 1), "m.lit:1");
  EXPECT_EQ(where(s, 0, 2), "a:1");
  EXPECT_EQ(where(s, 0, 3), "m.lit:3");
  EXPECT_EQ(where(s, 0, 4), "a:1");
  EXPECT_EQ(where(s, 0, 5), "none");
}

// "@i " needs a name after it, and "@I" is no include line.
TEST(StreamLines, LinesThatAreNoIncludeLines) {
  MemoryFileSystem fs;
  fs.files["m.lit"] = "@i \r\n@I inc\r\nx\r\n";
  fs.files["inc"] = "never\r\n";
  StreamLines s;
  ASSERT_TRUE(s.add_stream(fs, "m.lit"));
  EXPECT_EQ(where(s, 0, 1), "m.lit:1");
  EXPECT_EQ(where(s, 0, 2), "m.lit:2");
  EXPECT_EQ(where(s, 0, 3), "m.lit:3");
}

// The master is found as named or with LIT; the change files as named or
// with CHG, the second argument "*" or none standing for the master's name.
TEST(StreamLines, MasterAndChangeFilesAsTheExtractorOpensThem) {
  MemoryFileSystem fs;
  fs.files["p.LIT"] = "m\r\n";
  fs.files["p.CHG"] = "c1\r\nc2\r\n";
  fs.files["q.CHG"] = "d1\r\n";
  StreamLines s;
  s.read_streams(fs, Arguments({"p", "*", "missing", "q", "/d"}));
  EXPECT_EQ(where(s, 0, 1), "p.LIT:1");
  EXPECT_EQ(where(s, 1, 2), "p.CHG:2");
  EXPECT_EQ(where(s, 2, 1), "q.CHG:1");
  EXPECT_EQ(where(s, 3, 1), "none");
}

}  // namespace
}  // namespace lit::litmap
