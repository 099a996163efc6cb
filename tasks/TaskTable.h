// The list of built-in tasks: the user's tasks.ini in the data folder, or
// the default table when that file is missing or holds no section. The
// indexer loads it once per run, reads every task and frees it again.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/IniFile.h"

namespace tarvolin {

// The task file as read through TIniFile, except that a section name that
// comes again joins the first section of that name (one task each), and a
// value in matching quotes loses them. Section and key names are compared
// without regard to case; the first of repeated keys wins.
class TTaskTable {
 public:
  void LoadFromText(std::string_view text);
  // The 53 built-in tasks, in their order.
  void LoadDefaults();
  void Clear();

  int Count() const noexcept { return static_cast<int>(sections_.size()); }
  // Outside 0..Count()-1 the outputs stay as they were and the result is
  // false; inside they are filled, and the result says whether the task has
  // both a name and a command.
  bool GetTask(int index, std::string& name, std::string& description, std::string& command) const;
  // The value of a key, empty when the section or the key is missing.
  std::string Value(std::string_view section, std::string_view key) const;

 private:
  TIniSection& AddSection(std::string_view name);
  const TIniSection* FindSection(std::string_view name) const;
  static std::string FindValue(const TIniSection& section, std::string_view key);

  std::vector<TIniSection> sections_;
  std::unordered_map<std::string, size_t> index_;  // lower-cased name -> position
};

// The task file's name inside the data folder.
inline constexpr const char* TaskFileName = "tasks.ini";

// Folder ends with a path separator. Returns the number of tasks; a file
// that cannot be read counts as missing.
int LoadTasks(const std::string& folder);
bool GetTask(int index, std::string& name, std::string& description, std::string& command);
void FreeTasks();

}  // namespace tarvolin
