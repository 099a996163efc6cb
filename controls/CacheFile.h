// The applet cache file of one Control Panel file: the file's last-write
// time stamp, then each applet's 656-byte record followed by its icon as .ico
// file data. Reading the applets of a .cpl means loading the library, so the
// catalog keeps what it learnt here and asks the library again only when the
// time stamp no longer matches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvolin {

inline constexpr int AppletPathSize = 261;
inline constexpr int AppletNameSize = 130;
inline constexpr int AppletDescriptionSize = 261;
// The three texts and the 32-bit length of the icon data that follows.
inline constexpr int AppletRecordSize = AppletPathSize + AppletNameSize + AppletDescriptionSize + 4;

// One applet as the cache file holds it; the texts are zero-terminated.
struct TCachedApplet {
  char Path[AppletPathSize] = {};  // the .cpl path, ",@" and the applet's index
  char Name[AppletNameSize] = {};
  char Description[AppletDescriptionSize] = {};
  std::vector<uint8_t> IconData;  // .ico file data; empty for no icon
};

// The cache file's name for a .cpl path: the MD5 digest of the path's bytes
// exactly as given (so another letter case gives another file), as 32
// lower-case hexadecimal digits, and ".dat".
std::string AppletCacheFileName(const std::string& cplPath);

// A reference is a .cpl path, optionally followed by ",@" and an applet index.
struct TAppletReference {
  std::string Path;
  int Index = -1;  // -1: no applet wanted; 0 when the text after ",@" is no number
};
TAppletReference SplitAppletReference(const std::string& reference);

// Writes the file under a temporary name and renames it into place at the
// end, so that a failed write never leaves a file whose time stamp would make
// it look valid. On failure an older file of that name is removed as well: the
// caller is replacing it because it no longer holds. Texts longer than their
// field are cut.
bool WriteAppletCacheFile(const std::string& fileName, uint32_t timeStamp,
                          const std::vector<TCachedApplet>& applets);

// Reads the records 0 up to highestIndex, stopping after the one numbered
// wantedIndex, the only one whose icon data is kept. False when the file is
// missing, its time stamp is not timeStamp, or it is short or damaged; then
// applets is empty. count is the number of records read, or wantedIndex when
// that record was reached (applets then holds count + 1 records).
bool ReadAppletCacheFile(const std::string& fileName, uint32_t timeStamp, int highestIndex, int wantedIndex,
                         std::vector<TCachedApplet>& applets, int& count);

}  // namespace tarvolin
