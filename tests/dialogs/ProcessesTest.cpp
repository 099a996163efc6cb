/*
 * Tests the dialog that lists launched processes, on machines with at least two processors. Launch
 * starts real child processes and adds each to the fixture's TLaunchedProcessList with mask 0b11.
 * The TAffinityContext given to the form points at that list. Steps queued with test::RunSteps act
 * on the dialog while ShowModal runs, and TearDown ends any children still listed.
 */
#include "dialogs/Processes.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include "AffinityTestSupport.h"
#include "controls/ControlTestSupport.h"
#include "win/resource.h"

namespace tarvolin {
namespace {

// Text past 127 characters is cut to the buffer.
std::string Cell(HWND list, int row, int column) {
  char text[128] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

class ProcessesForm : public testing::Test {
 protected:
  void SetUp() override {
    if (test::ProcessorCount() < 2) GTEST_SKIP() << "one processor: no affinity to choose";
  }
  void TearDown() override {
    // Entries the form pruned are no longer listed, so only surviving children are ended here.
    for (const TLaunchedProcess& entry : processes.Entries()) test::EndChild(entry.Handle.Get());
  }
  // The raw handle is read before the THandle is moved into the list, so the test can still use it
  // afterwards.
  HANDLE Launch(const std::string& name, const std::string& description) {
    win::THandle child = test::LaunchChild();
    HANDLE process = child.Get();
    // 0b11 means processors 0 and 1.
    EXPECT_TRUE(processes.Add(name, description, std::move(child), 0b11));
    return process;
  }
  TLaunchedProcessList processes;
  TAffinityContext context{true, true, -1, &processes, nullptr};
};

TEST_F(ProcessesForm, ListsTheRunningProcessesWithTheirRealIds) {
  HANDLE ended = Launch("NOTEPAD", "");
  HANDLE first = Launch("Calculator", "Performs basic calculations");
  HANDLE second = Launch("AFFINITY_CHILD", "");
  // NOTEPAD ends before the form opens, so only two rows should appear.
  test::EndChild(ended);
  TProcessesForm form(context);
  test::RunSteps({test::Do([&](HWND d) {
                    HWND list = GetDlgItem(d, IDC_PROCESSES_LIST);
                    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
                    EXPECT_EQ(Cell(list, 0, 0), "Calculator");
                    // The Id column must match the live process, read with GetProcessId.
                    EXPECT_EQ(Cell(list, 0, 1), std::to_string(GetProcessId(first)));
                    EXPECT_EQ(Cell(list, 0, 2), "Performs basic calculations");
                    EXPECT_EQ(Cell(list, 1, 1), std::to_string(GetProcessId(second)));
                    // LVM_GETNEXTITEM from -1 returning 0 means row 0 starts selected.
                    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
                    test::SavePng(test::CaptureWindow(d, false), test::ScreenshotFile("ProcessesForm"));
                  }),
                  test::ClickToClose(IDCANCEL)});
  EXPECT_EQ(form.ShowModal(nullptr), IDCANCEL);
  EXPECT_EQ(processes.Entries().size(), 2u);  // the ended one was pruned
}

TEST_F(ProcessesForm, SetAffinityRestrictsTheSelectedProcess) {
  Launch("NOTEPAD", "");
  HANDLE selected = Launch("Calculator", "");
  TProcessesForm form(context);
  test::RunSteps({test::Do([](HWND d) {
                    HWND list = GetDlgItem(d, IDC_PROCESSES_LIST);
                    LVITEMA item{};
                    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                    item.state = LVIS_SELECTED | LVIS_FOCUSED;
                    // Row 1, the Calculator child, is selected before Affinity is clicked.
                    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
                    test::ClickControl(d, IDC_PROCESSES_AFFINITY);
                  }),
                  [](HWND d) {
                    // The dialog starts from the process's mask: every row checked.
                    HWND affinity = test::OpenedAbove(d);
                    // The step returns false while the affinity dialog is not yet shown.
                    if (!affinity || !IsWindowVisible(affinity)) return false;
                    // Unchecking row 0 leaves every processor except CPU0.
                    test::ClickRowBox(affinity, 0);
                    return true;
                  },
                  test::ClickUntil(
                      IDOK, [](HWND d) { return test::OpenedAbove(d) == nullptr; }, true),
                  test::ClickToClose(IDCANCEL)});
  EXPECT_EQ(form.ShowModal(nullptr), IDCANCEL);
  DWORD_PTR processMask = 0, systemMask = 0;
  ASSERT_TRUE(GetProcessAffinityMask(selected, &processMask, &systemMask));
  const std::uint32_t chosen =
      (test::ProcessorCount() >= 32 ? 0xFFFFFFFFu : (1u << test::ProcessorCount()) - 1) & ~1u;
  // The system applies the chosen mask limited to the processors it has.
  EXPECT_EQ(processMask, systemMask & chosen);
  EXPECT_EQ(processes.Entries()[1].AffinityMask, chosen);
  // The other entry keeps its launch mask.
  EXPECT_EQ(processes.Entries()[0].AffinityMask, 0b11u);
}

}  // namespace
}  // namespace tarvolin
