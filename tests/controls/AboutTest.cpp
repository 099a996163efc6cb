/*
 * Runs the About form modally, with scripted steps for when its dialog shows. The steps check each
 * label against this machine's own version and memory figures, save a screenshot, and click OK so
 * that ShowModal returns. Afterwards the test checks the alpha the form reached while fading out.
 */
#include "controls/About.h"

#include <gtest/gtest.h>

#include <string>

#include "ControlTestSupport.h"
#include "DialogScript.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

// Reads a dialog item's text, cut to 255 characters plus the zero.
std::string Label(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

TEST(AboutForm, ShowsThisMachineAndFadesOutOnOk) {
  TAboutForm form;
  form.Version = "Version 2.0";
  test::RunWhenDialogShows(
      {[](HWND dialog) {
         OSVERSIONINFOA version{};
         version.dwOSVersionInfoSize = sizeof version;
         GetVersionExA(&version);
         const std::string os = Label(dialog, IDC_ABOUT_OS);
         EXPECT_EQ(os, RunningWindowsDescription());
         EXPECT_TRUE(os.starts_with("Windows")) << os;
         // The build number that GetVersionExA reports must appear in the label as "(Build n".
         EXPECT_NE(os.find("(Build " + std::to_string(version.dwBuildNumber)), std::string::npos) << os;

         MEMORYSTATUSEX memory{};
         memory.dwLength = sizeof memory;
         GlobalMemoryStatusEx(&memory);
         std::string shown = Label(dialog, IDC_ABOUT_MEMORY);
         ASSERT_TRUE(shown.ends_with(" KB")) << shown;
         // Only the digits are compared, so whatever separator groups the thousands does not
         // matter; "2,097,152 KB" compares as 2097152.
         std::string digits;
         for (char c : shown)
           if (c >= '0' && c <= '9') digits += c;
         EXPECT_EQ(digits, std::to_string(memory.ullTotalPhys / 1024)) << shown;
         EXPECT_EQ(Label(dialog, IDC_ABOUT_VERSION), "Version 2.0");
         EXPECT_EQ(Label(dialog, IDC_ABOUT_NAME), "Tarvolin");

         RECT client;
         GetClientRect(dialog, &client);
         // The dialog's client area is expected to be 336 by 252 pixels.
         EXPECT_EQ(client.right, 336);
         EXPECT_EQ(client.bottom, 252);
       },
       [](HWND dialog) {
         test::SavePng(test::CaptureWindow(dialog, false), test::ScreenshotFile("AboutForm"));
       },
       [](HWND dialog) { test::ClickItem(dialog, IDOK); }});
  EXPECT_EQ(form.ShowModal(nullptr), IDOK);
  // The expected value is 15, which is 255 less six steps of 40.
  EXPECT_EQ(form.ClosingAlpha, 255 - 40 * 6);
}

}  // namespace
}  // namespace tarvolin
