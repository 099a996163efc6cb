// The shell's browse dialogs: for a folder (action 8) and for a computer on
// the network (action 7). Both wait for the user.
#pragma once

#include <string>

namespace tarvolin {

// Opens on folder when it is an existing folder, under root when root is not
// empty (the desktop otherwise). True when the user chose a folder; folder
// then holds its path.
bool BrowseForFolder(const std::string& title, const std::wstring& root, std::string& folder);

// computerName becomes the chosen computer's name, empty when cancelled.
void BrowseNetwork(const std::string& title, std::string& computerName);

}  // namespace tarvolin
