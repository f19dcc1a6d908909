// File URIs and the protocol's UTF-16 columns.
#include "litls/uri.h"

#include <gtest/gtest.h>

namespace lit::litls {
namespace {

TEST(Uri, FileUrisBothWays) {
  EXPECT_EQ(uri_to_path("file:///w/a%20b/p.lit"), "/w/a b/p.lit");
  EXPECT_EQ(uri_to_path("file://localhost/w/p.lit"), "/w/p.lit");
  EXPECT_EQ(uri_to_path("file://elsewhere/w/p.lit"), "");
  EXPECT_EQ(uri_to_path("untitled:1"), "");
  EXPECT_EQ(uri_to_path("file:///w/%"), "/w/%");
  EXPECT_EQ(uri_to_path("file:///w/%zz"), "/w/%zz");
  EXPECT_EQ(path_to_uri("/w/a b/p#1.lit"), "file:///w/a%20b/p%231.lit");
  EXPECT_EQ(uri_to_path(path_to_uri("/w/\xc3\xa9/p.lit")), "/w/\xc3\xa9/p.lit");
}

struct Column {
  const char* line;
  int bytes;
  int units;
};

class Columns : public ::testing::TestWithParam<Column> {};

TEST_P(Columns, BytesAndUtf16Units) {
  const Column& c = GetParam();
  EXPECT_EQ(utf16_column(c.line, c.bytes), c.units);
  EXPECT_EQ(byte_column(c.line, c.units), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Lines, Columns,
                         ::testing::Values(Column{"abc", 2, 2},
                                           Column{"\xc3\xa9x", 2, 1},  // é: two bytes, one unit
                                           Column{"\xe2\x82\xac!", 3, 1},      // €: three bytes
                                           Column{"\xf0\x9f\x98\x80!", 4, 2},  // a surrogate pair
                                           Column{"\xe9x", 1, 1},  // not UTF-8: a unit a byte
                                           Column{"ab", 5, 5}));   // past the end

}  // namespace
}  // namespace lit::litls
