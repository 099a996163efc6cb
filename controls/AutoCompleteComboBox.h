// The search box: an editable combo box that completes what the user types
// from its own items. Without completion it is a plain combo box; appending
// completes the text to the first matching item and selects the appended
// rest; suggesting opens a list of every matching item below the box (at
// most 8 rows, Up and Down wrap, the mouse hovers and clicks).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "win/Window.h"

namespace tarvolin {

enum TACOption : unsigned { acoAutoSuggest = 1, acoAutoAppend = 2 };

class TAutoCompleteComboBox : public win::TWindow {
 public:
  static constexpr int DefaultWidth = 145;
  static constexpr int DefaultHeight = 21;
  static constexpr int MaxSuggestionRows = 8;

  TAutoCompleteComboBox();
  ~TAutoCompleteComboBox() override;

  // A child of parent, at (x, y); dropDownHeight is the standard drop-down's.
  // extraStyle adds combo-box styles (CBS_SORT, WS_TABSTOP...).
  bool Create(HWND parent, int id, int x, int y, int width = DefaultWidth, int dropDownHeight = 200,
              DWORD extraStyle = 0);

  // The set of TACOption: 0 no completion, acoAutoSuggest (the default),
  // acoAutoAppend; with both, appending wins.
  unsigned AutoCompleteOptions = acoAutoSuggest;

  bool SuggestionListVisible() const noexcept;
  void SetSuggestionListVisible(bool visible);
  HWND SuggestionList() const noexcept { return list_.Handle(); }

  int AddItem(const std::string& text);
  int Count() const;
  std::string Item(int index) const;
  std::string Text() const { return View().Text(); }
  // Replaces the text without reporting a change.
  void SetText(const std::string& text);
  // The edit selection, as CB_GETEDITSEL gives it.
  void GetEditSel(int& start, int& end) const;
  void SetEditSel(int start, int end);

  // Events. Key handlers may set the key to 0 to consume it.
  std::function<void()> OnChange;
  std::function<void(WPARAM& key)> OnKeyDown;
  std::function<void(WPARAM& key)> OnKeyPress;
  std::function<void()> OnDropDown;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  class TEditPart;
  class TSuggestionList;

  void KeyPress(WPARAM& key);
  void AppendKeyPress(WPARAM& key);
  void SuggestKeyPress(WPARAM& key);
  void KeyDown(WPARAM& key);
  void ShowSuggestions(const std::string& text);
  void MoveSuggestion(int step);
  void PlaceSuggestionList();
  void ChooseSuggestion(int row);
  void Change();
  void SetTextQuietly(const std::string& text);

  std::unique_ptr<TEditPart> edit_;
  std::unique_ptr<TSuggestionList> listPart_;
  win::TWindowView list_;
  std::string filter_;
  bool quiet_ = false;  // the text is being set by the control itself
};

}  // namespace tarvolin
