// Opening results by their item type, dropped files, and the shell's own
// context menu for a result.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include "engine/Catalog.h"
#include "shell/TextRules.h"
#include "shell/engineunit.h"
#include "tasks/SystemCalls.h"
#include "tasks/Tasks.h"
#include "win/Text.h"

namespace tarvolin {
namespace {

using Microsoft::WRL::ComPtr;

struct TIdListDeleter {
  // The shell's item ID lists are released with CoTaskMemFree.
  void operator()(ITEMIDLIST* list) const noexcept { CoTaskMemFree(list); }
};
using TIdList = std::unique_ptr<ITEMIDLIST, TIdListDeleter>;

// The ANSI path is widened and parsed relative to folder; any failure gives a null list, so
// callers test the pointer rather than an HRESULT.
TIdList ParseIn(IShellFolder* folder, HWND owner, const std::string& path) {
  std::wstring name = win::WideFromAnsi(path);
  ITEMIDLIST* list = nullptr;
  if (FAILED(folder->ParseDisplayName(owner, nullptr, name.data(), nullptr, &list, nullptr))) return nullptr;
  return TIdList(list);
}

// Parsing against the desktop folder, the namespace's root, resolves a full file system path.
TIdList ParseShellPath(HWND owner, const std::string& path) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  return ParseIn(desktop.Get(), owner, path);
}

// The folder part without its trailing backslash, unless it is a root.
std::string FolderPart(const std::string& path) {
  // If FolderOf gives "C:\Dir\", the result is "C:\Dir"; "C:\" stays as it is, because the
  // character before its backslash is a colon.
  std::string folder = FolderOf(path);
  if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
  return folder;
}

ComPtr<IContextMenu> GetShellContextMenu(HWND owner, const std::string& path) {
  ComPtr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(&desktop))) return nullptr;
  ComPtr<IShellFolder> parent;
  TIdList item;
  // A path that differs from its folder part is an item inside that folder: the folder is bound as
  // the parent. Otherwise the path is its own folder, such as a drive root, and it is parsed
  // inside the drives folder (CSIDL_DRIVES).
  if (FolderPart(path) != path) {
    TIdList folder = ParseIn(desktop.Get(), owner, FolderOf(path));
    if (!folder || FAILED(desktop->BindToObject(folder.get(), nullptr, IID_PPV_ARGS(&parent))))
      return nullptr;
    // The name parsed in the parent is whatever follows FolderOf's text in the path.
    item = ParseIn(parent.Get(), owner, path.substr(FolderOf(path).size()));
  } else {
    LPITEMIDLIST computer = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_DRIVES, &computer))) return nullptr;
    // held owns the drives list, so it is freed on every return below.
    TIdList held(computer);
    if (FAILED(desktop->BindToObject(held.get(), nullptr, IID_PPV_ARGS(&parent)))) return nullptr;
    item = ParseIn(parent.Get(), owner, path);
  }
  if (!item) return nullptr;
  LPCITEMIDLIST items[] = {item.get()};
  ComPtr<IContextMenu> menu;
  if (FAILED(parent->GetUIObjectOf(owner, 1, items, IID_IContextMenu, nullptr,
                                   reinterpret_cast<void**>(menu.GetAddressOf()))))
    return nullptr;
  return menu;
}

}  // namespace

// With index >= 0, the row's record gives the type and the row's third line gives the path. A row
// of fewer than three lines gives an empty path and nothing opens. With a negative index no record
// exists, so a task does not run.
void TMainForm::OpenItem(int index, std::string path, int itemType) {
  TApplicationInfo* record = nullptr;
  if (index >= 0) {
    record = RowRecord(index);
    if (!record) return;
    itemType = record->Kind;
    std::vector<std::string> lines = RowLines(index);
    path = lines.size() >= 3 ? lines[2] : std::string();
  }
  if (path.empty()) return;
  switch (itemType) {
    case itConsoleProgram:
      // The path is passed as the ID-list path too, so the shell opens the shortcut itself instead
      // of a prompt wrapping it.
      if (IsPromptShortcut(path))
        ExecuteFile(path, "", path, "", false, false);
      else
        OpenConsoleProgram(path);
      break;
    case itTask:
      if (record) RunTask(record->Command);
      break;
    case itApplet: ExecuteFile("control.exe", AppletParameters(path), "", "", false, false); break;
    default: ExecuteFile(path, "", "", "", true, false); break;
  }
}

// In a window of its own that stays open when the program ends.
void TMainForm::OpenConsoleProgram(const std::string& path) {
  // /k keeps the console open after the program ends, and the quotes keep a path with spaces as
  // one argument.
  std::string commandLine = ComspecPath + " /k \"" + path + "\"";
  std::string folder = FolderOf(path);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.lpTitle = const_cast<char*>(path.c_str());
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  // The command line goes in as a writable buffer. The working folder is the program's folder, or
  // the inherited one when FolderOf gives nothing. Both handles are closed at once because the
  // process is not tracked.
  if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return;
  }
  std::string error = SystemErrorText(GetLastError());
  SystemCalls().MessageBoxA(Handle(), error.c_str(), ComspecPath.c_str(), MB_ICONERROR | MB_SYSTEMMODAL);
}

