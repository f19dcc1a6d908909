// Every row of the family tables: the statement's exact object code, console
// text and result.
#include <gtest/gtest.h>

#include "assembler/test_support.h"

namespace lit::assembler::asm_test {
namespace {

class Encoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, ObjectCodeAndConsole) {
  const EncodingCase& c = GetParam();
  AsmRun run = assemble(c.statement);
  EXPECT_EQ(run.object_code, c.object_code);
  EXPECT_EQ(run.console, c.console);
  EXPECT_EQ(run.result, c.console.empty());
}

INSTANTIATE_TEST_SUITE_P(Statements8086, Encoding, ::testing::ValuesIn(encoding_cases_8086()));
INSTANTIATE_TEST_SUITE_P(Statements8087, Encoding, ::testing::ValuesIn(encoding_cases_8087()));

}  // namespace
}  // namespace lit::assembler::asm_test
