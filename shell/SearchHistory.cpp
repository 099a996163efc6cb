#include "SearchHistory.h"

#include <algorithm>

#include "core/AnsiText.h"

namespace tarvolin {
namespace {

// Attaches the box again whatever happens while it is detached.
class TDetachedBox {
 public:
  explicit TDetachedBox(THistoryBox& box) : box_(box) { box_.Detach(); }
  ~TDetachedBox() { box_.Attach(); }
  TDetachedBox(const TDetachedBox&) = delete;
  TDetachedBox& operator=(const TDetachedBox&) = delete;

 private:
  THistoryBox& box_;
};

}  // namespace

const char* HistorySectionForTag(int tag) noexcept {
  return tag == 1 ? "TaskHistory" : tag == 2 ? "WebHistory" : "History";
}

std::vector<std::string> TSearchHistory::ReadSection(const TIniFile& ini, std::string_view section) {
  std::vector<std::string> entries;
  for (size_t i = 0;; ++i) {
    std::string value = ini.ReadString(section, std::to_string(i), "");
    if (value.empty()) break;
    entries.push_back(std::move(value));
  }
  return entries;
}

void TSearchHistory::WriteTo(TIniFile& ini) const {
  if (section_.empty()) return;
  ini.EraseSection(section_);
  TIniSection& target = ini.AppendSection(section_);
  // Values are read back without their outer blanks, and an empty one ends
  // the list: a blank entry would hide every entry after it.
  size_t key = 0;
  for (const std::string& entry : List)
    if (!TrimBlanks(entry).empty()) target.Append(std::to_string(key++), entry);
}

void TSearchHistory::Select(const std::string& settingsFile, std::string_view section, THistoryBox& box) {
  if (SameText(section, section_)) return;
  TIniFile ini = TIniFile::LoadForUpdate(settingsFile);
  WriteTo(ini);
  section_ = section;
  List = ReadSection(ini, section_);
  box.SetItems(List);
  ini.Save(settingsFile);
}

void TSearchHistory::Add(const std::string& text, THistoryBox& box) {
  if (text.size() < HistoryMinimumLength || TrimBlanks(text).empty()) return;
  auto held = std::find_if(List.begin(), List.end(), [&](const std::string& e) { return SameText(e, text); });
  if (held != List.end()) {
    std::rotate(held, held + 1, List.end());
    return;
  }
  TDetachedBox detached(box);
  // A list read from a hand-edited file may hold more than the capacity; it
  // shrinks back instead of growing with every search.
  while (List.size() >= HistoryCapacity) {
    box.RemoveItem(List.front());
    List.erase(List.begin());
  }
  List.push_back(text);
  box.AddItem(text);
  box.SelectText(text);
}

}  // namespace tarvolin
