// Records that cross threads in a posted message: the sender allocates the
// record and gives it up only when the post succeeds; the receiver takes it
// into an owning pointer on the first line of its handler. Records still
// queued when the receiving window dies are drained by its WM_DESTROY.
#pragma once

#include <windows.h>

#include <memory>

namespace tarvolin::win {

// Posts the record in wParam. On failure the record is freed here.
template <typename Record, typename Deleter>
bool PostRecord(HWND window, UINT message, std::unique_ptr<Record, Deleter> record,
                LPARAM lParam = 0) noexcept {
  if (!PostMessageA(window, message, reinterpret_cast<WPARAM>(record.get()), lParam)) return false;
  record.release();  // the receiver owns it now
  return true;
}

template <typename Record, typename Deleter = std::default_delete<Record>>
std::unique_ptr<Record, Deleter> TakeRecord(WPARAM wParam) noexcept {
  return std::unique_ptr<Record, Deleter>(reinterpret_cast<Record*>(wParam));
}

// Removes the messages first..last still queued for the window and frees
// the records they carry; call it from the window's WM_DESTROY, after the
// senders have stopped. Messages without a record (wParam 0) are dropped.
template <typename Record, typename Deleter = std::default_delete<Record>>
int DrainRecords(HWND window, UINT first, UINT last) noexcept {
  int drained = 0;
  MSG message;
  while (PeekMessageA(&message, window, first, last, PM_REMOVE)) {
    if (message.wParam) ++drained;
    TakeRecord<Record, Deleter>(message.wParam);
  }
  return drained;
}

}  // namespace tarvolin::win
