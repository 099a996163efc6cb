// The actions behind the built-in tasks, by their action number. Actions 1
// to 6 and the volume report success; the others report nothing, and act
// only when the window they change exists.
#pragma once

#include <windows.h>

#include <string>

namespace tarvolin {

bool RunProgram(const std::string& program, const std::string& parameters);  // 1
bool OpenCDDoor();                                                           // 2
bool CloseCDDoor();                                                          // 3
bool EmptyRecycleBin();                                                      // 4
bool OpenSpecialFolder(int folder);                                          // 5, a CSIDL
bool StartScreenSaver();                                                     // 6
void ToggleDesktopIcons();                                                   // 9
void ToggleTaskbar();                                                        // 10
void ToggleStartButton();                                                    // 11
void ToggleDesktopIconsEnabled();                                            // 12
void ToggleTaskbarEnabled();                                                 // 13
void ToggleStartButtonEnabled();                                             // 14
void ClearClipboard();                                                       // 15
void DeleteInternetCache();                                                  // 18
void ArrangeDesktopIcons();                                                  // 19
void ShowPowerStatus();                                                      // 20
void MakeWindowTransparent();                                                // 21
void ToggleWindowUnderCursor();                                              // 22
void MakeWindowSmile();                                                      // 23
// Actions 7 and 8 are in tasks/Browse.h, 16 and 17 (ChangeVolume) in
// tasks/SystemActions.h.

// The power status box's text as action 20 shows it; empty where the system
// cannot tell.
std::string PowerStatusMessage();

// The top-level window under the mouse cursor, or null.
HWND RootWindowUnderCursor();

// The window that action 22 hid and will show again, or null.
HWND HiddenWindowUnderCursor() noexcept;

}  // namespace tarvolin
