// The search tips: a borderless window over the results list with a
// read-only rich text of eight example searches. It closes as soon as
// another window becomes active, and then deletes itself; the next opening
// builds a fresh one.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "win/Window.h"

namespace tarvolin {

class THelpForm : public win::TWindow {
 public:
  static constexpr int ClientWidth = 479;
  static constexpr int ClientHeight = 394;

  // Opens the tips of the topic (0: "Search Tips") at the screen position,
  // owned by owner. The window owns itself: the pointer is valid until
  // onClosed runs, which the caller uses to forget it.
  static THelpForm* Open(HWND owner, POINT screenPosition, std::function<void()> onClosed, int topic = 0);

  HWND RichEdit() const noexcept { return richEdit_; }
  // The tips as the rich edit holds them (paragraphs end in CR).
  std::string Text() const;

 private:
  THelpForm(int topic, std::function<void()> onClosed) : topic_(topic), onClosed_(std::move(onClosed)) {}
  bool OnCreate(const CREATESTRUCTA&) override;
  void OnSize(UINT kind, int width, int height) override;
  void OnFinalMessage() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void BuildText();
  void Append(const std::string& text, int points, COLORREF colour, bool bold);

  class TRichText;
  int topic_;
  std::function<void()> onClosed_;
  HWND richEdit_ = nullptr;
  HWND dummyEdit_ = nullptr;
};

}  // namespace tarvolin
