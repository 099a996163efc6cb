#include <gtest/gtest.h>
#include <windows.h>

#include <string>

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

}  // namespace
}  // namespace tarvolin
