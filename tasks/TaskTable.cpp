/*
 * Keeps the task list as INI-style sections in file order, one per task, each with a Description
 * and a Task value. LoadTasks reads the task file from the folder and falls back to 53 built-in
 * tasks when the loaded table has no task. It keeps the table in a file-level pointer that GetTask
 * reads and FreeTasks releases. Section names are matched without regard to case, through an index
 * from the lowercased name to the section's position.
 */
#include "tasks/TaskTable.h"

#include <memory>

#include "core/AnsiText.h"
#include "core/Errors.h"
#include "core/FileStream.h"

namespace tarvolin {

namespace {

struct TDefaultTask {
  const char* Name;
  const char* Description;  // nullptr: derived from the name
  const char* Command;
};

// Tasks 8 to 35 open special folders: "Open " + Name unless given.
struct TFolderTask {
  const char* Name;
  int Folder;
  const char* Description;
};

// Tasks 1 to 7: programs started through action 1, then the CD and Recycle Bin actions.
constexpr TDefaultTask LeadingTasks[] = {
    {"Control Panel", "Launch Control Panel", "1(rundll32.exe;shell32.dll,Control_RunDLL)"},
    {"Format Floppy Disk", "Format Floppy Disk", "1(rundll32.exe;shell32.dll,SHFormatDrive)"},
    {"Copy Floppy Disk", "Copy Floppy Disk", "1(rundll32.exe;diskcopy.dll,DiskCopyRunDll)"},
    {"Task Manager", "Launch Task Manager", "1(taskmgr.exe;)"},
    {"Open CD", "Open CD Drive", "2"},
    {"Close CD", "Close CD Drive", "3"},
    {"Empty Recycle Bin", "Empty Recycle Bin Folder", "4"},
};

// Folder is the CSIDL passed as action 5's argument; for example, Desktop Folder becomes command
// 5(0) with the description Open Desktop Folder.
constexpr TFolderTask FolderTasks[] = {
    {"Desktop Folder", 0, nullptr},
    {"Internet Folder", 1, "Launch Internet Explorer"},
    {"Programs Folder", 2, nullptr},
    {"Controls Folder", 3, "Launch Control Panel"},
    {"Printers and Faxes Folder", 4, nullptr},
    {"My Documents Folder", 5, nullptr},
    {"Favorites Folder", 6, "Open favorites Folder"},
    {"Startup Folder", 7, nullptr},
    {"My Recent Documents Folder", 8, nullptr},
    {"SendTo Folder", 9, nullptr},
    {"Recycle Bin Folder", 10, nullptr},
    {"Start Menu Folder", 11, nullptr},
    {"Desktop Directory Folder", 16, nullptr},
    {"My Computer Folder", 17, nullptr},
    {"My Network Places Folder", 18, nullptr},
    {"NetHood Folder", 19, nullptr},
    {"Fonts Folder", 20, nullptr},
    {"Templates Folder", 21, nullptr},
    {"Common Start Menu Folder", 22, nullptr},
    {"Common Programs Folder", 23, nullptr},
    {"Common Startup Folder", 24, nullptr},
    {"Common Desktop Directory Folder", 25, nullptr},
    {"Application Data Folder", 26, nullptr},
    {"PrintHood Folder", 27, nullptr},
    {"Common Favorites Folder", 31, nullptr},
    {"Temporary Internet Files Folder", 32, nullptr},
    {"Cookies Folder", 33, nullptr},
    {"History Folder", 34, nullptr},
};

// Tasks 36 to 53 carry the actions 6 to 23 in order; the description is the
// name unless given.
constexpr TDefaultTask ActionTasks[] = {
    {"Screen Saver", "Activate Screen Saver", "6"},
    {"Browse Network", nullptr, "7"},
    {"Browse for Folder", nullptr, "8"},
    {"Show or Hide Desktop Icons", nullptr, "9"},
    {"Show or Hide Toolbar", nullptr, "10"},
    {"Show or Hide Start Button", nullptr, "11"},
    {"Enable or Disable Desktop Icons", nullptr, "12"},
    {"Enable or Disable Toolbar", nullptr, "13"},
    {"Enable or Disable Start Button", nullptr, "14"},
    {"Empty Clipboard", nullptr, "15"},
    {"Increase Master Volume", nullptr, "16"},
    {"Decrease Master Volume", nullptr, "17"},
    {"Delete Temporary Internet Files", nullptr, "18"},
    {"Arrange Desktop", "Arrange Desktop Icons", "19"},
    {"Power Status", "Get Power Status", "20"},
    {"Transparent Window", "Make a Window Transparent under the Mouse Cursor", "21"},
    {"Show or Hide Window", "Show or Hide a Window under the Mouse Cursor", "22"},
    {"Smiling Window", "Make a Window Smile under the Mouse Cursor", "23"},
};

// These are the value keys of each task section; Task holds the command text.
constexpr const char* DescriptionKey = "Description";
constexpr const char* CommandKey = "Task";

// A task file larger than this is not a task file; it is skipped like a
// missing one rather than read into memory.
constexpr int64_t MaxTaskFileSize = 16 * 1024 * 1024;

// A value in matching quotes loses them, as in other INI readers.
std::string_view Unquote(std::string_view value) {
  // For example, 'abc' and "abc" both give abc, while "abc' and a lone quote stay as they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::string ReadTaskFile(const std::string& fileName) {
  // A missing, empty, oversized or unreadable file yields empty text. That text parses to no
  // sections, so LoadTasks brings in the defaults.
  if (!FileExists(fileName)) return {};
  try {
    // An editor may hold the file open for writing while we read it.
    TFileStream file(fileName, TFileMode::OpenShared);
    int64_t size = file.Size();
    if (size <= 0 || size > MaxTaskFileSize) return {};
    std::string text(static_cast<size_t>(size), '\0');
    file.ReadBuffer(text.data(), size);
    return text;
  } catch (const ECoreError&) {
    return {};
  }
}

// The table LoadTasks builds and GetTask reads; it is null before loading and after FreeTasks.
std::unique_ptr<TTaskTable> LoadedTable;

}  // namespace

void TTaskTable::Clear() {
  sections_.clear();
  index_.clear();
}

TIniSection& TTaskTable::AddSection(std::string_view name) {
  // Names that differ only in case share one section, which keeps the first spelling and position;
  // LoadFromText appends later values to it.
  std::string key = AnsiLowerCase(name);
  auto found = index_.find(key);
  if (found != index_.end()) return sections_[found->second];
  index_.emplace(std::move(key), sections_.size());
  // The returned reference points into sections_, and the next AddSection may move that vector, so
  // a caller must finish with it before adding another section.
  sections_.push_back(TIniSection{std::string(name), {}});
  return sections_.back();
}

const TIniSection* TTaskTable::FindSection(std::string_view name) const {
  auto found = index_.find(AnsiLowerCase(name));
  return found == index_.end() ? nullptr : &sections_[found->second];
}

std::string TTaskTable::FindValue(const TIniSection& section, std::string_view key) {
  // When the key is not found, the result is empty text, the same as an empty value.
  const std::string* value = section.Find(key);
  return value ? *value : std::string();
}

void TTaskTable::LoadFromText(std::string_view text) {
  // Clearing first keeps a reload from mixing old and new tasks; values are stored with matching
  // quotes removed.
  Clear();
  const TIniFile file = TIniFile::Parse(text);
  for (const TIniSection& section : file.Sections()) {
    TIniSection& task = AddSection(section.Name);
    for (const auto& [key, value] : section.Values) task.Values.emplace_back(key, Unquote(value));
  }
}

void TTaskTable::LoadDefaults() {
  Clear();
  // Every default section gets its Description value, then its Task value.
  auto add = [this](const std::string& name, const std::string& description, const std::string& command) {
    TIniSection& section = AddSection(name);
    section.Values.emplace_back(DescriptionKey, description);
    section.Values.emplace_back(CommandKey, command);
  };
  for (const TDefaultTask& task : LeadingTasks) add(task.Name, task.Description, task.Command);
  for (const TFolderTask& task : FolderTasks)
    add(task.Name, task.Description ? task.Description : std::string("Open ") + task.Name,
        "5(" + std::to_string(task.Folder) + ")");
  // 7 leading, 28 folder and 18 action tasks make 53, numbered in this order.
  for (const TDefaultTask& task : ActionTasks)
    add(task.Name, task.Description ? task.Description : task.Name, task.Command);
}

bool TTaskTable::GetTask(int index, std::string& name, std::string& description, std::string& command) const {
  // index is the section's position in load order. For a valid index the outputs are filled even
  // when false is returned, which happens when the name or the command is empty.
  if (index < 0 || index >= Count()) return false;
  const TIniSection& section = sections_[static_cast<size_t>(index)];
  name = section.Name;
  description = FindValue(section, DescriptionKey);
  command = FindValue(section, CommandKey);
  return !name.empty() && !command.empty();
}

std::string TTaskTable::Value(std::string_view section, std::string_view key) const {
  const TIniSection* found = FindSection(section);
  return found ? FindValue(*found, key) : std::string();
}

int LoadTasks(const std::string& folder) {
  auto table = std::make_unique<TTaskTable>();
  table->LoadFromText(ReadTaskFile(folder + TaskFileName));
  if (table->Count() == 0) table->LoadDefaults();
  // The old table stays in place until the new one is fully built.
  LoadedTable = std::move(table);
  return LoadedTable->Count();
}

bool GetTask(int index, std::string& name, std::string& description, std::string& command) {
  // False before LoadTasks and after FreeTasks.
  return LoadedTable && LoadedTable->GetTask(index, name, description, command);
}

void FreeTasks() {
  LoadedTable.reset();
}

}  // namespace tarvolin
