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
#define IDD_SET_CPU_AFFINITY 4000
#define IDC_AFFINITY_TEXT 4001
#define IDC_AFFINITY_LIST 4002
#define IDC_AFFINITY_TRACKBAR 4003
#define IDC_AFFINITY_CAPTION 4004
#define IDC_AFFINITY_MIN 4005
#define IDC_AFFINITY_MED 4006
#define IDC_AFFINITY_MAX 4007
#define IDC_AFFINITY_RESERVED_SQUARE 4008
#define IDC_AFFINITY_RESERVED_TEXT 4009
#define IDC_AFFINITY_USED_SQUARE 4010
#define IDC_AFFINITY_USED_TEXT 4011
#define IDD_PROCESSES 4020
#define IDC_PROCESSES_LIST 4021
#define IDC_PROCESSES_AFFINITY 4022

// Media previews (4500 - 4999).
