#include "assembler/inline_assembler.h"

#include <gtest/gtest.h>

namespace lit {
namespace {

TEST(InlineAssemblerSmoke, Builds) {
  CapturedConsole console;
  InlineAssembler assembler(console);
  EXPECT_TRUE(assembler.assemble_inline(false));
}

}  // namespace
}  // namespace lit
