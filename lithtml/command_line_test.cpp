/*
 * Checks parse_command_line, and page_name through it, with a table of argument lists. Each row
 * gives the expected value of every field, so a failing parse is also held to what it had filled
 * in before it stopped.
 */
#include "lithtml/command_line.h"

#include <gtest/gtest.h>

namespace lithtml {
namespace {

struct ArgsCase {
  const char* name;
  std::vector<std::string> args;
  CommandLine::Kind kind;
  const char* input;
  // Empty in the error rows, since the default page name is derived only after all arguments have
  // passed.
  const char* output;
  bool to_stdout;
  const char* error;
};

// Lets the test library print a row by its name instead of as raw bytes; it must stay in the
// type's namespace to be found.
std::ostream& operator<<(std::ostream& os, const ArgsCase& c) {
  return os << c.name;
}

class CommandLineTest : public testing::TestWithParam<ArgsCase> {};

TEST_P(CommandLineTest, Parses) {
  const ArgsCase& c = GetParam();
  CommandLine cl = parse_command_line(c.args);
  EXPECT_EQ(cl.kind, c.kind);
  // The std::string on the left makes this compare characters, not pointers.
  EXPECT_EQ(cl.input, c.input);
  EXPECT_EQ(cl.output, c.output);
  EXPECT_EQ(cl.to_stdout, c.to_stdout);
  EXPECT_EQ(cl.error, c.error);
}

using K = CommandLine::Kind;

// OutputTwice shows the order of the checks: prog.QEL fills input, the dash sets to_stdout, and -o
// fails before x is read, so both fields stay set. OnlyAnOutput passes the loop and fails after
// it, for want of an input. The function at the end makes each row's name part of a test name, so
// the names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    testing::Values(
        ArgsCase{"NoArgumentsIsUsage", {}, K::usage, "", "", false, ""},
        ArgsCase{"PageBesideTheDocument", {"prog.QEL"}, K::run, "prog.QEL", "prog.html", false, ""},
        ArgsCase{"BackslashesAreFolders",
                 {"src\\prog.qel"},
                 K::run,
                 "src/prog.qel",
                 "src/prog.html",
                 false,
                 ""},
        ArgsCase{"NoExtension", {"prog"}, K::run, "prog", "prog.html", false, ""},
        ArgsCase{"DotInAFolderOnly", {"a.b/prog"}, K::run, "a.b/prog", "a.b/prog.html", false, ""},
        ArgsCase{"HiddenFileKeepsItsName", {".qel"}, K::run, ".qel", ".qel.html", false, ""},
        ArgsCase{"OutputNamed",
                 {"prog.QEL", "-o", "out\\page.htm"},
                 K::run,
                 "prog.QEL",
                 "out/page.htm",
                 false,
                 ""},
        ArgsCase{"OutputBeforeInput",
                 {"-o", "p.html", "prog.QEL"},
                 K::run,
                 "prog.QEL",
                 "p.html",
                 false,
                 ""},
        ArgsCase{"DashIsStandardOutput", {"prog.QEL", "-"}, K::run, "prog.QEL", "", true, ""},
        ArgsCase{"DashAsOutputName", {"-o", "-", "prog.QEL"}, K::run, "prog.QEL", "", true, ""},
        ArgsCase{"OutputWithoutName",
                 {"prog.QEL", "-o"},
                 K::error,
                 "prog.QEL",
                 "",
                 false,
                 "-o needs a file name"},
        ArgsCase{"OutputTwice",
                 {"prog.QEL", "-", "-o", "x"},
                 K::error,
                 "prog.QEL",
                 "",
                 true,
                 "the page's name is given twice"},
        ArgsCase{"UnknownOption", {"-x", "prog.QEL"}, K::error, "", "", false, "unknown option -x"},
        ArgsCase{"TwoDocuments",
                 {"a.QEL", "b.QEL"},
                 K::error,
                 "a.QEL",
                 "",
                 false,
                 "more than one Qel file: b.QEL"},
        ArgsCase{"OnlyAnOutput", {"-"}, K::error, "", "", true, "no Qel file given"}),
    [](const testing::TestParamInfo<ArgsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lithtml
