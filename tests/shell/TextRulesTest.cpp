/*
 * Checks the small text helpers used on search text, selected lines, control panel applet paths
 * and shortcut paths, each against fixed pairs of input and output.
 */
#include <gtest/gtest.h>

#include "shell/TextRules.h"

namespace tarvolin {
namespace {

TEST(UrlEncode, KeepsLettersAndDigitsAndEncodesTheRest) {
  struct {
    std::string text, encoded;
  } cases[] = {
      {"a+b tips", "a%2Bb+tips"},
      {"Tarvolin 2", "Tarvolin+2"},
      {"x/y?z=1&w", "x%2Fy%3Fz%3D1%26w"},
      {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},  // UTF-8 bytes one by one
      {"", ""},
  };
  // Letters and digits stay as they are and a space becomes '+'. Every other byte, including each
  // byte of a UTF-8 character, becomes '%' and two upper-case hex digits, so '+' itself is written
  // %2B.
  for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
}

TEST(JoinSelectionLines, JoinsLinesWithSingleSpaces) {
  EXPECT_EQ(JoinSelectionLines("first line\r\nsecond\tline\n\nthird"), "first line second line third");
  EXPECT_EQ(JoinSelectionLines("  a  b  "), " a b ");
}

TEST(AppletParameters, QuotesTheFileWhenItHoldsASpace) {
  struct {
    std::string path, parameters;
  } cases[] = {
      {"C:\\Program Files\\Foo\\foo.cpl,Foo Settings", "\"C:\\Program Files\\Foo\\foo.cpl\",Foo Settings"},
      {"C:\\Windows\\main.cpl,Mouse Keys", "C:\\Windows\\main.cpl,Mouse Keys"},
      {"C:\\My Files\\bar.cpl", "\"C:\\My Files\\bar.cpl\""},
      {"C:\\Windows\\desk.cpl", "C:\\Windows\\desk.cpl"},
  };
  // Only the file part before the comma is quoted, and only when it holds a space; the applet name
  // after the comma is left as it is.
  for (const auto& c : cases) EXPECT_EQ(AppletParameters(c.path), c.parameters) << c.path;
}

TEST(ShellPaths, FolderAndPromptShortcut) {
  EXPECT_EQ(FolderOf("C:\\Tools\\run.exe"), "C:\\Tools\\");
  EXPECT_EQ(FolderOf("run.exe"), "");
  EXPECT_TRUE(IsPromptShortcut("C:\\Menu\\Command Prompt.LNK"));
  EXPECT_FALSE(IsPromptShortcut("C:\\Prompt\\cmd.lnk"));
  EXPECT_FALSE(IsPromptShortcut("C:\\Menu\\prompt.exe"));
}

}  // namespace
}  // namespace tarvolin
