/*
 * Carries out the system operations. Shutdown and suspend enable the shutdown privilege through
 * SetPrivilege, make their call through SystemCalls() so tests can intercept it, then disable the
 * privilege again. A volume change opens the mixer, finds the wave output's volume control and
 * writes back a stepped value. Affinity and power status use functions looked up by name, and the
 * NT-only paths first test WindowsVersion(). The associated program comes from two registry reads:
 * the extension's file type, then that type's open command, each from the user's classes before
 * the machine's.
 */
#include "tasks/SystemActions.h"

#include <windows.h>

#include <mmsystem.h>

#include <vector>

#include "tasks/ActionValues.h"
#include "tasks/SystemCalls.h"
#include "win/Handles.h"

namespace tarvolin {

namespace {

constexpr const char* ShutdownPrivilege = "SeShutdownPrivilege";

// False both for a missing path and for a folder, so only a file can count as the associated
// program.
bool IsExistingFile(const std::string& fileName) {
  DWORD attributes = GetFileAttributesA(fileName.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The default value of a key, environment strings expanded; empty when the
// key or the value is missing.
std::string DefaultValue(HKEY root, const std::string& keyName) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(root, keyName.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  win::TRegKey key(opened);
  DWORD type = 0, size = 0;
  // This first query passes no buffer and only learns the value's type and byte size.
  if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  // The buffer gets one extra byte, zeroed, so the text is terminated even when the stored value
  // has no terminating null.
  std::vector<char> buffer(size + 1, '\0');
  if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  std::string value(buffer.data());
  if (type == REG_EXPAND_SZ) {
    // The first call returns the size needed, terminator included. When either call fails, the
    // unexpanded text is returned; otherwise %SystemRoot% and the like become their values.
    DWORD needed = ExpandEnvironmentStringsA(value.c_str(), nullptr, 0);
    std::vector<char> expanded(needed + 1, '\0');
    if (needed != 0 && ExpandEnvironmentStringsA(value.c_str(), expanded.data(), needed + 1) != 0)
      value = expanded.data();
  }
  return value;
}

// The file associations as HKEY_CLASSES_ROOT shows them: the user's own
// classes before the machine's. Looking in both keeps that order where the
// system does not merge them into one view.
std::string ClassesDefaultValue(const std::string& keyName) {
  std::string value = DefaultValue(HKEY_CURRENT_USER, "Software\\Classes\\" + keyName);
  // A value set for the user wins even when it names another program; only an empty or missing one
  // falls back to HKEY_CLASSES_ROOT.
  return value.empty() ? DefaultValue(HKEY_CLASSES_ROOT, keyName) : value;
}

// The extension with its dot, as Windows finds it: after the last dot that
// follows the last folder separator.
std::string FileExtension(const std::string& fileName) {
  // For C:\my.dir\readme the last match is the backslash, so there is no extension; for a.b.txt it
  // is the last dot, giving .txt.
  size_t dot = fileName.find_last_of(".\\:/");
  if (dot == std::string::npos || fileName[dot] != '.') return {};
  return fileName.substr(dot);
}

// Owns the handle of mixer device 0 for one operation. The handle is null when the device cannot
// be opened and is closed on destruction; copying is deleted so the handle is closed exactly once.
class TMixer {
 public:
  TMixer() {
    if (mixerOpen(&mixer_, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) mixer_ = nullptr;
  }
  ~TMixer() {
    if (mixer_) mixerClose(mixer_);
  }
  TMixer(const TMixer&) = delete;
  TMixer& operator=(const TMixer&) = delete;
  HMIXER Get() const { return mixer_; }

 private:
  HMIXER mixer_ = nullptr;
};

// The identifier of the wave output line's volume control, or the error
// code of the call that failed (which the next step then rejects).
DWORD WaveVolumeControl(HMIXER mixer) {
  MIXERLINEA line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
  // Finds the first line whose component type is wave output; its line ID then selects whose
  // controls are asked for.
  MMRESULT result = mixerGetLineInfoA(reinterpret_cast<HMIXEROBJ>(mixer), &line,
                                      MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
  if (result != MMSYSERR_NOERROR) return result;
  MIXERCONTROLA control{};
  control.cbStruct = sizeof control;
  MIXERLINECONTROLSA controls{};
  controls.cbStruct = sizeof controls;
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof control;
  controls.pamxctrl = &control;
  // ONEBYTYPE fills the single MIXERCONTROLA with the line's volume control, which is why
  // cControls is 1 and cbmxctrl is that structure's size.
  result = mixerGetLineControlsA(reinterpret_cast<HMIXEROBJ>(mixer), &controls,
                                 MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
  if (result != MMSYSERR_NOERROR) return result;
  return control.dwControlID;
}

}  // namespace

bool SetPrivilege(const std::string& privilege, bool enable) {
  // Outside the NT family no token is opened, and success is reported so callers go on with their
  // action.
  if (!WindowsVersion().Nt) return true;
  HANDLE opened = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &opened)) return false;
  win::THandle token(opened);
  LUID identifier{};
  // The privilege name is turned into its LUID on the local system, then set to enabled or to 0,
  // which disables it.
  if (!LookupPrivilegeValueA(nullptr, privilege.c_str(), &identifier)) return false;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Luid = identifier;
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  TOKEN_PRIVILEGES previous{};
  DWORD previousLength = 0;
  // The call also succeeds when the account does not hold the privilege at
  // all; only the last error tells, and then nothing was enabled.
  SetLastError(ERROR_SUCCESS);
  return AdjustTokenPrivileges(token.Get(), FALSE, &privileges, sizeof previous, &previous,
                               &previousLength) &&
         GetLastError() != ERROR_NOT_ALL_ASSIGNED;
}

bool ExitWindowsAction(UINT flags, bool force) {
  if (!SetPrivilege(ShutdownPrivilege, true)) return false;
  // force adds EWX_FORCE. Otherwise major version 5 or later gets EWX_FORCEIFHUNG, and earlier
  // systems get neither flag, so a program that refuses can stop the exit.
  if (force)
    flags |= EWX_FORCE;
  else if (WindowsVersion().Major >= 5)
    flags |= EWX_FORCEIFHUNG;
  bool done = SystemCalls().ExitWindowsEx(flags, 0) != FALSE;
  // The privilege is dropped again whether or not the exit was accepted; whether dropping it works
  // does not change the result.
  SetPrivilege(ShutdownPrivilege, false);
  return done;
}

bool LockComputer() {
  return SystemCalls().LockWorkStation() != FALSE;
}

bool StandByComputer() {
  // Without the privilege no suspend is attempted.
  if (!SetPrivilege(ShutdownPrivilege, true)) return false;
  // TRUE suspends; FALSE would hibernate.
  bool done = SystemCalls().SetSystemPowerState(TRUE, TRUE) != FALSE;
  SetPrivilege(ShutdownPrivilege, false);
  return done;
}

bool StandByMonitor() {
  // SC_MONITORPOWER with 2 asks the display to power off. The message's result is not checked.
  SendMessageA(OwnerWindow(), WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  return true;
}

bool PowerStatusSupported(SYSTEM_POWER_STATUS& status) {
  // Looked up by name, so a kernel32 without the function gives false instead of stopping the
  // program from loading.
  auto getStatus =
      LookUpFunction<BOOL(WINAPI*)(SYSTEM_POWER_STATUS*)>("kernel32.dll", "GetSystemPowerStatus");
  return getStatus != nullptr && getStatus(&status) != FALSE;
}

bool ChangeVolume(int step, bool up) {
  // The mixer is opened for this one change and closed when the function returns.
  TMixer mixer;
  if (mixer.Get() == nullptr) return false;
  MIXERCONTROLDETAILS_UNSIGNED value{};
  MIXERCONTROLDETAILS details{};
  details.cbStruct = sizeof details;
  details.dwControlID = WaveVolumeControl(mixer.Get());
  // One channel treats the control as uniform, so a single value is read and written for all
  // channels.
  details.cChannels = 1;
  details.cMultipleItems = 0;
  details.cbDetails = sizeof value;
  details.paDetails = &value;
  if (mixerGetControlDetailsA(reinterpret_cast<HMIXEROBJ>(mixer.Get()), &details,
                              MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
    return false;
  value.dwValue = SteppedVolume(value.dwValue, step, up);
  // The same details structure, now holding the new value, is written back, so the write uses the
  // control ID and layout of the read.
  return mixerSetControlDetails(reinterpret_cast<HMIXEROBJ>(mixer.Get()), &details,
                                MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

bool GetProcessAffinity(HANDLE process, DWORD_PTR& processMask, DWORD_PTR& systemMask) {
  // False outside the NT family; the caller's masks are then left untouched.
  if (!WindowsVersion().Nt) return false;
  auto get =
      LookUpFunction<BOOL(WINAPI*)(HANDLE, PDWORD_PTR, PDWORD_PTR)>("kernel32.dll", "GetProcessAffinityMask");
  return get != nullptr && get(process, &processMask, &systemMask) != FALSE;
}

bool SetProcessAffinity(HANDLE process, DWORD_PTR mask) {
  if (!WindowsVersion().Nt) return false;
  auto set = LookUpFunction<BOOL(WINAPI*)(HANDLE, DWORD_PTR)>("kernel32.dll", "SetProcessAffinityMask");
  return set != nullptr && set(process, mask) != FALSE;
}

std::string GetAssociatedProgram(const std::string& fileName) {
  std::string extension = FileExtension(fileName);
  if (extension.empty()) return {};
  // The extension's default value names a file type, for example .txt may name txtfile. That
  // type's shell\open\command default value is the command line.
  std::string fileType = ClassesDefaultValue(extension);
  if (fileType.empty()) return {};
  std::string commandLine = ClassesDefaultValue(fileType + "\\shell\\open\\command");
  std::string program;
  // A command line containing a quote yields the text between its first two quotes, but only when
  // the first character is a quote; with a quote elsewhere the program stays empty.
  // "C:\App\app.exe" "%1" gives C:\App\app.exe.
  if (commandLine.find('"') != std::string::npos) {
    if (commandLine.front() == '"') program = commandLine.substr(1, commandLine.find('"', 1) - 1);
  } else if (IsExistingFile(commandLine)) {
    program = commandLine;
  } else {
    // Many programs register themselves unquoted, "C:\...\program.exe %1":
    // the program is then the text before the first space.
    program = commandLine.substr(0, commandLine.find(' '));
  }
  // The final check turns an empty result, or a path that is not an existing file, into empty
  // text.
  return IsExistingFile(program) ? program : std::string();
}

}  // namespace tarvolin
