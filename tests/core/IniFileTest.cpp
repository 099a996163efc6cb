/*
 * Tests the INI parser and writer. Parsing accepts CR, LF or CRLF line ends, a UTF-8 byte order
 * mark, blanks around names and any letter case. It ignores comments, lines without an equals sign
 * and lines before the first section. A lookup returns the first match, or the caller's default
 * when none is found. Integers are read in decimal or in $ or 0x hex within the 32-bit range, and
 * Text writes each section in order, followed by a blank line.
 */
#include "core/IniFile.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvolin {
namespace {

TEST(IniFile, ParsesWhatFilesHold) {
  struct {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"plain", "[Form]\r\nWidth=640\r\n", "Form", "Width", "640"},
      {"LF endings", "[Form]\nWidth=640\n", "Form", "Width", "640"},
      {"CR endings", "[Form]\rWidth=640\r", "Form", "Width", "640"},
      {"no final line break", "[Form]\r\nWidth=640", "Form", "Width", "640"},
      {"byte order mark", "\xEF\xBB\xBF[Form]\r\nWidth=640\r\n", "Form", "Width", "640"},
      {"blanks around", "  [ Form ]  \r\n  Width  =  640  \r\n", "Form", "Width", "640"},
      {"case of names", "[FORM]\r\nwidth=640\r\n", "form", "WIDTH", "640"},
      {"equals in value", "[W]\r\nAddress=http://x/?a=b&c=\r\n", "W", "Address", "http://x/?a=b&c="},
      {"first key wins", "[Form]\r\nWidth=1\r\nWidth=2\r\n", "Form", "Width", "1"},
      {"empty value", "[Form]\r\nWidth=\r\n", "Form", "Width", ""},
      {"no equals sign", "[Form]\r\nWidth 640\r\n", "Form", "Width", "?"},
      {"outside any section", "Width=640\r\n[Form]\r\n", "Form", "Width", "?"},
      {"comment", "[Form]\r\n;Width=640\r\n", "Form", "Width", "?"},
      {"brackets in name", "[Search [x]]\r\nA=1\r\n", "Search [x]", "A", "1"},
  };
  // The default ? shows where nothing was found.
  for (const auto& c : cases) {
    TIniFile ini = TIniFile::Parse(c.text);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), c.expected) << c.name;
  }
}

TEST(IniFile, KeepsSectionsOfTheSameNameApart) {
  TIniFile ini = TIniFile::Parse("[A]\r\nx=1\r\n[B]\r\n[a]\r\nx=2\r\n");
  ASSERT_EQ(ini.Sections().size(), 3u);
  EXPECT_EQ(ini.Sections()[2].Name, "a");
  // Find on a section ignores the key's case as well.
  EXPECT_EQ(*ini.Sections()[2].Find("X"), "2");
  // ReadString takes the first section whose name matches ignoring case, here [A], not the later
  // [a].
  EXPECT_EQ(ini.ReadString("a", "x", ""), "1");
  // Every section matching ignoring case goes, both [A] and [a]; the empty [B] still writes its
  // header and a blank line.
  ini.EraseSection("A");
  EXPECT_EQ(ini.Text(), "[B]\r\n\r\n");
}

TEST(IniFile, ReadsIntegersAndBooleans) {
  struct {
    const char* value;
    int32_t expected;
  } cases[] = {
      {"42", 42},
      {"-1", -1},
      {"+7", 7},
      {" 12 ", 12},
      {"$1F", 31},
      {"0x804C", 32844},
      {"", -99},
      {"12a", -99},
      {"abc", -99},
      {"-", -99},
      {"0x", -99},
      {"1.5", -99},
      {"2147483647", INT32_MAX},
      {"2147483648", -99},
      {"-2147483648", INT32_MIN},
      {"99999999999999999999999", -99},
  };
  // The default -99 marks rejected values: empty, trailing junk, decimals, a bare sign or prefix,
  // and anything outside int32.
  for (const auto& c : cases) {
    TIniFile ini;
    ini.WriteString("S", "K", c.value);
    EXPECT_EQ(ini.ReadInteger("S", "K", -99), c.expected) << c.value;
  }
  TIniFile ini = TIniFile::Parse("[S]\r\nt=2\r\nf=0\r\nbad=yes\r\n");
  // Nonzero reads as true and 0 as false; a missing key gives the default.
  EXPECT_TRUE(ini.ReadBool("S", "t", false));
  EXPECT_FALSE(ini.ReadBool("S", "f", true));
  EXPECT_TRUE(ini.ReadBool("S", "bad", true));
  EXPECT_FALSE(ini.ReadBool("S", "missing", false));
}

TEST(IniFile, WritesWholeInItsOrder) {
  TIniFile ini = TIniFile::Parse("[Form]\r\nTop=1\r\n[History]\r\n0=abcde\r\n");
  ini.WriteInteger("Form", "Left", 5);
  // Names match ignoring case, so this updates Top in [Form] in place and keeps the file's
  // spelling; new keys and sections go at the end.
  ini.WriteInteger("form", "TOP", 2);
  ini.WriteBool("Options", "ShadedLines", true);
  EXPECT_EQ(
      ini.Text(),
      "[Form]\r\nTop=2\r\nLeft=5\r\n\r\n[History]\r\n0=abcde\r\n\r\n[Options]\r\nShadedLines=1\r\n\r\n");
}

TEST(IniFile, LineBreaksInValuesCannotStartLinesOfTheirOwn) {
  TIniFile ini;
  ini.WriteString("History", "0", "query\r\n[Options]\nHotkey=0");
  // On writing, each CR and each LF in a value becomes a space, so the value cannot open a section
  // of its own.
  TIniFile back = TIniFile::Parse(ini.Text());
  EXPECT_EQ(back.Sections().size(), 1u);
  EXPECT_EQ(back.ReadString("History", "0", ""), "query  [Options] Hotkey=0");
}

TEST(IniFile, HugeLinesAndBareLinesAreRead) {
  std::string value(1 << 20, 'v');
  // A megabyte key line with no equals sign is skipped, and a megabyte value reads back whole.
  TIniFile ini = TIniFile::Parse("[S]\r\n" + std::string(1 << 20, 'k') + "\r\nkey=" + value + "\r\n");
  EXPECT_EQ(ini.ReadString("S", "key", ""), value);
  EXPECT_EQ(ini.Sections()[0].Values.size(), 1u);
}

}  // namespace
}  // namespace tarvolin
