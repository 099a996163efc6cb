// The one header of resource ids for every .rc file of the program (dialog
// templates, their controls, menus, pictures). Each subsystem takes ids from
// its own range only, so that its templates link beside all others:
//   100 - 1999   controls and the main window
//   2000 - 2999  scheduler windows
//   3000 - 3999  settings, history, About and Options dialogs
//   4000 - 4499  processes and processor affinity
//   4500 - 4999  media previews
// Resource scripts include it; keep it to #define lines.
#pragma once

// Controls and the main window (100 - 1999).
#define IDB_PREVIOUS_PAGE 100  // PNG: the previous page button
#define IDB_NEXT_PAGE 101      // PNG: the next page button
#define IDB_ABOUT 102          // PNG: the About box picture

// Scheduler windows (2000 - 2999).

// Settings, history, About and Options dialogs (3000 - 3999).

// Processes and processor affinity (4000 - 4499).

// Media previews (4500 - 4999).
