/*
 * Chooses the icon for a search result by item type: image files get a picture of themselves,
 * applets their cached icon, tasks the built-in task icon. Any case that yields no icon falls back
 * to the shell's icon for the path.
 */
#include "engine/ResultIcons.h"

#include <shellapi.h>

#include <vector>

#include "controls/Cache.h"
#include "core/AnsiText.h"
#include "core/FileStream.h"
#include "engine/Catalog.h"
#include "tasks/Drawing.h"

namespace tarvolin {
namespace {

constexpr int IconSize = 32;

HICON AppletIcon(const std::string& reference, const std::string& dataFolder) {
  size_t at = reference.find(",@");
  if (at == std::string::npos) return nullptr;
  // The digits after ",@" give the applet's index, so "x.cpl,@3" yields 3; atoi gives 0 when no
  // digits follow.
  int index = std::atoi(reference.c_str() + at + 2);
  std::vector<TAppletRecord> records;
  int count = 0;
  // The applets of one file are few: at most ten are ever cached.
  if (!LoadAppletCache(dataFolder, reference, 9, records, count)) return nullptr;
  HICON icon = nullptr;
  if (index >= 0 && index < static_cast<int>(records.size()) && count == index) {
    icon = records[static_cast<size_t>(index)].Icon.Release();
  }
  return icon;
}

HICON ShellIcon(const std::string& path) {
  SHFILEINFOA info{};
  // SHGFI_USEFILEATTRIBUTES lets the shell choose from the name and the given attributes, so the
  // file need not exist; info stays zeroed on failure, giving a null icon.
  SHGetFileInfoA(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                 SHGFI_ICON | SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  return info.hIcon;
}

}  // namespace

bool IsImageFile(const std::string& path) {
  static const char* const extensions[] = {".bmp", ".rle",  ".dib", ".emf", ".wmf", ".jfif", ".jpg",
                                           ".jpe", ".jpeg", ".png", ".gif", ".tif", ".tiff", ".fax"};
  // The extension is lower-cased first, so ".JPG" matches ".jpg".
  std::string extension = AnsiLowerCase(ExtractFileExt(path));
  for (const char* e : extensions)
    if (extension == e) return true;
  return false;
}

HICON ResultIcon(int itemType, const std::string& path, const std::string& dataFolder) {
  HICON icon = nullptr;
  if (itemType >= itFile && IsImageFile(path))
    icon = ImageFileIcon(path, IconSize, IconSize);
  else if (itemType == itApplet)
    icon = AppletIcon(path, dataFolder);
  else if (itemType == itTask)
    icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), "TASK_32", IMAGE_ICON, IconSize, IconSize, 0));
  return icon ? icon : ShellIcon(path);
}

}  // namespace tarvolin
