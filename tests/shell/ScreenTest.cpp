#include "shell/Screen.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tarvolin {
namespace {

TEST(Screen, KnowsThePrimaryMonitorAndItsWorkArea) {
  TScreenFacts facts = QueryScreenFacts();
  EXPECT_EQ(facts.Width, GetSystemMetrics(SM_CXSCREEN));
  ASSERT_FALSE(facts.WorkAreas.empty());
  EXPECT_GT(facts.PrimaryWorkArea.Width(), 0);
  EXPECT_LE(facts.PrimaryWorkArea.Height(), facts.Height);
  EXPECT_EQ(facts.DefaultFontSize, IsNT6OrLater() ? 9 : 8);

  // Without a settings file the window lies in the middle of the screen.
  TStoredSettings s = ReadSettings(TIniFile(), facts);
  EXPECT_EQ(s.Window.Left, facts.Width / 2 - facts.Width / 4);
}

}  // namespace
}  // namespace tarvolin
