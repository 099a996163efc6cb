// Text on the clipboard in its two formats, for borrowing the clipboard to
// copy another program's selection.
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin {

struct TClipboardText {
  std::string Unicode;  // CF_UNICODETEXT as UTF-8
  std::string Ansi;     // CF_TEXT
};

// Empty texts when the clipboard is busy.
TClipboardText ReadClipboardText(HWND owner);
// Adds text in format (CF_UNICODETEXT takes UTF-8, CF_TEXT ANSI) without
// emptying the clipboard, so that its other formats stay.
void WriteClipboardText(HWND owner, UINT format, const std::string& text);

std::string AnsiToUtf8(const std::string& text);
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);

}  // namespace tarvolin
