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
#define IDD_SCHEDULER 2000
#define IDC_SCHEDULER_ADD 2002
#define IDC_SCHEDULER_DELETE 2003
#define IDC_SCHEDULER_LIST 2004
#define IDM_SCHEDULER_DELETE 2005
#define IDM_SCHEDULER_PROPERTIES 2006
#define IDD_SCHEDPROP 2100
#define IDC_SCHEDPROP_IMAGE 2101
#define IDC_SCHEDPROP_NAMEGROUP 2102
#define IDC_SCHEDPROP_NAMELABEL 2103
#define IDC_SCHEDPROP_TASK 2104
#define IDC_SCHEDPROP_PARAMGROUP 2105
#define IDC_SCHEDPROP_PARAMLABEL 2106
#define IDC_SCHEDPROP_PARAMETERS 2107
#define IDC_SCHEDPROP_ATLABEL 2108
#define IDC_SCHEDPROP_TIME 2109
#define IDC_SCHEDPROP_PAGES 2110
#define IDC_SCHEDPROP_DATELABEL 2111
#define IDC_SCHEDPROP_DATE 2112
#define IDC_SCHEDPROP_EVERYHOUR 2113
#define IDC_SCHEDPROP_HOUR 2114
#define IDC_SCHEDPROP_HOURUPDOWN 2115
#define IDC_SCHEDPROP_HOURS 2116
#define IDC_SCHEDPROP_EVERYDAY 2117
#define IDC_SCHEDPROP_DAY 2118
#define IDC_SCHEDPROP_DAYUPDOWN 2119
#define IDC_SCHEDPROP_DAYS 2120
#define IDC_SCHEDPROP_WEEKDAYS 2121
#define IDC_SCHEDPROP_MONTHLABEL 2122
#define IDC_SCHEDPROP_MONTH 2123
#define IDC_SCHEDPROP_MONTHUPDOWN 2124
#define IDC_SCHEDPROP_OFMONTH 2125
#define IDC_SCHEDPROP_ENABLED 2126
#define IDD_MESSAGEBOX 2200
#define IDC_MESSAGEBOX_MEMO 2201

// Settings, history, About and Options dialogs (3000 - 3999).
#define IDD_HISTORY 3000
#define IDC_HISTORY_LIST 3001
#define IDC_HISTORY_NOTE 3002
#define IDC_HISTORY_DELETE_SELECTED 3003
#define IDC_HISTORY_DELETE_ALL 3004

#define IDD_ABOUT 3100
#define IDC_ABOUT_PICTURE 3101
#define IDC_ABOUT_NAME 3102
#define IDC_ABOUT_VERSION 3103
#define IDC_ABOUT_URL 3104
#define IDC_ABOUT_OS 3105
#define IDC_ABOUT_MEMORY_CAPTION 3106
#define IDC_ABOUT_MEMORY 3107
#define IDC_ABOUT_BEVEL1 3108
#define IDC_ABOUT_BEVEL2 3109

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
