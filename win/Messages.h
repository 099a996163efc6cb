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

constexpr int ActivationHotkeyId = 32000;

}  // namespace tarvolin
