// The previews of the results: resting the pointer on a row's icon opens the
// image preview or the media player beside the list.
#include <windowsx.h>

#include "media/ImagePlayer.h"
#include "media/MediaPlayer.h"
#include "shell/engineunit.h"

namespace tarvolin {
namespace {
const char* const ListHint =
    "Double-click [ENTER] to launch or press middle button [F2] to browse the directory or press right "
    "button for "
    "options";
}  // namespace

void TMainForm::ListboxMouseMove(int x, int y) {
  ShowLongHint(listControl_.Count() > 0 ? ListHint : "");
  LRESULT hit = SendMessageA(Listbox, LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y));
  int row = HIWORD(hit) == 0 ? LOWORD(hit) : -1;
  RECT item{};
  bool inZone = row >= 0 &&
                SendMessageA(Listbox, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item)) != LB_ERR &&
                x >= 0 && x <= 39 && y > item.top + 5 && y < item.bottom - 5;
  if (!inZone) {
    // Back on the text, the main window takes the activation again, which
    // closes an open image preview.
    HoverIndex = -1;
    if (x > 40 && GetForegroundWindow() != Handle()) SetForegroundWindow(Handle());
    return;
  }
  if (row == HoverIndex) return;
  HoverIndex = row;
  std::vector<std::string> lines = RowLines(row);
  if (lines.size() < 3) return;
  const std::string& path = lines[2];
  bool media = media::IsMediaFile(path);
  if (!media && !media::IsImageFile(path)) return;

  editControl_.SetSuggestionListVisible(false);
  SendMessageA(Listbox, LB_SETCURSEL, row, 0);
  POINT origin{0, 0};
  ClientToScreen(Listbox, &origin);
  const int leftX = origin.x + 50;
  const int anchorY = origin.y + item.top + media::RoundEven((item.bottom - item.top) / 2.0) + 1;
  if (!media) {
    media::TImagePlayerForm::Open(application_, path, leftX, anchorY, Settings.ImageSize);
    return;
  }
  if (media::MediaPlayerActive) {
    // One player at a time: this move closes the playing one, the next
    // opens the new preview.
    if (IsWindow(media::MediaPlayerForm)) SendMessageA(media::MediaPlayerForm, WM_CLOSE, 0, 0);
    media::MediaPlayerForm = nullptr;
    HoverIndex = -1;
    return;
  }
  bool created = false;
  if (auto* player = media::TMediaPlayerForm::Open(application_, path, Handle(), leftX, anchorY,
                                                   Settings.ImageSize, created))
    media::MediaPlayerForm = player->Handle();
}

}  // namespace tarvolin
