// The history picture beside the search box with its menu (the history
// manager and the auto-complete modes), and the search tips window.
#include <windows.h>

#include "dialogs/History.h"
#include "shell/engineunit.h"

namespace tarvolin {
namespace {

const std::pair<TAutoCompleteMark, int> AutoCompleteItems[] = {
    {TAutoCompleteMark::Disabled, idAutoCompleteDisabledMenu},
    {TAutoCompleteMark::Append, idAutoCompleteAppendMenu},
    {TAutoCompleteMark::Suggest, idAutoCompleteSuggestMenu},
};

unsigned OptionsFor(TAutoCompleteMark mark) {
  switch (mark) {
    case TAutoCompleteMark::Disabled: return 0;
    case TAutoCompleteMark::Append: return acoAutoAppend;
    default: return acoAutoSuggest;
  }
}

}  // namespace

// A press on the picture while its menu is open closes the menu; that
// press must not open it again.
void TMainForm::EditImageMouseDown() {
  if (editImageTag_ != 0) {
    editImageTag_ = 0;
    return;
  }
  if (!HistoryPopupMenu) {
    HistoryPopupMenu.Reset(CreatePopupMenu());
    AppendMenuA(HistoryPopupMenu.Get(), MF_STRING, idManageHistoryMenu, "Manage Search History");
    AppendMenuA(HistoryPopupMenu.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuA(HistoryPopupMenu.Get(), MF_STRING, idAutoCompleteDisabledMenu, "AutoComplete Disabled");
    AppendMenuA(HistoryPopupMenu.Get(), MF_STRING, idAutoCompleteAppendMenu, "AutoComplete Append");
    AppendMenuA(HistoryPopupMenu.Get(), MF_STRING, idAutoCompleteSuggestMenu, "AutoComplete Suggest");
  }
  for (const auto& [mark, id] : AutoCompleteItems)
    CheckMenuItem(HistoryPopupMenu.Get(), id, MF_BYCOMMAND | (stored_.AutoComplete == mark ? MF_CHECKED : 0));
  RECT picture{};
  GetWindowRect(EditImage, &picture);
  UINT command = TrackPopupMenu(HistoryPopupMenu.Get(), TPM_RETURNCMD | TPM_LEFTBUTTON, picture.left,
                                picture.bottom, 0, Handle(), nullptr);
  // Only a press on the picture that closed the menu without a choice is
  // the one to ignore.
  POINT cursor{};
  GetCursorPos(&cursor);
  editImageTag_ = command == 0 && PtInRect(&picture, cursor) ? -1 : 0;
  switch (command) {
    case idManageHistoryMenu: ManageHistoryClick(); break;
    case idAutoCompleteDisabledMenu: AutoCompleteClick(TAutoCompleteMark::Disabled); break;
    case idAutoCompleteAppendMenu: AutoCompleteClick(TAutoCompleteMark::Append); break;
    case idAutoCompleteSuggestMenu: AutoCompleteClick(TAutoCompleteMark::Suggest); break;
  }
}

void TMainForm::EditImageMouseMove() {
  editImageTag_ = 0;
}

void TMainForm::ManageHistoryClick() {
  THistoryForm dialog;
  for (int i = 0, n = editControl_.Count(); i < n; ++i) dialog.Items.push_back(editControl_.Item(i));
  if (dialog.ShowModal(Handle()) != IDOK) return;
  SetItems(dialog.Items);
  HistoryList = dialog.Items;
  SetEditText("");
}

// The mode is kept in the settings; an unknown stored value leaves the box
// suggesting with no mark checked until one is chosen.
void TMainForm::AutoCompleteClick(TAutoCompleteMark mark) {
  stored_.AutoComplete = mark;
  editControl_.AutoCompleteOptions = OptionsFor(mark);
  if (mark != TAutoCompleteMark::Suggest) editControl_.SetSuggestionListVisible(false);
}

// The tips lie exactly over the results list until another window is
// activated; then they close themselves and the next click makes new ones.
void TMainForm::HelpToolButtonClick() {
  RECT list{};
  GetWindowRect(Listbox, &list);
  if (!HelpForm)
    HelpForm = THelpForm::Open(Handle(), POINT{list.left, list.top}, [this] { HelpForm = nullptr; });
  if (!HelpForm) return;
  RECT frame{0, 0, list.right - list.left, list.bottom - list.top};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(HelpForm->Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(HelpForm->Handle(), GWL_EXSTYLE)));
  SetWindowPos(HelpForm->Handle(), HWND_TOP, list.left, list.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_SHOWWINDOW);
}

}  // namespace tarvolin
