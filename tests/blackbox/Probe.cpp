// The black-box tests' eyes inside Wine: prepares the data folder, starts
// programs on the "shell" desktop, and reports what the running program's
// window shows, as JSON on standard output. It never drives the program:
// keys and clicks come from the X display.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Catalog.h"
#include "engine/CatalogFixture.h"

namespace {

// Every command except prepare and folder switches to this desktop, and programs are started on
// it.
constexpr wchar_t DesktopName[] = L"shell";

std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Utf8(const wchar_t* text) {
  char out[4096] = {};
  // The fixed 4096-byte buffer bounds the text returned; it starts zeroed, so a failed conversion
  // yields an empty string.
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return out;
}

// Wide messages: Wine hands texts between processes as UTF-16.
std::string WindowText(HWND window) {
  wchar_t text[1024] = {};
  // With SMTO_ABORTIFHUNG and 5000 ms, a hung program cannot stall the probe; the buffer is
  // zeroed, so a failure yields empty text.
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      nullptr);
  return Utf8(text);
}

std::string ItemText(HWND control, UINT message, int index) {
  wchar_t text[2048] = {};
  // LB_GETTEXT and CB_GETLBTEXT both copy the item at index into lParam, which must hold it within
  // 2048 characters.
  SendMessageW(control, message, index, reinterpret_cast<LPARAM>(text));
  return Utf8(text);
}

// A tool bar button's rectangle on the screen, asked for through memory in
// the program's own process, where the tool bar writes it.
RECT ToolButtonRect(HWND toolBar, int id) {
  RECT rect{};
  DWORD pid = 0;
  GetWindowThreadProcessId(toolBar, &pid);
  // TB_GETRECT writes through a pointer that must be valid in the tool bar's process, so the RECT
  // is allocated there and read back.
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  // Without access the result is the empty rectangle at 0,0, returned unmapped.
  if (!process) return rect;
  void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  if (remote && SendMessageA(toolBar, 0x433 /* TB_GETRECT */, id, reinterpret_cast<LPARAM>(remote)))
    ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  // The tool bar answers in its client coordinates; mapping them to the desktop gives screen
  // coordinates, the same as Rect.
  MapWindowPoints(toolBar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::string ClassOf(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string Rect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  std::ostringstream out;
  out << "[" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "]";
  return out.str();
}

bool EnterDesktop() {
  HDESK desktop = OpenDesktopW(DesktopName, 0, FALSE, GENERIC_ALL);
  // SetThreadDesktop succeeds only while the thread owns no windows or hooks, so this runs before
  // the probe touches any window.
  return desktop && SetThreadDesktop(desktop);
}

std::string DataFolder() {
  char path[MAX_PATH] = {};
  SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, path);
  // The trailing backslash lets callers append file names directly.
  return std::string(path) + "\\Tarvolin\\";
}

// Lines of "type<TAB>name<TAB>path<TAB>description".
int Prepare(const char* listFile) {
  std::string folder = DataFolder();
  // Only the last level is created, and the failure when it already exists is ignored.
  CreateDirectoryA(folder.c_str(), nullptr);
  std::vector<tarvolin::test::TTestEntry> entries;
  std::ifstream in(listFile);
  std::string line;
  while (std::getline(in, line)) {
    // Files written on Windows leave a CR at the end of each line, and getline does not remove it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    // Missing trailing fields become empty and extra ones are dropped, so each line gives exactly
    // four.
    fields.resize(4);
    entries.push_back({std::stoi(fields[0]), fields[1], fields[2], fields[3]});
  }
  // BuildCatalog writes the New files; each is then renamed onto its name without New, replacing
  // any older file.
  tarvolin::test::BuildCatalog(folder, entries);
  using namespace tarvolin::catalog_files;
  const std::pair<const char*, const char*> swaps[] = {
      {NewCatalog, Catalog}, {NewDictionary, Dictionary}, {NewPostings, Postings}};
  for (const auto& [from, to] : swaps)
    if (!MoveFileExA((folder + from).c_str(), (folder + to).c_str(), MOVEFILE_REPLACE_EXISTING)) return 2;
  // The folder path is what the caller reads from this command.
  std::printf("%s\n", folder.c_str());
  return 0;
}

PROCESS_INFORMATION StartOnDesktop(int argc, char** argv) {
  std::string commandLine;
  // Each argument is wrapped in quotes so that spaces survive; for example, a b.exe and x become
  // "a b.exe" "x".
  for (int i = 0; i < argc; ++i) commandLine += std::string(i ? " \"" : "\"") + argv[i] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  std::string desktop = "shell";
  // lpDesktop is a writable char pointer, hence the local string rather than a literal.
  startup.lpDesktop = desktop.data();
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    std::fprintf(stderr, "probe: cannot start %s (%lu)\n", argv[0], GetLastError());
  return process;
}

struct TWindows {
  DWORD pid;
  int count = 0;
};

// Counts top-level windows on this desktop whose owner is pid, hidden ones included.
int CountWindows(DWORD pid) {
  TWindows found{pid};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<TWindows*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == f->pid) ++f->count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found.count;
}

