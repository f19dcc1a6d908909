#include "extractor/assembler_bridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "extractor/pascal_writer_test_support.h"

namespace lit::extractor {
namespace {

class AssemblerBridgeTest : public PascalWriterTest {};

TEST_F(AssemblerBridgeTest, ObjectCodeTooLongForTheLineIsCutBetweenValues) {
  // With comments every statement ends its line; the values of a long DB
  // and its note do not fit the line buffer together.
  options.comments_in_inlines = true;
  std::string values, text;
  for (int v = 1; v <= 30; ++v) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "$%02X/", v);
    values += hex;
    if (v > 1) text += ',';
    text += std::to_string(v);
  }
  std::string program =
      "`inline`(" + code(x_asm_begin) + "`DB`" + text + "/`NOP`" + code(x_asm_end) + ");";
  std::string out = write(program);
  EXPECT_EQ(out, lines({"inline(", values, "\t{DB " + text + "}", "$90 \t{NOP}", ");"}));
  EXPECT_EQ(console.text(), "");
}

}  // namespace
}  // namespace lit::extractor
