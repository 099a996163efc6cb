// The text rules of the main window that need no window: web addresses,
// copied selections, Control Panel parameters and paths.
#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

// Letters and digits stay, a space becomes "+", every other byte "%XX".
std::string UrlEncode(std::string_view text);

// Tabs and line breaks become spaces, and runs of spaces one space.
std::string JoinSelectionLines(std::string_view text);

// "file,applet" as control.exe takes it: the file is quoted when the text
// holds a space before the comma; without a comma, the whole text is.
std::string AppletParameters(std::string_view path);

// The folder part of a path, with its trailing backslash; empty without one.
std::string FolderOf(std::string_view path);

// A console shortcut whose file name holds "prompt": opened through the
// shell, not through the command interpreter.
bool IsPromptShortcut(std::string_view path);

}  // namespace tarvolin
