/*
 * Drives the processor affinity dialog with scripted steps and checks its rows, track bar,
 * colours, hint text and the Mask it returns. Show queues the steps before ShowModal, so they act
 * on the dialog while its modal loop runs and one of them must close it. Every test is skipped on
 * a single processor. The second fixture adds a TLaunchedProcessList and a context, so
 * AskProcessorAffinity, ApplyProcessorAffinity and PruneLaunchedProcesses can be checked against a
 * real child process.
 */
#include "dialogs/SetProcessorAffinity.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <bit>

#include "AffinityTestSupport.h"
#include "DialogScript.h"
#include "controls/ControlTestSupport.h"
#include "dialogs/LaunchedProcesses.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

using test::TSteps;

// Steps are queued first because ShowModal blocks until a step closes the dialog.
INT_PTR Show(TSetCPUAffinityForm& form, TSteps steps) {
  test::RunSteps(std::move(steps));
  return form.ShowModal(nullptr);
}

std::string Label(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Shifting a 32-bit 1 by 32 or more is undefined, so those counts yield all ones; for example, 6
// gives 0b111111.
std::uint32_t AllProcessors(int count) {
  return count >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << count) - 1;
}

// Sending the key down and then up gives the track bar one whole key press.
void PressOnTrackBar(HWND dialog, WORD key) {
  SetFocus(GetDlgItem(dialog, IDC_AFFINITY_TRACKBAR));
  test::SendKey(key, true);
  test::SendKey(key, false);
}

class SetCPUAffinityForm : public testing::Test {
 protected:
  void SetUp() override {
    processors = test::ProcessorCount();
    if (processors < 2) GTEST_SKIP() << "one processor: no affinity to choose";
    form.Processors = processors;
  }
  int processors = 0;
  TSetCPUAffinityForm form;
};

TEST_F(SetCPUAffinityForm, RowsAndTrackBarScaleWithAndWithoutAReservedProcessor) {
  // -1 reserves no processor; 0 reserves CPU0, which removes one step from the track bar's range.
  for (int reserved : {-1, 0}) {
    TSetCPUAffinityForm form;
    form.Processors = processors;
    form.ReservedCPU = reserved;
    // With 8 processors, the maximum is 8 with no reserve and 7 with CPU0 reserved.
    const int maximum = processors - (reserved == -1 ? 0 : 1);
    EXPECT_EQ(Show(form, {test::Do([&](HWND d) {
                            HWND list = GetDlgItem(d, IDC_AFFINITY_LIST);
                            // The list keeps one row per processor, even the reserved one.
                            ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), processors);
                            char row[16] = {};
                            SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
                            EXPECT_STREQ(row, "CPU1");
                            HWND bar = GetDlgItem(d, IDC_AFFINITY_TRACKBAR);
                            EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMIN, 0, 0), 0);
                            EXPECT_EQ(SendMessageA(bar, TBM_GETRANGEMAX, 0, 0), maximum);
                            EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 0);
                            EXPECT_EQ(Label(d, IDC_AFFINITY_MIN), "0");
                            EXPECT_EQ(Label(d, IDC_AFFINITY_MED),
                                      maximum % 2 ? "" : std::to_string(maximum / 2));
                            EXPECT_EQ(Label(d, IDC_AFFINITY_MAX), std::to_string(maximum));
                          }),
                          test::ClickToClose(IDCANCEL)}),
              IDCANCEL)
        << "reserved " << reserved;
  }
}

TEST_F(SetCPUAffinityForm, ReservedRowIsRedGreyedAndCannotBeChecked) {
  form.ReservedCPU = 0;
  form.UsedMask = 0b10;
  // Both boxes are clicked, but the reserved row 0 must stay unchecked, so the result is only
  // 0b10.
  EXPECT_EQ(Show(form, {test::Do([](HWND d) { test::ClickRowBox(d, 0); }),
                        test::Do([](HWND d) { test::ClickRowBox(d, 1); }), test::Do([](HWND d) {
                          HWND list = GetDlgItem(d, IDC_AFFINITY_LIST);
                          const test::TPixels pixels = test::CaptureWindow(list);
                          RECT row0{}, row1{};
                          SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row0));
                          SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row1));
                          // The reserved row is drawn in red with white text.
                          EXPECT_TRUE(test::HasColour(pixels, row0, RGB(255, 0, 0)));
                          EXPECT_TRUE(test::HasColour(pixels, row0, RGB(255, 255, 255)));  // its text
                          EXPECT_TRUE(test::HasColour(pixels, row1, RGB(0, 0, 255)));
                          test::SavePng(test::CaptureWindow(d, false),
                                        test::ScreenshotFile("SetCPUAffinityForm"));
                        }),
                        test::ClickToClose(IDOK)}),
            IDOK);
  EXPECT_EQ(form.Mask, 0b10u);
}