TAffinityContext TMainForm::AffinityContext() {
  return {MultiProcessor, Settings.SetAffinity, Settings.ReserveCPU, &LaunchedProcesses, Handle()};
}

bool TMainForm::ExecuteFile(const std::string& fileName, const std::string& parameters,
                            const std::string& idListPath, const std::string& verb, bool askAffinity,
                            bool notFromList) {
  // A mask of 0 means no affinity was chosen; a cancelled affinity question stops the launch and
  // returns false.
  std::uint32_t mask = 0;
  if (askAffinity) {
    const TAffinityChoice choice = AskProcessorAffinity(AffinityContext(), false, nullptr);
    if (choice.Cancelled) return false;
    mask = choice.Mask;
  }
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  TIdList list;
  std::string folder = FolderOf(fileName);
  // With an ID-list path the shell runs the parsed list and lpFile stays unset. Otherwise the file
  // name is used, with environment variables expanded.
  if (!idListPath.empty()) {
    list = ParseShellPath(Handle(), idListPath);
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.lpIDList = list.get();
  } else {
    info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_DOENVSUBST;
    info.lpFile = fileName.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    // The working folder is set only when the file's folder exists as a directory.
    DWORD attributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      info.lpDirectory = folder.c_str();
  }
  // A process handle is asked for only on a multiprocessor machine, so only there are launches
  // given an affinity and registered.
  if (MultiProcessor) info.fMask |= SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = Handle();
  info.nShow = SW_SHOWNORMAL;
  info.lpVerb = verb.empty() ? nullptr : verb.c_str();
  if (!SystemCalls().ShellExecuteExA(&info)) return false;
  if (info.hProcess) {
    if (mask != 0) ApplyProcessorAffinity(AffinityContext(), info.hProcess, mask);
    RegisterLaunchedProcess(info.hProcess, mask, fileName, notFromList);
  }
  return true;
}

// The register takes the handle; a launch it has no name for (no row
// selected, a row of fewer than three lines) closes it at once.
void TMainForm::RegisterLaunchedProcess(HANDLE process, std::uint32_t mask, const std::string& fileName,
                                        bool notFromList) {
  // The wrapper closes the handle on every path where it is not moved into the register.
  win::THandle handle(process);
  // Without a chosen mask, the process is recorded with the system's whole mask.
  if (mask == 0) mask = static_cast<std::uint32_t>(SystemAffinityMask);
  if (notFromList) {
    LaunchedProcesses.Add(LaunchedFileName(fileName), "", std::move(handle), mask);
    return;
  }
  const int selected = SelectedRow();
  if (selected == -1) return;
  const std::vector<std::string> lines = RowLines(selected);
  if (lines.size() >= 3) LaunchedProcesses.Add(lines[0], lines[1], std::move(handle), mask);
}

void TMainForm::WMDropFiles(HDROP drop) {
  // 0xFFFFFFFF asks for the file count. Each name gets up to 260 characters plus its null, and
  // each dropped file is launched with the affinity question. DragFinish then releases the drop.
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char name[261] = {};
    DragQueryFileA(drop, i, name, 260);
    ExecuteFile(name, "", "", "", true, true);
  }
  DragFinish(drop);
}

// IContextMenu2 draws the shell's own submenus (Send To, Open With) while
// the menu is tracked; the window hands it the menu messages meanwhile.
void TMainForm::ShowShellContextMenu(const std::string& path, int x, int y) {
  ComPtr<IContextMenu> menu = GetShellContextMenu(Handle(), path);
  if (!menu) return;
  win::TMenu popup(CreatePopupMenu());
  // The commands start at 1, so TrackPopupMenu's 0 means no choice; this is why 1 is taken off
  // again when invoking.
  if (FAILED(menu->QueryContextMenu(popup.Get(), 0, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME))) return;
  ComPtr<IContextMenu2> menu2;
  // If the menu has no IContextMenu2, menu2 stays null and no messages are forwarded.
  menu.As(&menu2);
  POINT at{x, y};
  // x and y are in the results list's client coordinates.
  ClientToScreen(Listbox, &at);
  // ContextMenu2 is set only while the menu is tracked, and cleared right after.
  ContextMenu2 = menu2.Get();
  UINT command =
      TrackPopupMenu(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
  ContextMenu2 = nullptr;
  if (command == 0) return;
  CMINVOKECOMMANDINFO invoke{};
  invoke.cbSize = sizeof invoke;
  invoke.hwnd = Handle();
  invoke.lpVerb = MAKEINTRESOURCEA(command - 1);
  invoke.nShow = SW_SHOWNORMAL;
  menu->InvokeCommand(&invoke);
}

}  // namespace tarvolin