// Starts the program and waits for it: its exit code, and how many windows
// it was seen to own meanwhile.
int Run(int argc, char** argv) {
  PROCESS_INFORMATION process = StartOnDesktop(argc, argv);
  if (!process.hProcess) return 2;
  int most = 0;
  DWORD start = GetTickCount();
  // It polls every millisecond and keeps the highest count, because windows can open and close
  // before the process exits.
  while (WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
    most = std::max(most, CountWindows(process.dwProcessId));
    // After 30 seconds the wait stops, and the program is left running; its exit code then prints
    // as STILL_ACTIVE, 259.
    if (GetTickCount() - start > 30000) break;
  }
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("{\"exit\":%lu,\"windows\":%d}\n", code, most);
  return 0;
}

HWND MainWindow() {
  // The program's main window is found by class name among the top-level windows of the probe's
  // desktop.
  return FindWindowA("TMainForm", nullptr);
}

int State() {
  HWND main = MainWindow();
  if (!main) {
    std::printf("{\"exists\":false}\n");
    return 0;
  }
  DWORD pid = 0;
  // Using the program's thread id, GetGUIThreadInfo reports that thread's focus and active window,
  // which this process's own GetFocus could not.
  DWORD thread = GetWindowThreadProcessId(main, &pid);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(thread, &gui);
  // These ids must match the program's controls. A missing one gives a null handle, which shows as
  // [0,0,0,0], empty text or false.
  HWND toolBar = GetDlgItem(main, 1000);
  // The edit is looked up inside the tool bar, and focusInEdit tests whether the focused window is
  // its child, as a combo box's inner edit is.
  HWND edit = GetDlgItem(toolBar, 1001);
  HWND panel = GetDlgItem(main, 1002);
  HWND list = GetDlgItem(main, 1006);
  HWND previous = GetDlgItem(panel, 1003), next = GetDlgItem(panel, 1004);
  HWND schedule = GetDlgItem(panel, 1005), historyPicture = GetDlgItem(toolBar, 1009);
  std::ostringstream out;
  out << "{\"exists\":true,\"pid\":" << pid << ",\"visible\":" << (IsWindowVisible(main) ? "true" : "false")
      << ",\"foreground\":" << (GetForegroundWindow() == main ? "true" : "false")
      << ",\"active\":" << (gui.hwndActive == main ? "true" : "false")
      << ",\"focusInEdit\":" << (gui.hwndFocus && GetParent(gui.hwndFocus) == edit ? "true" : "false")
      << ",\"focusClass\":" << Json(gui.hwndFocus ? ClassOf(gui.hwndFocus) : "") << ",\"rect\":" << Rect(main)
      << ",\"edit\":" << Json(WindowText(edit)) << ",\"status\":" << Json(WindowText(panel))
      << ",\"next\":" << (IsWindowEnabled(next) ? "true" : "false") << ",\"nextRect\":" << Rect(next)
      << ",\"previous\":" << (IsWindowEnabled(previous) ? "true" : "false")
      << ",\"previousRect\":" << Rect(previous)
      << ",\"schedule\":" << (IsWindowEnabled(schedule) ? "true" : "false")
      << ",\"scheduleRect\":" << Rect(schedule) << ",\"historyPictureRect\":" << Rect(historyPicture)
      << ",\"toolBar\":" << Rect(toolBar) << ",\"listRect\":" << Rect(list);
  const int buttons[] = {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108};
  out << ",\"checked\":{";
  // Each button's checked state prints as 1 or 0, from the tool bar's answer to message 0x40A.
  for (int id : buttons)
    out << (id == buttons[0] ? "" : ",") << "\"" << id
        << "\":" << (SendMessageA(toolBar, 0x40A, id, 0) ? 1 : 0);
  out << "},\"buttonRects\":{";
  for (int id : buttons) {
    RECT r = ToolButtonRect(toolBar, id);
    out << (id == buttons[0] ? "" : ",") << "\"" << id << "\":[" << r.left << "," << r.top << "," << r.right
        << "," << r.bottom << "]";
  }
  // If the list is missing, LB_GETCOUNT fails with -1 and both row loops run zero times.
  int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  // selected is -1 when no row is chosen.
  out << "},\"selected\":" << static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)) << ",\"rows\":[";
  for (int i = 0; i < count; ++i) out << (i ? "," : "") << Json(ItemText(list, LB_GETTEXT, i));
  out << "],\"rowRects\":[";  // on the screen
  for (int i = 0; i < count; ++i) {
    RECT r{};
    // Item rectangles come in the list's client coordinates and are mapped to the screen like the
    // other rects.
    SendMessageA(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(list, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    out << (i ? "," : "") << "[" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "]";
  }
  // The history is the edit combo's drop-down items, in list order.
  int entries = static_cast<int>(SendMessageA(edit, CB_GETCOUNT, 0, 0));
  out << "],\"history\":[";
  for (int i = 0; i < entries; ++i) out << (i ? "," : "") << Json(ItemText(edit, CB_GETLBTEXT, i));
  out << "]}";
  std::printf("%s\n", out.str().c_str());
  return 0;
}

// The notification area and the icons in it.
int Tray() {
  // If no window of the taskbar class is found, tray prints as null and children as empty.
  HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
  std::ostringstream out;
  out << "{\"tray\":" << (tray ? Rect(tray) : "null") << ",\"children\":[";
  bool first = true;
  for (HWND child = tray ? GetWindow(tray, GW_CHILD) : nullptr; child;
       child = GetWindow(child, GW_HWNDNEXT)) {
    out << (first ? "" : ",") << "{\"class\":" << Json(ClassOf(child))
        << ",\"text\":" << Json(WindowText(child)) << ",\"rect\":" << Rect(child)
        << ",\"visible\":" << (IsWindowVisible(child) ? "true" : "false") << "}";
    first = false;
  }
  out << "]}";
  std::printf("%s\n", out.str().c_str());
  return 0;
}

int TopWindows() {
  std::ostringstream out;
  out << "[";
  bool first = true;
  // Walks the top-level windows in z-order from the top, skipping hidden ones.
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!IsWindowVisible(w)) continue;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    out << (first ? "" : ",") << "{\"class\":" << Json(ClassOf(w)) << ",\"text\":" << Json(WindowText(w))
        << ",\"pid\":" << pid << ",\"rect\":" << Rect(w) << "}";
    first = false;
  }
  out << "]";
  std::printf("%s\n", out.str().c_str());
  return 0;
}