TEST_F(SetCPUAffinityForm, TrackBarChecksExactlyItsPositionsNumberOfEnabledRows) {
  struct TCase {
    int reserved;
    WORD key;
    int presses;
  };
  // VK_DOWN moves the track bar one step, and VK_END moves it to its maximum. The case with CPU0
  // reserved checks that even the maximum never picks CPU0.
  const TCase cases[] = {{-1, VK_DOWN, 1}, {-1, VK_END, 1}, {0, VK_END, 1}, {-1, VK_DOWN, 2}};
  for (const TCase& c : cases) {
    TSetCPUAffinityForm form;
    form.Processors = processors;
    form.ReservedCPU = c.reserved;
    TSteps steps;
    // The lambda captures c by reference, which is fine because Show runs every step before the
    // iteration ends.
    for (int i = 0; i < c.presses; ++i) steps.push_back(test::Do([&](HWND d) { PressOnTrackBar(d, c.key); }));
    int position = 0;
    steps.push_back(test::Do([&](HWND d) {
      position = static_cast<int>(SendDlgItemMessageA(d, IDC_AFFINITY_TRACKBAR, TBM_GETPOS, 0, 0));
    }));
    steps.push_back(test::ClickToClose(IDOK));
    ASSERT_EQ(Show(form, steps), IDOK) << c.key;
    EXPECT_GT(position, 0);
    // The number of set bits equals the position; for example, position 3 means three checked
    // rows.
    EXPECT_EQ(std::popcount(form.Mask), position) << c.key << " " << c.presses;
    if (c.reserved == 0) {
      EXPECT_EQ(form.Mask & 1u, 0u);
    }
    // No bit is set beyond the processors present.
    EXPECT_EQ(form.Mask & ~AllProcessors(processors), 0u);
  }
}

TEST_F(SetCPUAffinityForm, OkIsRefusedWithNothingChecked) {
  std::string message;
  bool stillOpen = false;
  auto boxShown = [](HWND d) { return test::OpenedAbove(d) != nullptr; };
  auto boxGone = [](HWND d) { return test::OpenedAbove(d) == nullptr; };
  // OK is clicked until an error box opens above the dialog, since nothing starts checked.
  EXPECT_EQ(Show(form, {test::ClickUntil(IDOK, boxShown),
                        [&](HWND d) {
                          HWND box = test::OpenedAbove(d);
                          // The step returns false until the box is visible, so its text is read
                          // only once it exists.
                          if (!box || !IsWindowVisible(box)) return false;
                          char text[128] = {};
                          GetWindowTextA(box, text, sizeof text);
                          EXPECT_STREQ(text, "Error");
                          // 0xFFFF is the identifier of a message box's text control.
                          GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                          message = text;
                          return true;
                        },
                        test::ClickUntil(IDOK, boxGone, true),
                        test::Do([&](HWND d) { stillOpen = IsWindowVisible(d) != FALSE; }),
                        test::ClickToClose(IDCANCEL)}),
            IDCANCEL);
  EXPECT_EQ(message, "The process must have affinity with at least one processor.");
  EXPECT_TRUE(stillOpen);
}

