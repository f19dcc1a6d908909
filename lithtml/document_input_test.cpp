#include "lithtml/document_input.h"

#include <gtest/gtest.h>

#include <string>

namespace lithtml {
namespace {

// Everything the reading gets, byte by byte, as the renderer takes it.
std::string read_all(DocumentInput& in) {
  std::string text;
  while (in.ready()) text += *in.p++;
  return text;
}

TEST(DocumentInput, ByteTwentySixEndsTheDocument) {
  std::string text(
      "ab\ncd\x1A"
      "ef",
      8);
  TextFile file(text);
  DocumentInput in(file);
  EXPECT_EQ(read_all(in), "ab\ncd");
  EXPECT_EQ(in.bytes_read(), 5u);
}

TEST(DocumentInput, ADocumentOfManyBlocksIsReadWhole) {
  std::string text;
  for (int i = 0; text.size() < 3 * DocumentInput::kBlock; ++i) text += std::to_string(i) + ' ';
  TextFile file(text);
  DocumentInput in(file);
  EXPECT_EQ(read_all(in), text);
  EXPECT_EQ(in.bytes_read(), text.size());
}

TEST(DocumentInput, MacroBodiesAreReadInPlaceAndLeftAtOnce) {
  TextFile file("a;b");
  DocumentInput in(file);
  ASSERT_TRUE(in.ready());
  ++in.p;  // "a"
  std::string outer = "XY", inner = "Z";
  in.enter_body(outer);
  ++in.p;  // "X"
  in.enter_body(inner);
  EXPECT_EQ(in.depth(), 2u);
  EXPECT_EQ(in.at(0), 'Z');
  in.line_read();  // a line end in a body does not count
  EXPECT_EQ(in.line(), 1u);
  in.leave_bodies();
  EXPECT_EQ(in.depth(), 0u);
  EXPECT_EQ(read_all(in), ";b");
}

TEST(DocumentInput, LinesOfEveryLineEnd) {
  struct Case {
    const char* text;
    std::size_t lines_read;  // line ends between the first and the last byte
    std::size_t last_line;
  };
  for (Case c : {Case{"a\nb\r\nc\rd", 3, 4}, Case{"a\r\n", 1, 1}, Case{"a\r\r", 2, 2}}) {
    std::string text = c.text;
    TextFile file(text);
    DocumentInput in(file);
    ASSERT_TRUE(in.ready());
    in.lines_read(in.p, in.end);
    EXPECT_EQ(in.line(), 1 + c.lines_read) << text;
    read_all(in);
    EXPECT_EQ(in.last_line(), c.last_line) << text;
  }
}

}  // namespace
}  // namespace lithtml
