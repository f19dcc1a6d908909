/*
 * Checks which arguments take_long_options removes, what it records for them and what it leaves in
 * place. Each case starts from a fresh LongOptions and an in-memory file system, because a file
 * with a matching name turns an option back into a plain argument.
 */
#include "common/long_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace lit {
namespace {

std::vector<std::string> texts(const Arguments& a) {
  std::vector<std::string> v;
  for (int n = 1; n <= a.count(); ++n) v.push_back(a.text(n));
  return v;
}

TEST(LongOptions, CapacityIsTakenOutWhereverItStands) {
  struct Case {
    std::vector<std::string> args;
    int factor;
    std::vector<std::string> rest;
  } cases[] = {
      {{"prog"}, 1, {"prog"}},
      {{"--capacity=8", "prog"}, 8, {"prog"}},
      {{"prog", "--capacity=1", "chg"}, 1, {"prog", "chg"}},
      {{"prog", "chg", "/d", "--capacity=64"}, 64, {"prog", "chg", "/d"}},
      {{"prog", "--capacity=2", "--capacity=3"}, 3, {"prog"}},  // the last one counts
      {{"prog", "--capacity=007"}, 7, {"prog"}},
      // Other long forms are no concern of this parser.
      {{"prog", "--help", "--8bi", "--capacit=2"}, 1, {"prog", "--help", "--8bi", "--capacit=2"}},
  };
  MemoryFileSystem files;
  for (const auto& c : cases) {
    LongOptions o;
    Arguments rest = take_long_options(Arguments(c.args), files, o);
    EXPECT_EQ(o.capacity_factor, c.factor) << c.args.back();
    EXPECT_EQ(o.bad_option, "") << c.args.back();
    EXPECT_EQ(texts(rest), c.rest) << c.args.back();
  }
}

TEST(LongOptions, EightBitIsTakenOutWhereverItStands) {
  MemoryFileSystem files;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--8bit", "prog", "chg"}, {"prog", "--8bit", "chg"}, {"prog", "chg", "--8bit"}}) {
    LongOptions o;
    Arguments rest = take_long_options(Arguments(args), files, o);
    EXPECT_TRUE(o.eight_bit);
    EXPECT_EQ(texts(rest), (std::vector<std::string>{"prog", "chg"}));
  }
  LongOptions o;
  take_long_options(Arguments({"prog"}), files, o);
  EXPECT_FALSE(o.eight_bit);
  // From here the argument names a file, so eight_bit must stay false. The same o can serve again
  // because the call before left it false.
  files.files["--8bit.lit"] = "";
  take_long_options(Arguments({"--8bit"}), files, o);
  EXPECT_FALSE(o.eight_bit);
}

TEST(LongOptions, MalformedCapacitiesAreNamed) {
  // The cases fail for different reasons: 65 is out of range, 1000 has four digits, a sign or
  // blank is no digit, and --capacity8 has no equals sign.
  for (const char* bad : {"--capacity", "--capacity=", "--capacity=0", "--capacity=65",
                          "--capacity=1000", "--capacity=x", "--capacity=8x", "--capacity=-1",
                          "--capacity=+2", "--capacity= 8", "--capacity8", "--capacityx=8"}) {
    LongOptions o;
    MemoryFileSystem files;
    // The good --capacity=4 after the bad one is taken out as well, so only prog is left, and it
    // does not clear bad_option.
    Arguments rest = take_long_options(Arguments({"prog", bad, "--capacity=4"}), files, o);
    EXPECT_EQ(o.bad_option, bad);
    EXPECT_EQ(texts(rest), std::vector<std::string>{"prog"}) << bad;
  }
  EXPECT_EQ(bad_option_message("--capacity=0"),
            "Bad option --capacity=0: --capacity=K takes a whole number K from 1 to 64");
}

TEST(LongOptions, AnArgumentThatNamesAFileStaysAFileName) {
  MemoryFileSystem files;
  // One file has the LIT extension and the other CHG; either is enough to keep an argument.
  // Without the second, the bare --capacity would be reported as malformed.
  files.files["--capacity=8.lit"] = "@ x\n";
  files.files["--capacity.CHG"] = "";
  LongOptions o;
  Arguments rest =
      take_long_options(Arguments({"--capacity=8", "--capacity", "--capacity=2"}), files, o);
  EXPECT_EQ(o.capacity_factor, 2);
  EXPECT_EQ(o.bad_option, "");
  EXPECT_EQ(texts(rest), (std::vector<std::string>{"--capacity=8", "--capacity"}));
}

}  // namespace
}  // namespace lit
