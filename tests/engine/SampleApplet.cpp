// A Control Panel file with twelve applets that describe themselves only
// through CPL_NEWINQUIRE, for the indexer's tests.
#include <windows.h>

#include <cpl.h>  // needs windows.h first

#include <cstdio>

extern "C" __declspec(dllexport) LONG APIENTRY CPlApplet(HWND, UINT message, LPARAM applet, LPARAM data) {
  switch (message) {
    case CPL_INIT: return 1;
    case CPL_GETCOUNT: return 12;
    case CPL_INQUIRE: {
      auto* info = reinterpret_cast<CPLINFO*>(data);
      info->idIcon = 0;
      info->idName = 0;  // no string resources: the names come from CPL_NEWINQUIRE
      info->idInfo = 0;
      info->lData = applet;
      return 0;
    }
    case CPL_NEWINQUIRE: {
      auto* info = reinterpret_cast<NEWCPLINFOA*>(data);
      info->dwSize = sizeof *info;
      // The tenth shows a literal ampersand, written doubled as in a menu.
      std::snprintf(info->szName, sizeof info->szName,
                    applet == 9 ? "Tools && &Applet %d" : "Sample &Applet %d", static_cast<int>(applet));
      std::snprintf(info->szInfo, sizeof info->szInfo, "Sample applet number %d", static_cast<int>(applet));
      info->hIcon = CopyIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));
      return 0;
    }
    default: return 0;
  }
}
