/*
 * Pins down how ParseTaskCommand splits a command into an action number, a program and parameters,
 * and how TaskIntegerValue reads an integer. The parse cases run as one parameterised test, and
 * each case compares all three parts.
 */
#include <gtest/gtest.h>

#include "tasks/TaskCommand.h"

namespace tarvolin {
namespace {

struct TParseCase {
  const char* Command;
  int Action;
  const char* Program;
  const char* Parameters;
};

class ParseTaskCommandCase : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseTaskCommandCase, GivesActionProgramAndParameters) {
  const TParseCase& c = GetParam();
  TTaskCommand parsed = ParseTaskCommand(c.Command);
  EXPECT_EQ(parsed.Action, c.Action) << '"' << c.Command << '"';
  EXPECT_EQ(parsed.Program, c.Program) << '"' << c.Command << '"';
  EXPECT_EQ(parsed.Parameters, c.Parameters) << '"' << c.Command << '"';
}

// The action is the integer before any parenthesis, once outer blanks are trimmed. It is -1 when
// that text is not a plain integer in range, as with abc, 2x, an empty string or 99999999999; a
// leading + is accepted. The text inside the parentheses is split even when the action is invalid,
// as x(1;2) shows, and the program and parameters are trimmed around the semicolon.
INSTANTIATE_TEST_SUITE_P(Commands, ParseTaskCommandCase,
                         testing::Values(TParseCase{"4", 4, "", ""}, TParseCase{"5(0)", 5, "0", ""},
                                         TParseCase{"1(taskmgr.exe;)", 1, "taskmgr.exe", ""},
                                         // Only the first semicolon splits.
                                         TParseCase{"1(rundll32.exe;shell32.dll,Control_RunDLL)", 1,
                                                    "rundll32.exe", "shell32.dll,Control_RunDLL"},
                                         TParseCase{"1(a.exe;b;c)", 1, "a.exe", "b;c"},
                                         TParseCase{"  2  ", 2, "", ""}, TParseCase{"\t2\t", 2, "", ""},
                                         TParseCase{" 2 (anything at all)", 2, "anything at all", ""},
                                         // No closing parenthesis: the program is still there.
                                         TParseCase{"1(notepad.exe", 1, "notepad.exe", ""},
                                         TParseCase{"1(", 1, "", ""}, TParseCase{"1()", 1, "", ""},
                                         TParseCase{"1( prog.exe ; -a -b )", 1, "prog.exe", "-a -b"},
                                         // One parenthesis is cut and the rest is not trimmed again.
                                         TParseCase{"5( 3 )", 5, "3 ", ""}, TParseCase{"5(10)", 5, "10", ""},
                                         TParseCase{"5(-1)", 5, "-1", ""}, TParseCase{"5(x)", 5, "x", ""},
                                         TParseCase{"1(a.exe))", 1, "a.exe)", ""}, TParseCase{"0", 0, "", ""},
                                         TParseCase{"24", 24, "", ""}, TParseCase{"-3", -3, "", ""},
                                         TParseCase{"abc", -1, "", ""}, TParseCase{"", -1, "", ""},
                                         TParseCase{"(", -1, "", ""}, TParseCase{"2x", -1, "", ""},
                                         TParseCase{"+7", 7, "", ""}, TParseCase{"99999999999", -1, "", ""},
                                         TParseCase{"x(1;2)", -1, "1", "2"}));

TEST(TaskIntegerValue, AllowsLeadingButNotTrailingBlanks) {
  EXPECT_EQ(TaskIntegerValue("  12"), 12);
  EXPECT_EQ(TaskIntegerValue("12 "), -1);
  EXPECT_EQ(TaskIntegerValue("-"), -1);
  EXPECT_EQ(TaskIntegerValue("2147483647"), 2147483647);
  // Both ends of the 32-bit range are read, written as -2147483647 - 1 because 2147483648 itself
  // does not fit an int. One past the top gives -1, the same value as a failed parse.
  EXPECT_EQ(TaskIntegerValue("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(TaskIntegerValue("2147483648"), -1);
}

}  // namespace
}  // namespace tarvolin
