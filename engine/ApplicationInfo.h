// The record that carries one result or the status line from the search
// thread to the main window, where it lives on with its row of the results
// list. The sender allocates it; the receiver owns and frees it.
#pragma once

#include <cstdint>
#include <string>

namespace tarvolin {

// A highlight: Start is the 1-based position of the first marked character,
// End the position just after the last; Start 0 marks nothing.
struct TMark {
  uint8_t Start = 0;
  uint8_t End = 0;
};

struct TApplicationInfo {
  static constexpr int8_t StatusKind = -1;

  int8_t Kind = StatusKind;  // the entry's item type, or -1 for the status line
  std::string Text;          // name, CR LF, description, CR LF, path (or "Function"); or the status
  std::string Command;       // a task's command
  void* Icon = nullptr;      // HICON, owned by the record
  TMark NameMark;            // a status line keeps HasNext and HasPrevious here
  TMark DescriptionMark;
  TMark PathMark;

  bool HasNext() const noexcept { return NameMark.Start == 1; }
  bool HasPrevious() const noexcept { return NameMark.End == 1; }
  void SetPaging(bool hasNext, bool hasPrevious) noexcept {
    NameMark.Start = hasNext ? 1 : 0;
    NameMark.End = hasPrevious ? 1 : 0;
  }
};

}  // namespace tarvolin