// A button of a top-level window, found by their texts.
int Button(const char* title, const char* text) {
  // The window title and the button caption must both match exactly; if either is missing, rect is
  // null and the exit code is 1.
  HWND window = FindWindowA(nullptr, title);
  HWND button = window ? FindWindowExA(window, nullptr, "Button", text) : nullptr;
  std::printf("{\"rect\":%s}\n", button ? Rect(button).c_str() : "null");
  return button ? 0 : 1;
}

// The first visible control of a class anywhere inside a window (on a
// dialog's pages too).
int Control(const char* title, const char* cls) {
  struct TSearch {
    const char* cls;
    HWND found = nullptr;
  } search{cls};
  // EnumChildWindows visits all descendants, not just direct children; the first visible one whose
  // class matches, ignoring case, stops the walk.
  if (HWND window = FindWindowA(nullptr, title))
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<TSearch*>(data);
          if (_stricmp(ClassOf(child).c_str(), s->cls) != 0 || !IsWindowVisible(child)) return TRUE;
          s->found = child;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
  std::printf("{\"rect\":%s}\n", search.found ? Rect(search.found).c_str() : "null");
  return search.found ? 0 : 1;
}

int SetClipboard(const char* text) {
  if (!OpenClipboard(nullptr)) return 2;
  EmptyClipboard();
  size_t size = std::strlen(text) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  // The copy includes the terminating null, which CF_TEXT needs; after SetClipboardData, the
  // system owns the memory.
  std::memcpy(GlobalLock(memory), text, size);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
  return 0;
}

