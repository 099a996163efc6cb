/*
 * Runs the shell's browse dialogs for a folder and for a network computer, each inside its own COM
 * scope. BrowseForFolder drops a start folder that no longer exists and turns the root text into
 * an item list. While its dialog is up, the thread's other windows are disabled and critical-error
 * boxes are off. Item lists and the name buffer come from the shell allocator and go back to it.
 * BrowseNetwork roots its dialog at the network folder and reads the chosen name from the
 * display-name buffer.
 */
#include "tasks/Browse.h"

#include <windows.h>

#include <shlobj.h>
#include <wrl/client.h>

#include <vector>

#include "tasks/SystemCalls.h"

namespace tarvolin {

namespace {

using Microsoft::WRL::ComPtr;

// The shell's dialogs need COM on the calling thread; the program's main
// thread may have it already.
class TComScope {
 public:
  // S_FALSE, when COM is already set up, still counts as success and needs its own CoUninitialize;
  // a failed call is not balanced.
  TComScope() : initialized_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~TComScope() {
    if (initialized_) CoUninitialize();
  }
  TComScope(const TComScope&) = delete;
  TComScope& operator=(const TComScope&) = delete;

 private:
  bool initialized_;
};

// While the dialog is up the program's other windows take no input, as for
// any modal dialog.
class TDisabledThreadWindows {
 public:
  TDisabledThreadWindows() {
    EnumThreadWindows(GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
  }
  ~TDisabledThreadWindows() {
    // A window may have been destroyed while the dialog ran, so only live ones are enabled again.
    for (HWND window : windows_)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }
  TDisabledThreadWindows(const TDisabledThreadWindows&) = delete;
  TDisabledThreadWindows& operator=(const TDisabledThreadWindows&) = delete;

 private:
  // Only visible, enabled windows are recorded, so a window disabled beforehand stays disabled
  // afterwards; returning TRUE keeps the enumeration going.
  static BOOL CALLBACK Disable(HWND window, LPARAM self) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      reinterpret_cast<TDisabledThreadWindows*>(self)->windows_.push_back(window);
      EnableWindow(window, FALSE);
    }
    return TRUE;
  }
  std::vector<HWND> windows_;
};

// TRUE tells the dialog that folder is a path string, not an item list; it points into the
// caller's string, which outlives the dialog.
int CALLBACK SelectInitialFolder(HWND dialog, UINT message, LPARAM, LPARAM folder) {
  if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, folder);
  return 0;
}

bool IsExistingFolder(const std::string& folder) {
  DWORD attributes = GetFileAttributesA(folder.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

bool BrowseForFolder(const std::string& title, const std::wstring& root, std::string& folder) {
  // A stale start folder is dropped so the dialog opens at its root rather than at nothing.
  if (!folder.empty() && !IsExistingFolder(folder)) folder.clear();
  TComScope com;
  ComPtr<IMalloc> allocator;
  if (FAILED(SHGetMalloc(&allocator))) return false;
  // One MAX_PATH buffer serves first as the display name and then as the chosen path.
  char* buffer = static_cast<char*>(allocator->Alloc(MAX_PATH));
  if (buffer == nullptr) return false;
  buffer[0] = '\0';

  LPITEMIDLIST rootItems = nullptr;
  if (!root.empty()) {
    ComPtr<IShellFolder> desktop;
    if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
      std::wstring name = root;
      // ParseDisplayName takes a writable string, hence the copy; when no item list comes back,
      // the dialog starts at the desktop.
      desktop->ParseDisplayName(OwnerWindow(), nullptr, name.data(), nullptr, &rootItems, nullptr);
    }
  }

  BROWSEINFOA info{};
  info.hwndOwner = OwnerWindow();
  info.pidlRoot = rootItems;
  info.pszDisplayName = buffer;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  if (!folder.empty()) {
    info.lpfn = SelectInitialFolder;
    info.lParam = reinterpret_cast<LPARAM>(folder.c_str());
  }

  LPITEMIDLIST chosen = nullptr;
  {
    TDisabledThreadWindows disabled;
    // Stops the system's critical-error boxes, such as those for an empty drive, while browsing;
    // the old mode is restored, and the block's end enables the windows again.
    UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    chosen = SHBrowseForFolderA(&info);
    SetErrorMode(errorMode);
  }

  bool done = false;
  if (chosen) {
    // The path overwrites the display name in buffer; a choice without a file-system path leaves
    // done false.
    if (SHGetPathFromIDListA(chosen, buffer)) {
      folder = buffer;
      done = true;
    }
    allocator->Free(chosen);
  }
  if (rootItems) allocator->Free(rootItems);
  allocator->Free(buffer);
  return done;
}

void BrowseNetwork(const std::string& title, std::string& computerName) {
  // Cleared first, so a cancel or a failed allocator leaves the name empty.
  computerName.clear();
  TComScope com;
  ComPtr<IMalloc> allocator;
  if (FAILED(SHGetMalloc(&allocator))) return;
  LPITEMIDLIST network = nullptr;
  // Without the network folder the dialog opens at the desktop.
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETWORK, &network))) network = nullptr;
  char name[MAX_PATH + 1] = {};
  BROWSEINFOA info{};
  info.pidlRoot = network;
  info.pszDisplayName = name;
  info.lpszTitle = title.c_str();
  // Only computers can be chosen, and the result is the display name, not an item path.
  info.ulFlags = BIF_BROWSEFORCOMPUTER | BIF_RETURNFSANCESTORS;
  LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
  if (chosen) {
    computerName = name;
    allocator->Free(chosen);
  }
  if (network) allocator->Free(network);
}

}  // namespace tarvolin
