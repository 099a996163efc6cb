// The processor affinity dialog: one check box row per processor, a track
// bar that checks that many processors at random, and a hint over each row
// naming the launched processes that may run on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dialogs/AffinityMasks.h"
#include "win/Dialog.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace tarvolin {

// A list box of check box rows drawn in the colours of what uses each
// processor: the reserved row white on red, used rows white on blue.
class TCheckListBox : public win::TWindow {
 public:
  enum class TState { Unchecked, Checked, Grayed };

  int ReservedCPU = -1;
  std::uint32_t UsedMask = 0;
  std::function<void(int x, int y)> OnMouseMove;

  void AddRow(const std::string& text, TState state);
  int Count() const noexcept { return static_cast<int>(states_.size()); }
  TState State(int row) const noexcept { return states_[static_cast<size_t>(row)]; }
  void SetState(int row, TState state) noexcept;
  bool RowEnabled(int row) const noexcept { return enabled_[static_cast<size_t>(row)]; }
  void SetRowEnabled(int row, bool enabled) noexcept { enabled_[static_cast<size_t>(row)] = enabled; }
  std::vector<bool> CheckedRows() const;
  std::vector<bool> EnabledRows() const { return enabled_; }
  // The row at a point of the client area; -1 outside the rows.
  int RowAt(int x, int y) const noexcept;
  std::string RowText(int row) const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DrawRow(const DRAWITEMSTRUCT& item) const;
  void Toggle(int row);

  std::vector<TState> states_;
  std::vector<bool> enabled_;
};

// A hint that follows the pointer: shown anew at each move, released when
// hidden.
class TDynamicHintWindow : public win::TWindow {
 public:
  void ShowText(HWND owner, const std::string& text);
  void HideHint() noexcept { Destroy(); }
  const std::string& Text() const noexcept { return text_; }

 protected:
  bool OnPaint(HDC dc, const RECT& update) override;

 private:
  std::string text_;
};

class TSetCPUAffinityForm : public win::TDialog {
 public:
  TSetCPUAffinityForm();

  // In: the rows, the mask they start from and what the register knows.
  int Processors = 0;
  std::uint32_t CurrentMask = 0;
  int ReservedCPU = -1;
  std::uint32_t UsedMask = 0;
  std::vector<TProcessUse> Uses;
  // Out, after OK: the processors checked.
  std::uint32_t Mask = 0;

  // The hint shown now, empty when none is; for the tests' eyes.
  std::string HintText() const { return Hint.Handle() ? Hint.Text() : std::string(); }

 protected:
  bool OnInit() override;
  bool OnOK() override;
  INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormShow();
  void TrackBarChange();
  void CheckListBoxMouseMove(int x, int y);
  void SetTrackBarHint(int position);

  TCheckListBox CheckListBox;
  TDynamicHintWindow Hint;
  HWND TrackBar = nullptr;
  HWND trackBarTip_ = nullptr;
  std::string trackBarHint_;
  bool trackBarChangeAttached_ = false;
  std::mt19937 random_{std::random_device{}()};
  win::TBrush white_, red_, blue_;
};

}  // namespace tarvolin