int GetClipboard() {
  if (!OpenClipboard(nullptr)) return 2;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    // The text is copied while the data is locked, since the pointer is valid only until
    // GlobalUnlock.
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  CloseClipboard();
  std::printf("{\"text\":%s}\n", Json(text).c_str());
  return 0;
}

int Wait(const char* pid, const char* ms) {
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, std::stoul(pid));
  // A process that cannot be opened counts as ended, with exit 0. If ms runs out first, ended is
  // false and exit reads STILL_ACTIVE.
  bool ended = !process || WaitForSingleObject(process, std::stoul(ms)) == WAIT_OBJECT_0;
  DWORD code = 0;
  if (process) GetExitCodeProcess(process, &code);
  if (process) CloseHandle(process);
  std::printf("{\"ended\":%s,\"exit\":%lu}\n", ended ? "true" : "false", code);
  return 0;
}

int Kill(const char* pid) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, std::stoul(pid));
  // A process that is already gone still gives exit code 0, so kill can be repeated.
  if (!process) return 0;
  // It exits with code 9, and the wait of up to 10 seconds lets it be gone before the probe
  // returns.
  TerminateProcess(process, 9);
  WaitForSingleObject(process, 10000);
  CloseHandle(process);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit 2 means bad usage or a failed start, and 3 means the desktop could not be entered.
  if (argc < 2) return 2;
  std::string command = argv[1];
  // prepare and folder touch only files, so they run before the desktop switch.
  if (command == "prepare" && argc == 3) return Prepare(argv[2]);
  if (command == "folder") {
    std::printf("%s\n", DataFolder().c_str());
    return 0;
  }
  if (!EnterDesktop()) {
    std::fprintf(stderr, "probe: no desktop \"shell\"\n");
    return 3;
  }
  if (command == "start" && argc >= 3) {
    PROCESS_INFORMATION process = StartOnDesktop(argc - 2, argv + 2);
    // Ready once its message loop waits for input, its window made.
    if (process.hProcess) WaitForInputIdle(process.hProcess, 20000);
    std::printf("{\"pid\":%lu}\n", process.dwProcessId);
    return process.hProcess ? 0 : 2;
  }
  if (command == "run" && argc >= 3) return Run(argc - 2, argv + 2);
  if (command == "state") return State();
  if (command == "hold") {  // keeps the desktop open between the programs under test
    Sleep(INFINITE);
    return 0;
  }
  if (command == "tray") return Tray();
  if (command == "windows") return TopWindows();
  // Each command needs its exact argument count; any other combination falls through to exit code
  // 2.
  if (command == "clipboard-set" && argc == 3) return SetClipboard(argv[2]);
  if (command == "clipboard-get") return GetClipboard();
  if (command == "button" && argc == 4) return Button(argv[2], argv[3]);
  if (command == "control" && argc == 4) return Control(argv[2], argv[3]);
  if (command == "wait" && argc == 4) return Wait(argv[2], argv[3]);
  if (command == "kill" && argc == 3) return Kill(argv[2]);
  return 2;
}
