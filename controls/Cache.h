// The applet cache: per Control Panel file, the records of its applets with
// their icons, kept in the data folder's "cache\" so that the applets of a
// .cpl are read from its library only while the file is new or changed.
#pragma once

#include <windows.h>

#include "win/Handles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvolin {

// One applet. In the cache file the record is 656 bytes: the three texts,
// then the 32-bit length of the icon data that follows it, since a handle
// means nothing to another process.
struct TAppletRecord {
  char Path[261] = {};  // the .cpl path, ",@" and the applet's index from 0
  char Name[130] = {};  // upper case, ampersands removed
  char Description[261] = {};
  win::TIcon Icon;  // owned; none when invalid
};

// The packed DOS date (high 16 bits) and time (low 16 bits) of the file's
// last write, in local time; false when the file is missing or the time does
// not fit the format.
bool AppletFileAge(const std::string& fileName, uint32_t& timeStamp);

// Writes the applets of cplPath, count records, with their time stamp to the
// cache file under folder (the data folder) + "cache\", creating that folder
// when missing. The records and their icons stay the caller's. False on any
// failure, and then no cache file of cplPath remains.
bool SaveAppletCache(const std::string& folder, const std::string& cplPath, const TAppletRecord* records,
                     int count);

// Reads the cache of the .cpl that reference names: its path, optionally
// followed by ",@" and the index of the applet whose icon is wanted. Reads
// the records 0 up to highestIndex and stops at the wanted one. True when the
// cache exists, matches the file's current time stamp and is whole, also when
// the wanted applet is not in it. records holds every record read; count is
// their number, or the wanted index when that record was reached. Only the
// wanted record has an Icon, which the caller owns and destroys
// (DestroyIcon); all other Icon fields are 0.
bool LoadAppletCache(const std::string& folder, const std::string& reference, int highestIndex,
                     std::vector<TAppletRecord>& records, int& count);

}  // namespace tarvolin
