#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "shell/SingleInstance.h"

namespace tarvolin {
namespace {

// The program is built in <build>\shell, this test in <build>\tests\shell.
std::string ProgramPath() {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path(self);
  path.erase(path.find_last_of('\\') + 1);
  return path + "..\\..\\shell\\tarvolin.exe";
}

win::THandle Start(const std::string& program) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string commandLine = "\"" + program + "\"";
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return win::THandle();
  CloseHandle(process.hThread);
  return win::THandle(process.hProcess);
}

TEST(SingleInstance, ClaimsTheMutexOnce) {
  bool running = true;
  win::THandle first = ClaimInstance(running);
  ASSERT_TRUE(first);
  EXPECT_FALSE(running);
  win::THandle second = ClaimInstance(running);
  EXPECT_TRUE(running);
  EXPECT_FALSE(second);
  first.Reset();
  win::THandle again = ClaimInstance(running);
  EXPECT_FALSE(running);
}

TEST(SingleInstance, SecondStartEndsAndTheFirstKeepsRunning) {
  win::THandle first = Start(ProgramPath());
  ASSERT_TRUE(first) << ProgramPath();
  // The first instance has its mutex once it waits for input.
  WaitForInputIdle(first.Get(), 5000);
  for (int i = 0; i < 100; ++i) {
    win::THandle probe(OpenMutexA(SYNCHRONIZE, FALSE, InstanceMutexName));
    if (probe) break;
    Sleep(50);
  }
  win::THandle second = Start(ProgramPath());
  ASSERT_TRUE(second);
  EXPECT_EQ(WaitForSingleObject(second.Get(), 10000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(second.Get(), &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(WaitForSingleObject(first.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  TerminateProcess(first.Get(), 0);
  WaitForSingleObject(first.Get(), 5000);
}

// A first instance whose window no longer answers: a second start gives up
// on it rather than hanging with it. The window's thread is let go after
// a while in any case, so that a hang fails the test instead of stalling it.
TEST(SingleInstance, ASecondStartGivesUpOnAHungFirstInstance) {
  win::THandle created(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      release(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  std::thread hung([&] {
    HWND window = CreateWindowExA(0, "STATIC", MainWindowTitle, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    SetEvent(created.Get());
    WaitForSingleObject(release.Get(), 30000);  // hangs: serves no messages meanwhile
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    DestroyWindow(window);
  });
  ASSERT_EQ(WaitForSingleObject(created.Get(), 10000), WAIT_OBJECT_0);
  std::atomic<bool> released{false};
  std::thread watchdog([&] {
    if (WaitForSingleObject(release.Get(), 15000) == WAIT_TIMEOUT) {
      released = true;
      SetEvent(release.Get());
    }
  });
  ActivateRunningInstance(1000);
  bool hungUntilReleased = released;
  SetEvent(release.Get());
  watchdog.join();
  hung.join();
  EXPECT_FALSE(hungUntilReleased);
}

}  // namespace
}  // namespace tarvolin
