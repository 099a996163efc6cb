// The search histories: one list per kind of search, kept in its own section
// of the settings file, oldest entry first. The search box's drop-down list
// shows the same entries; the box is reached through THistoryBox so that the
// rules stay portable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/IniFile.h"

namespace tarvolin {

inline constexpr size_t HistoryCapacity = 100;
inline constexpr size_t HistoryMinimumLength = 5;

// The section of a search box category tag: 0 (Executables, Files and All)
// "History", 1 (Tasks) "TaskHistory", 2 (Web) "WebHistory".
const char* HistorySectionForTag(int tag) noexcept;

// The search box as the histories see it.
class THistoryBox {
 public:
  virtual ~THistoryBox() = default;
  // Stops reporting text changes as searches until Attach; the history puts
  // into the box a text the user has already searched.
  virtual void Detach() = 0;
  virtual void Attach() = 0;
  virtual void SetItems(const std::vector<std::string>& items) = 0;
  virtual void AddItem(const std::string& text) = 0;
  virtual void RemoveItem(const std::string& text) = 0;  // when it is there
  virtual void SelectText(const std::string& text) = 0;
};

class TSearchHistory {
 public:
  // The section whose entries List holds; empty until the first Select.
  const std::string& Section() const noexcept { return section_; }
  // HistoryList: the current history, oldest first.
  std::vector<std::string> List;

  // Reads the section's entries, from key "0" upward until a key yields an
  // empty value.
  static std::vector<std::string> ReadSection(const TIniFile& ini, std::string_view section);
  // Replaces the current section by List under "0", "1", ...
  void WriteTo(TIniFile& ini) const;

  // Makes section current. When it is another section than the current one
  // (ignoring case), the current one is written to the settings file, List
  // is read from section and shown in the box, and the file is saved whole;
  // the same section keeps List as it is, with what was added since the last
  // save. Raises EStreamError when the file is there but cannot be read
  // (nothing has changed then), or when it cannot be saved (List and the box
  // have changed by then).
  void Select(const std::string& settingsFile, std::string_view section, THistoryBox& box);

  // Stores a search: texts of fewer than 5 characters, or only blanks, are
  // not stored; one held
  // already (ignoring case) moves to the end; otherwise it is appended to List
  // and the box, and while the history is full its oldest entries go, from
  // the box as well.
  void Add(const std::string& text, THistoryBox& box);

 private:
  std::string section_;
};

}  // namespace tarvolin
