/*
 * Checks the system actions against the fake system: shutdown, restart and stand-by with their
 * flags, and the shutdown privilege state at the moment of the call. It also covers locking, the
 * monitor power-off message to the owner window and the power status text. Process affinity,
 * volume changes and the lookup of the program registered for a file's extension run against the
 * real system. TAssociation writes and removes a throwaway file association for the lookup cases.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <mmsystem.h>

#include <string>

#include "TaskTestSupport.h"
#include "tasks/ActionValues.h"
#include "tasks/SystemActions.h"
#include "tasks/SystemCalls.h"
#include "tasks/TaskActions.h"

namespace tarvolin {
namespace {

using test::FakeCallLog;
using test::TFakeSystem;

TEST(ExitWindowsAction, AddsTheForceFlagsByVersionAndHoldsThePrivilegeOnlyForTheCall) {
  // EWX_REBOOT is 2. On major version 5 and up without force, EWX_FORCEIFHUNG (16) is added,
  // giving 18, while version 4 keeps 2. With force, EWX_FORCE (4) is added instead, giving 6.
  // Shutdown plus power-off is 9, so forced gives 13 and unforced on version 10 gives 25. The
  // trailing privilege=1 shows the shutdown privilege was held while ExitWindowsEx ran.
  struct {
    UINT Flags;
    bool Force;
    DWORD Major;
    const char* Expected;
  } const cases[] = {
      {EWX_REBOOT, false, 5, "ExitWindowsEx 18 0 privilege=1"},
      {EWX_REBOOT, false, 6, "ExitWindowsEx 18 0 privilege=1"},
      {EWX_REBOOT, false, 4, "ExitWindowsEx 2 0 privilege=1"},
      {EWX_REBOOT, true, 6, "ExitWindowsEx 6 0 privilege=1"},
      {EWX_SHUTDOWN | EWX_POWEROFF, true, 5, "ExitWindowsEx 13 0 privilege=1"},
      {EWX_SHUTDOWN | EWX_POWEROFF, false, 10, "ExitWindowsEx 25 0 privilege=1"},
  };
  for (const auto& c : cases) {
    TFakeSystem fake;
    // Set inside the loop because each TFakeSystem puts the saved version back when it goes out of
    // scope.
    WindowsVersion().Major = c.Major;
    EXPECT_TRUE(ExitWindowsAction(c.Flags, c.Force));
    ASSERT_EQ(FakeCallLog().size(), 1u);
    EXPECT_EQ(FakeCallLog()[0], c.Expected);
    // The privilege must be released again once the action returns.
    EXPECT_FALSE(test::ShutdownPrivilegeEnabled());
  }
}

TEST(StandByComputer, SuspendsRatherThanHibernatesWithThePrivilegeHeld) {
  TFakeSystem fake;
  EXPECT_TRUE(StandByComputer());
  ASSERT_EQ(FakeCallLog().size(), 1u);
  EXPECT_EQ(FakeCallLog()[0], "SetSystemPowerState 1 1 privilege=1");  // fSuspend TRUE: suspend
  EXPECT_FALSE(test::ShutdownPrivilegeEnabled());
}

// Runs against the real process token: an unknown privilege name fails, while the shutdown
// privilege can be switched on and back off.
TEST(SetPrivilege, UnknownPrivilegeFailsAndShutdownCanBeEnabled) {
  EXPECT_FALSE(SetPrivilege("SeNoSuchPrivilege", true));
  EXPECT_TRUE(SetPrivilege("SeShutdownPrivilege", true));
  EXPECT_TRUE(test::ShutdownPrivilegeEnabled());
  EXPECT_TRUE(SetPrivilege("SeShutdownPrivilege", false));
  EXPECT_FALSE(test::ShutdownPrivilegeEnabled());
}

TEST(LockComputer, LocksThroughTheSystem) {
  TFakeSystem fake;
  EXPECT_TRUE(LockComputer());
  EXPECT_EQ(FakeCallLog(), std::vector<std::string>{"LockWorkStation"});
}

TEST(StandByMonitor, AsksTheOwnerWindowToPowerTheMonitorOff) {
  TFakeSystem fake;
  EXPECT_TRUE(StandByMonitor());
  ASSERT_EQ(test::RecordedMessages().size(), 1u);
  const test::TRecordedMessage& sent = test::RecordedMessages()[0];
  EXPECT_EQ(sent.Window, fake.Owner());
  EXPECT_EQ(sent.Message, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(sent.WParam, static_cast<WPARAM>(SC_MONITORPOWER));
  // An lParam of 2 with SC_MONITORPOWER asks for the monitor to be powered off.
  EXPECT_EQ(sent.LParam, 2);
}

TEST(PowerStatus, TextMatchesTheSystemsStatus) {
  SYSTEM_POWER_STATUS status{};
  ASSERT_TRUE(PowerStatusSupported(status));
  // The expected text is built from the live status, so the test holds on any machine whose power
  // status can be read.
  std::string expected = PowerStatusText(true, status.ACLineStatus, status.BatteryLifePercent, "");
  EXPECT_EQ(PowerStatusMessage(), expected);

  TFakeSystem fake;
  ShowPowerStatus();
  ASSERT_EQ(FakeCallLog().size(), 1u);
  // Under the fake the status shows as one Info message box with the text and type 0, a plain OK
  // box.
  EXPECT_EQ(FakeCallLog()[0], "MessageBox Info|" + expected + "|0");
}

// Uses the real process. The mask must be non-zero and inside the system mask, and setting it back
// to itself succeeds. A zero mask is refused.
TEST(ProcessAffinity, ReadsAndWritesTheCurrentProcessesMask) {
  DWORD_PTR processMask = 0, systemMask = 0;
  ASSERT_TRUE(GetProcessAffinity(GetCurrentProcess(), processMask, systemMask));
  EXPECT_NE(processMask, 0u);
  EXPECT_EQ(processMask & ~systemMask, 0u);
  EXPECT_TRUE(SetProcessAffinity(GetCurrentProcess(), processMask));
  EXPECT_FALSE(SetProcessAffinity(GetCurrentProcess(), 0));

  TWindowsVersion saved = WindowsVersion();
  // With Nt cleared, both calls must fail; the saved version is put back afterwards.
  WindowsVersion().Nt = false;
  EXPECT_FALSE(GetProcessAffinity(GetCurrentProcess(), processMask, systemMask));
  EXPECT_FALSE(SetProcessAffinity(GetCurrentProcess(), processMask));
  WindowsVersion() = saved;
}

TEST(ChangeVolume, MovesTheWaveVolumeOrFailsWithoutAMixer) {
  HMIXER mixer = nullptr;
  // Probes mixer device 0 to decide which outcome the volume action must give.
  bool haveMixer = mixerOpen(&mixer, 0, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
  if (haveMixer) mixerClose(mixer);
  if (!haveMixer) {
    // A machine without sound (as this one may be) reports the failure.
    EXPECT_FALSE(ChangeVolume(5, true));
    EXPECT_FALSE(ChangeVolume(5, false));
    return;
  }
  // Up then down comes back unless a cap was met; either way no failure.
  EXPECT_TRUE(ChangeVolume(5, true));
  EXPECT_TRUE(ChangeVolume(5, false));
}

// Writes a file association under the user's classes for as long as it lives.
class TAssociation {
 public:
  // Points the .tarvolintest extension at the TarvolinTest.File class and gives that class an open
  // command of the given registry type, so REG_EXPAND_SZ commands can be tried as well.
  TAssociation(const std::string& command, DWORD type = REG_SZ) {
    SetValue("Software\\Classes\\.tarvolintest", "TarvolinTest.File", REG_SZ);
    SetValue("Software\\Classes\\TarvolinTest.File\\shell\\open\\command", command, type);
  }
  // Removes both trees so that no association outlives the test case.
  ~TAssociation() {
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\.tarvolintest");
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Classes\\TarvolinTest.File");
  }

 private:
  // Static and void so that ASSERT_EQ can return early on failure. The value is written with its
  // terminating null, hence size + 1.
  static void SetValue(const char* keyName, const std::string& value, DWORD type) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }
};

// Full path of the running test program, an existing file to register as the opener.
std::string ThisProgram() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

TEST(GetAssociatedProgram, FindsTheRegisteredProgramWhenItExists) {
  const std::string program = ThisProgram();
  ASSERT_EQ(program.find(' '), std::string::npos) << "the unquoted case needs a path without spaces";
  // Gives the REG_EXPAND_SZ case a variable that expands to this program's path.
  SetEnvironmentVariableA("TARVOLIN_TEST_PROGRAM", program.c_str());
  // A program is found only when the command's first token, quoted or not, names an existing file.
  // A missing closing quote is tolerated and a following %1 is ignored. A first token naming no
  // file, or an empty command, yields an empty string.
  struct {
    std::string Command;
    DWORD Type;
    std::string Expected;
  } const cases[] = {
      {"\"" + program + "\" \"%1\"", REG_SZ, program},
      {"\"" + program, REG_SZ, program},
      {"\"C:\\no\\such\\program.exe\" \"%1\"", REG_SZ, ""},
      {"opener \"" + program + "\"", REG_SZ, ""},
      {program, REG_SZ, program},
      {program + " %1", REG_SZ, program},
      {"\"%TARVOLIN_TEST_PROGRAM%\" %1", REG_EXPAND_SZ, program},
      {"", REG_SZ, ""},
  };
  for (const auto& c : cases) {
    TAssociation association(c.Command, c.Type);
    // The path's extension differs in case from the registered key, yet the association is found.
    EXPECT_EQ(GetAssociatedProgram("c:\\some.folder\\page.TarvolinTest"), c.Expected) << c.Command;
  }
  TAssociation association("\"" + program + "\" \"%1\"");
  // A dot in a folder name is not an extension, and an unregistered extension finds nothing.
  EXPECT_EQ(GetAssociatedProgram("c:\\folder.tarvolintest\\no extension"), "");
  EXPECT_EQ(GetAssociatedProgram("c:\\page.unregisteredextension"), "");
}

}  // namespace
}  // namespace tarvolin