TEST_F(SetCPUAffinityForm, HintNamesTheLaunchedProcessesOnTheRowUnderThePointer) {
  // NOTEPAD uses CPU1, and Calculator uses CPU0 and CPU1.
  form.Uses = {{"NOTEPAD", 0b10}, {"Calculator", 0b11}};
  form.UsedMask = 0b11;
  std::string overRow1, overRow0, outside;
  EXPECT_EQ(Show(form, {test::Do([](HWND d) { test::PointAtRow(d, 1); }), test::Do([&](HWND d) {
                          overRow1 = form.HintText();
                          test::PointAtRow(d, 0);
                        }),
                        test::Do([&](HWND d) {
                          overRow0 = form.HintText();
                          RECT r;
                          GetWindowRect(GetDlgItem(d, IDC_AFFINITY_TEXT), &r);
                          test::PointAt(r.left + 2, r.bottom + 4);
                        }),
                        test::Do([&](HWND) { outside = form.HintText(); }), test::ClickToClose(IDCANCEL)}),
            IDCANCEL);
  // The hint gives the row's CPU name, a blank line, then each process whose mask covers that row,
  // in Uses order.
  EXPECT_EQ(overRow1, "CPU1\n\nNOTEPAD\nCalculator");
  EXPECT_EQ(overRow0, "CPU0\n\nCalculator");
  // Below the text label, the pointer is over no row, so the hint is empty.
  EXPECT_EQ(outside, "");
}

// The launcher's side: ask, launch, apply, register.
class ProcessorAffinity : public SetCPUAffinityForm {
 protected:
  // The steps are queued before AskProcessorAffinity shows its dialog.
  TAffinityChoice Ask(TSteps steps) {
    test::RunSteps(std::move(steps));
    return AskProcessorAffinity(context, false, nullptr);
  }
  TLaunchedProcessList processes;
  TAffinityContext context{true, true, -1, &processes, nullptr};
};

TEST_F(ProcessorAffinity, LaunchedProgramRunsWithTheChosenMask) {
  const int last = processors - 1;
  const TAffinityChoice choice =
      Ask({test::Do([&](HWND d) { test::ClickRowBox(d, last); }), test::ClickToClose(IDOK)});
  ASSERT_FALSE(choice.Cancelled);
  // Rows start unchecked, so checking only the last one yields a single bit, e.g. 0b1000 with 4
  // processors.
  ASSERT_EQ(choice.Mask, std::uint32_t{1} << last);
  win::THandle child = test::LaunchChild();
  ASSERT_TRUE(child);
  HANDLE process = child.Get();
  // The child is registered with mask 0. ApplyProcessorAffinity must then set both the system mask
  // and the entry's mask.
  ASSERT_TRUE(processes.Add("AFFINITY_CHILD", "", std::move(child), 0));
  ApplyProcessorAffinity(context, process, choice.Mask);
  EXPECT_EQ(test::ProcessMask(process), DWORD_PTR{1} << last);
  EXPECT_EQ(processes.Entries()[0].AffinityMask, choice.Mask);
  // With a single entry, the used mask is that entry's mask.
  EXPECT_EQ(processes.UsedMask(), choice.Mask);
  test::EndChild(process);
  // Once the child has ended, pruning drops it.
  PruneLaunchedProcesses(processes);
  EXPECT_TRUE(processes.Entries().empty());
}

TEST_F(ProcessorAffinity, CancelAbortsTheLaunch) {
  const TAffinityChoice choice =
      Ask({test::Do([](HWND d) { test::ClickRowBox(d, 0); }), test::ClickToClose(IDCANCEL)});
  EXPECT_TRUE(choice.Cancelled);
}

TEST_F(ProcessorAffinity, NotAskedWhenTheSettingIsOffOrAffinityUnsupported) {
  // Each context changes one of the fixture's first two flags. Either way, no dialog is shown and
  // the result is mask 0 without a cancel.
  for (TAffinityContext off : {TAffinityContext{true, false, -1, &processes, nullptr},
                               TAffinityContext{false, true, -1, &processes, nullptr}}) {
    const TAffinityChoice choice = AskProcessorAffinity(off, false, nullptr);
    EXPECT_EQ(choice.Mask, 0u);
    EXPECT_FALSE(choice.Cancelled);
  }
}

TEST_F(ProcessorAffinity, RegisterRefusesAnEntryWithoutANameAndClosesItsHandle) {
  HANDLE copy = nullptr;
  // A duplicate of the current-process pseudo-handle is a real handle whose closing can be
  // observed.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &copy, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_FALSE(processes.Add("", "description", win::THandle(copy), 1));
  EXPECT_TRUE(processes.Entries().empty());
  DWORD flags = 0;
  // GetHandleInformation fails on a closed handle, which shows that Add closed it even while
  // refusing the entry.
  EXPECT_FALSE(GetHandleInformation(copy, &flags));
}

}  // namespace
}  // namespace tarvolin
