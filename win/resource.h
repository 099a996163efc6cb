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

#define IDD_OPTIONS 3200
#define IDC_OPTIONS_PAGES 3201
#define IDD_OPTIONS_SETTINGS 3210
#define IDC_OPTIONS_INTERVAL 3211
#define IDC_OPTIONS_RESULTS 3212
#define IDC_OPTIONS_ICONS 3213
#define IDC_OPTIONS_HOTKEY 3214
#define IDC_OPTIONS_CLEAR_RESULTS 3215
#define IDC_OPTIONS_CLEAR_RESULTS_LABEL 3216
#define IDD_OPTIONS_APPEARANCE 3220
#define IDC_OPTIONS_COLOR 3221
#define IDC_OPTIONS_SHADING 3222
#define IDC_OPTIONS_FONT 3223
#define IDC_OPTIONS_MULTIMEDIA 3224
#define IDD_OPTIONS_WEB 3230
#define IDC_OPTIONS_MENU_PANEL 3231
#define IDC_OPTIONS_WEB_NEW 3232
#define IDC_OPTIONS_WEB_DELETE 3233
#define IDC_OPTIONS_WEB_RESET 3234
#define IDC_OPTIONS_WEB_LIST 3235
#define IDC_OPTIONS_WEB_UPDOWN 3236
#define IDC_OPTIONS_COMMAND_PANEL 3237
#define IDC_OPTIONS_WEB_COMMAND 3238
#define IDC_OPTIONS_WEB_SEPARATOR 3239
#define IDC_OPTIONS_WEB_GROUP 3240
#define IDC_OPTIONS_WEB_MENU_LABEL 3241
#define IDC_OPTIONS_WEB_MENU 3242
#define IDC_OPTIONS_WEB_ADDRESS_LABEL 3243
#define IDC_OPTIONS_WEB_ADDRESS 3244
#define IDC_OPTIONS_WEB_DESCRIPTION_LABEL 3245
#define IDC_OPTIONS_WEB_DESCRIPTION 3246
#define IDC_OPTIONS_WEB_HOTKEY_LABEL 3247
#define IDC_OPTIONS_WEB_HOTKEY 3248
#define IDC_OPTIONS_WEB_NOTE 3249
#define IDC_OPTIONS_WEB_SAVE 3250
#define IDC_OPTIONS_WEB_CANCEL 3251
#define IDD_OPTIONS_AFFINITY 3260
#define IDC_OPTIONS_AFFINITY 3261
#define IDC_OPTIONS_AFFINITY_LABEL 3262
#define IDC_OPTIONS_RESERVE 3263

// Processes and processor affinity (4000 - 4499).

// Media previews (4500 - 4999).
