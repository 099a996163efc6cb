// Every window message the program's parts exchange, in one place.
#pragma once

#include <windows.h>

namespace tarvolin {

constexpr UINT WM_TARVOLIN_ACTIVATE = 11046;  // a second instance asks the first to show itself
constexpr UINT WM_TARVOLIN_TRAYICON = 11047;  // notification-area icon callback

// From the search thread. Results and the status line carry a
// TApplicationInfo in wParam that the receiver owns and frees.
constexpr UINT WM_SEARCH_CLEAR = 11048;     // lParam 1: a request starts; 0: the empty query
constexpr UINT WM_SEARCH_SHORTCUT = 11049;  // one result whose path ends in ".lnk"
constexpr UINT WM_SEARCH_RESULT = 11050;    // one result, any other path
constexpr UINT WM_SEARCH_STARTED = 11052;
constexpr UINT WM_SEARCH_FINISHED = 11053;
constexpr UINT WM_SEARCH_STATUS = 11055;

// From the indexing thread.
constexpr UINT WM_INDEXING_STARTED = 11056;
constexpr UINT WM_INDEXING_ENDED = 11057;
constexpr UINT WM_INDEXING_ERROR = 11058;
constexpr UINT WM_INDEXING_STATUS = 11059;
// Sent (not posted) to the main window with the status text in lParam (a
// zero-terminated string, valid during the call): it shows the text in its
// status bar; an empty text clears it.
constexpr UINT WM_INDEXING_PROGRESS = WM_APP + 100;

// Between the preview player and the window it reports to.
constexpr UINT WM_PLAYER_STARTED = 12025;  // posted: a file has started playing
constexpr UINT WM_PLAYER_ENDED = 12026;    // posted: the play list ended; the player closes
constexpr UINT WM_PLAYER_PAUSE = 12027;    // sent to the player
constexpr UINT WM_PLAYER_RESUME = 12028;   // sent to the player
// The player's filter graph has events waiting (its SetNotifyWindow message).
constexpr UINT WM_PLAYER_GRAPH_EVENT = 0xAAF8;
// The image preview's worker hands over a drawn frame (a TImageFrame in
// wParam that the preview owns).
constexpr UINT WM_IMAGE_FRAME = WM_APP + 120;

// A window based on win::TWindow hands the notifications its controls send
// it (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM) back to the
// control as WM_REFLECT + the message, so that a control can draw and react
// by itself; a non-zero answer means the control has dealt with it.
constexpr UINT WM_REFLECT = WM_USER + 0x1C00;

constexpr int ActivationHotkeyId = 32000;

}  // namespace tarvolin
