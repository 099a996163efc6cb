/*
 * Saves and loads the applet cache of one Control Panel file, converting between records that hold
 * icon handles and cached records that hold icons as .ico bytes. Saving takes the .cpl's current
 * time stamp, copies the texts, turns each icon into bytes, makes sure the cache folder exists and
 * writes the file. Any failure removes that file. Loading splits the reference, reads the cache
 * only if its stamp equals the .cpl's current one, copies the texts back and rebuilds an icon for
 * the wanted record alone. Exceptions become false with the outputs emptied.
 */
#include "Cache.h"

#include <cstring>
#include <exception>

#include "CacheFile.h"
#include "IconData.h"
#include "core/FileStream.h"

namespace tarvolin {
namespace {

// The record and cache-file text fields must have equal sizes, because CopyText takes one array
// size N for both sides.
static_assert(sizeof TAppletRecord::Path == AppletPathSize && sizeof TAppletRecord::Name == AppletNameSize &&
              sizeof TAppletRecord::Description == AppletDescriptionSize);

// Adds a separator only when one is missing: "C:\data" and "C:\data\" both give "C:\data\cache\".
// An empty folder gives the relative "cache\".
std::string CacheFolder(const std::string& folder) {
  std::string path = folder;
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path + "cache\\";
}

// Creating the folder succeeds if it is new or already there. Short-circuiting means GetLastError
// is read only after CreateDirectoryA has failed.
bool CreateCacheFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Copies the whole array, bytes after the terminator included, then forces the last byte to zero
// so that the copy ends in a terminator even when the source does not.
template <size_t N>
void CopyText(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
  to[N - 1] = 0;
}

bool WriteCache(const std::string& folder, const std::string& cplPath, const TAppletRecord* records,
                int count) {
  uint32_t timeStamp = 0;
  // The stamp is taken before any conversion, so the file records the .cpl's age at the time of
  // the save. A count of 0 is valid and writes a file holding only the stamp.
  if (count < 0 || (count > 0 && !records) || !AppletFileAge(cplPath, timeStamp)) return false;
  std::vector<TCachedApplet> applets(count);
  for (int i = 0; i < count; ++i) {
    CopyText(applets[i].Path, records[i].Path);
    CopyText(applets[i].Name, records[i].Name);
    CopyText(applets[i].Description, records[i].Description);
    // A record without an icon is stored with no icon data.
    if (records[i].Icon && !IconToIconData(records[i].Icon.Get(), applets[i].IconData)) return false;
  }
  // The folder is created only after every icon has converted, so a failed conversion leaves the
  // disk untouched.
  const std::string cacheFolder = CacheFolder(folder);
  return CreateCacheFolder(cacheFolder) &&
         WriteAppletCacheFile(cacheFolder + AppletCacheFileName(cplPath), timeStamp, applets);
}

}  // namespace

bool AppletFileAge(const std::string& fileName, uint32_t& timeStamp) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  FILETIME local{};
  WORD date = 0, time = 0;
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return false;
  // Two writes within the same two seconds give the same stamp, since the DOS time keeps seconds
  // in steps of two.
  timeStamp = static_cast<uint32_t>(date) << 16 | time;
  return true;
}

bool SaveAppletCache(const std::string& folder, const std::string& cplPath, const TAppletRecord* records,
                     int count) {
  bool saved = false;
  try {
    // Exceptions can come from MD5 naming, allocation or the deletion below; each one turns into
    // false.
    saved = WriteCache(folder, cplPath, records, count);
    // A failed save leaves no cache behind: the one there was out of date,
    // or the caller would not be saving.
    if (!saved) DeleteFileIfExists(CacheFolder(folder) + AppletCacheFileName(cplPath));
  } catch (const std::exception&) {
    saved = false;
  }
  return saved;
}

bool LoadAppletCache(const std::string& folder, const std::string& reference, int highestIndex,
                     std::vector<TAppletRecord>& records, int& count) {
  // The outputs are cleared first, so every early return leaves them empty.
  records.clear();
  count = 0;
  try {
    const TAppletReference wanted = SplitAppletReference(reference);
    uint32_t timeStamp = 0;
    // A missing or directory .cpl fails here, before the cache file is opened.
    if (!AppletFileAge(wanted.Path, timeStamp)) return false;
    std::vector<TCachedApplet> applets;
    if (!ReadAppletCacheFile(CacheFolder(folder) + AppletCacheFileName(wanted.Path), timeStamp, highestIndex,
                             wanted.Index, applets, count))
      return false;
    // Fresh records start with empty Icon fields; only the wanted one gets an icon below.
    records.resize(applets.size());
    for (size_t i = 0; i < applets.size(); ++i) {
      CopyText(records[i].Path, applets[i].Path);
      CopyText(records[i].Name, applets[i].Name);
      CopyText(records[i].Description, applets[i].Description);
    }
    // Reading stops at the wanted record, so it is the last one when reached.
    if (wanted.Index >= 0 && static_cast<size_t>(wanted.Index) < applets.size()) {
      const std::vector<uint8_t>& data = applets[wanted.Index].IconData;
      // Unreadable icon bytes give an empty icon, yet the load still counts as successful.
      records[wanted.Index].Icon = IconFromIconData(data.data(), data.size());
    }
    return true;
  } catch (const std::exception&) {
    records.clear();
    count = 0;
    return false;
  }
}

}  // namespace tarvolin
