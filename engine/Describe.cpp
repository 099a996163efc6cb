/*
 * Works out the item type and description of files, shortcuts and Control Panel applets. Files are
 * described from their executable header and version resource, by plug-in libraries that claim
 * their extension, or by the shell's type name. A TExtensionCache remembers the per-extension
 * answers. Shortcuts are loaded and resolved, then their target is described the same way. Applets
 * are listed through their CPlApplet entry point, or read from a cache saved after an earlier
 * listing.
 */
#include "engine/Describe.h"

#include <cpl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstring>

#include "core/AnsiText.h"
#include "core/FileStream.h"
#include "win/Handles.h"
#include "win/Module.h"
#include "win/Text.h"

namespace tarvolin {
namespace {

std::string Trim(std::string_view s) {
  return std::string(TrimBlanks(s));
}

std::string ShellTypeName(const std::string& path) {
  SHFILEINFOA info{};
  // SHGetFileInfoA returns zero on failure, which gives an empty name.
  if (!SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_TYPENAME)) return {};
  return std::string(info.szTypeName, strnlen(info.szTypeName, sizeof info.szTypeName));
}

std::string VersionDescription(const std::string& path) {
  DWORD ignored = 0, size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  // A size of 0 means the file has no version resource.
  if (size == 0) return {};
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return {};
  WORD* translation = nullptr;
  UINT length = 0;
  // Only the first language and code page pair is used; a pair takes 4 bytes.
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      length < 4)
    return {};
  char query[64];
  // The pair is printed as two 4-digit hex numbers, so a language of 0x0409 and a code page of
  // 0x04b0 query "\StringFileInfo\040904b0\FileDescription".
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%.4x%.4x\\%s", translation[0], translation[1],
                "FileDescription");
  char* value = nullptr;
  if (!VerQueryValueA(data.data(), query, reinterpret_cast<void**>(&value), &length) || !value) return {};
  return Trim(std::string_view(value, strnlen(value, length)));
}

// A menu accelerator's ampersand goes; a doubled one stands for itself.
std::string StripAmpersands(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // For example, "&Mouse" becomes "Mouse", "A&&B" becomes "A&B", and a trailing single ampersand
    // is dropped.
    if (s[i] != '&')
      out += s[i];
    else if (i + 1 < s.size() && s[i + 1] == '&')
      out += s[++i];
  }
  return out;
}

template <size_t N>
void Copy(char (&field)[N], const std::string& text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  // Unlike SetField, only the terminator is written; the bytes after it keep what the field held.
  field[n] = 0;
}

std::string Narrow(const wchar_t* text, size_t maxChars) {
  return win::AnsiFromWide(std::wstring_view(text, wcsnlen(text, maxChars)));
}

}  // namespace

TPlugins::TPlugins(const std::string& folder) {
  WIN32_FIND_DATAA found;
  // folder is joined directly to the pattern, so it must end with a separator.
  win::TFindHandle search(FindFirstFileA((folder + "*.dll").c_str(), &found));
  if (!search) return;
  do {
    if (lstrcmpiA(found.cFileName, "exif.dll") == 0) continue;
    win::TModule module(LoadLibraryA((folder + found.cFileName).c_str()));
    if (!module) continue;
    auto getTypes = win::ModuleFunction<TGetFileTypes>(module.Get(), "GetFileTypes");
    auto describe = win::ModuleFunction<TGetFileDescription>(module.Get(), "GetFileDescription");
    // A library is kept in the list only when it exports both functions.
    if (!getTypes || !describe) continue;
    char buffer[257] = {};
    int32_t size = 256;
    // The buffer has one byte more than the size passed, so the text always ends in a zero.
    getTypes(&size, buffer);
    plugins_.push_back(
        {std::move(module), ParseFileTypes(std::string(buffer, strnlen(buffer, 256))), describe});
  } while (FindNextFileA(search.Get(), &found));
}

TPlugins::~TPlugins() = default;

std::string TPlugins::DefaultFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return ExtractFilePath(path) + "dll\\";
}

std::vector<std::string> TPlugins::ParseFileTypes(const std::string& text) {
  std::vector<std::string> types;
  std::string item;
  bool quoted = false;
  // A separator after the text ends the last item; empty items are dropped.
  for (size_t i = 0; i <= text.size(); ++i) {
    // For example, "a b", c .txt yields "a b", "c" and ".txt": quotes keep blanks and commas
    // inside an item and are not kept themselves.
    char c = i < text.size() ? text[i] : ',';
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || static_cast<unsigned char>(c) <= ' ')) {
      if (!item.empty()) types.push_back(item);
      item.clear();
    } else {
      item += c;
    }
  }
  return types;
}

std::string TPlugins::Describe(const std::string& path, const std::string& extension) const {
  for (const TPlugin& plugin : plugins_) {
    for (const std::string& type : plugin.Types) {
      // Extensions compare without regard to case; the first plug-in with a non-empty answer wins.
      if (CompareTextIgnoreCase(type, extension) != 0) continue;
      char buffer[262] = {};
      int32_t size = 261;
      // Plug-in calls are serialized across threads through calls_.
      std::lock_guard<std::mutex> lock(calls_);
      if (plugin.GetFileDescription(path.c_str(), &size, buffer)) {
        std::string description(buffer, strnlen(buffer, 261));
        if (!description.empty()) return description;
      }
    }
  }
  return {};
}

namespace {

// The default value of a class key as Windows merges them: the user's own
// when it has one, else the machine's (a user's key may hold only
// OpenWithProgids). Wine's HKEY_CLASSES_ROOT shows only the machine's.
std::string ClassValue(const std::string& name) {
  // The user's classes first, then the merged root; only a non-empty REG_SZ value counts, at most
  // 255 bytes with a terminator kept free.
  for (bool user : {true, false}) {
    HKEY raw = nullptr;
    if (RegOpenKeyExA(user ? HKEY_CURRENT_USER : HKEY_CLASSES_ROOT,
                      ((user ? "Software\\Classes\\" : "") + name).c_str(), 0, KEY_READ,
                      &raw) != ERROR_SUCCESS)
      continue;
    win::TRegKey key(raw);
    char value[256] = {};
    DWORD size = sizeof value - 1, type = 0;
    if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ && value[0])
      return value;
  }
  return {};
}

bool ClassKeyExists(const std::string& name) {
  HKEY raw = nullptr;
  // Either hive will do; the key is only opened to test that it exists.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ("Software\\Classes\\" + name).c_str(), 0, KEY_READ, &raw) ==
          ERROR_SUCCESS ||
      RegOpenKeyExA(HKEY_CLASSES_ROOT, name.c_str(), 0, KEY_READ, &raw) == ERROR_SUCCESS) {
    RegCloseKey(raw);
    return true;
  }
  return false;
}

}  // namespace

bool HasOpenVerb(const std::string& fileName) {
  std::string extension = ExtractFileExt(fileName);
  if (extension.empty()) return false;
  std::string typeName = ClassValue(extension);
  // For example, ".txt" gives the class named by its default value, and the file has an open verb
  // only if that class has a shell\open key.
  return !typeName.empty() && ClassKeyExists(typeName + "\\shell\\open");
}

bool OnNetwork(const std::string& path) {
  // A UNC path, with either kind of slash, is always on the network.
  if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'))
    return true;
  // Only a drive-letter path can be looked up; relative and other paths count as local.
  if (path.size() < 2 || path[1] != ':') return false;
  return GetDriveTypeA((path.substr(0, 2) + "\\").c_str()) == DRIVE_REMOTE;
}

std::string TExtensionCache::TypeName(const std::string& path, const std::string& extension) {
  // The shell names only files that exist (a shortcut's target may not).
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  // A file name cannot hold "/": no extension looks like this key.
  std::string key = (attributes & FILE_ATTRIBUTE_DIRECTORY ? "/" : "") + extension;
  auto known = typeNames_.find(key);
  if (known != typeNames_.end()) return known->second;
  // Empty answers are cached as well, so a failed lookup is not repeated.
  return typeNames_[key] = ShellTypeName(path);
}

std::string TExtensionCache::ExtensionTypeName(const std::string& extension) {
  // The "*" prefix keeps these entries apart from TypeName's keys in the same map.
  std::string key = "*" + extension;
  auto known = typeNames_.find(key);
  if (known != typeNames_.end()) return known->second;
  // The class's own name first, as the shell would give it: the shell's
  // answer for a file it may not open misses the user's classes under Wine.
  const std::string typeKey = ClassValue(extension);
  // The extension's default value names its class, and the class's default value is the display
  // name.
  std::string name = typeKey.empty() ? std::string() : ClassValue(typeKey);
  SHFILEINFOA info{};
  // With SHGFI_USEFILEATTRIBUTES the shell needs no real file, so a made-up name with this
  // extension is enough.
  if (name.empty() && SHGetFileInfoA(("file" + extension).c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                                     SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES))
    name.assign(info.szTypeName, strnlen(info.szTypeName, sizeof info.szTypeName));
  return typeNames_[key] = name;
}

bool TExtensionCache::HasOpenVerb(const std::string& fileName) {
  // Lower-cased, so ".TXT" and ".txt" share one entry.
  const std::string extension = AnsiLowerCase(ExtractFileExt(fileName));
  auto known = openVerbs_.find(extension);
  if (known != openVerbs_.end()) return known->second;
  return openVerbs_[extension] = tarvolin::HasOpenVerb(fileName);
}

bool Describe(const std::string& path, const TPlugins& plugins, int& itemType, std::string& description,
              TExtensionCache* extensions, bool readContents) {
  try {
    const std::string ext = AnsiLowerCase(ExtractFileExt(path));
    // Until something better is found, every path is type 4 (itFile) with no description.
    itemType = 4;
    description.clear();
    if (!readContents) {
      // Without a cache, one made for this call alone is used.
      TExtensionCache own;
      description = (extensions ? extensions : &own)->ExtensionTypeName(ext);
      if (description.empty()) return false;
      // Without reading the file: ".pif" is 1, ".exe" and ".msc" are 0, anything else 4.
      itemType = ext == ".pif" ? 1 : ext == ".exe" || ext == ".msc" ? 0 : 4;
      return true;
    }
    SHFILEINFOA info{};
    DWORD_PTR exeType = SHGetFileInfoA(path.c_str(), 0, &info, sizeof info, SHGFI_EXETYPE);
    if (exeType != 0 || ext == ".pif") {
      WORD signature = LOWORD(exeType), subsystem = HIWORD(exeType);
      // The low word is the header signature and the high word the value called subsystem here:
      // zero with either of the first two signatures gives type 1, nonzero with either of the next
      // two gives 0, and a .pif otherwise stays 1.
      if ((signature == 0x4550 || signature == 0x5A4D) && subsystem == 0)
        itemType = 1;
      else if ((signature == 0x454E || signature == 0x4550) && subsystem > 0)
        itemType = 0;
      else if (ext == ".pif")
        itemType = 1;
      // Only an .exe prefers its version description; other executables, or an .exe without one,
      // fall back to the shell's type name.
      if (ext == ".exe") description = VersionDescription(path);
      if (description.empty())
        description = extensions ? extensions->TypeName(path, ext) : ShellTypeName(path);
      return true;
    }
    // Non-executables ask the plug-ins first, then the shell. An empty shell name means the file
    // is not indexed.
    description = plugins.Describe(path, ext);
    if (!description.empty()) return true;
    description = extensions ? extensions->TypeName(path, ext) : ShellTypeName(path);
    if (description.empty()) return false;
    itemType = ext == ".msc" || ext == ".exe" ? 0 : 4;
    return true;
  } catch (...) {
    return false;
  }
}

bool ResolveShortcut(IShellLinkA* link, IPersistFile* file, const std::string& path, const TPlugins& plugins,
                     int& itemType, std::string& description, std::string& target,
                     TExtensionCache* extensions) {
  try {
    std::wstring wide = win::WideFromAnsi(path);
    // The shortcut is loaded into the caller's COM objects by its wide path, read-only and sharing
    // everything.
    if (FAILED(file->Load(wide.c_str(), STGM_READ | STGM_SHARE_DENY_NONE))) return false;
    char buffer[MAX_PATH + 1] = {};
    // The raw path is read first, unresolved and unexpanded, only to decide whether the target is
    // on the network.
    if (FAILED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_UNCPRIORITY | SLGP_RAWPATH))) return false;
    // A target on the network is never touched: resolving or reading it may
    // stall on every call, and a stop could not interrupt the wait.
    const bool remote = OnNetwork(Trim(buffer));
    if (!remote) {
      // No user interface, no search for a moved target, and one second at
      // most (the time-out is the high word): a broken link is skipped.
      if (FAILED(
              link->Resolve(nullptr, MAKELONG(SLR_NO_UI | SLR_NOUPDATE | SLR_NOSEARCH | SLR_NOTRACK, 1000))))
        return false;
      // Without SLGP_RAWPATH the resolved path comes back with its variables expanded.
      if (FAILED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_UNCPRIORITY))) return false;
    }
    target = Trim(buffer);
    // A target that is still raw may hold %VARIABLES%.
    if (target.find('%') != std::string::npos) {
      char expanded[261] = {};
      DWORD needed = ExpandEnvironmentStringsA(target.c_str(), expanded, sizeof expanded);
      // needed includes the terminator, so a result of more than 261 characters empties the target
      // and the shortcut is skipped.
      target = needed == 0 || needed > sizeof expanded ? std::string() : std::string(expanded);
    }
    if (target.empty()) return false;
    char comment[MAX_PATH + 1] = {};
    // A shortcut without a comment is described by its target alone.
    if (FAILED(link->GetDescription(comment, MAX_PATH))) comment[0] = 0;
    std::string linkDescription = Trim(comment), targetDescription;
    // Network targets are described by extension only, never by reading them.
    bool indexed =
        Describe(target, plugins, itemType, targetDescription, extensions, !remote && !OnNetwork(target));
    // The link's own comment wins over the target's description; the result still says whether the
    // target could be described.
    description = linkDescription.empty() ? targetDescription : linkDescription;
    return indexed;
  } catch (...) {
    return false;
  }
}

bool EnumerateApplets(const std::string& dataFolder, const std::string& cplPath, HWND window,
                      std::vector<TAppletRecord>& applets) {
  applets.clear();
  int count = 0;
  // On a cache hit, its count of records is taken as it stands and there is no need to load the
  // library.
  if (LoadAppletCache(dataFolder, cplPath, 9, applets, count)) {
    applets.resize(static_cast<size_t>(count));
    return count > 0;
  }
  // A failed cache read may have left records behind.
  applets.clear();
  win::TModule library(LoadLibraryA(cplPath.c_str()));
  if (!library) return false;
  HMODULE module = library.Get();
  auto applet = win::ModuleFunction<APPLET_PROC>(module, "CPlApplet");
  bool found = false;
  // CPL_INIT answers zero when the library refuses to start.
  if (applet && applet(window, CPL_INIT, 0, 0) != 0) {
    LONG total = applet(window, CPL_GETCOUNT, 0, 0);
    // At most 10 applets are read from one library.
    for (LONG i = 0; i < total && i < 10; ++i) {
      CPLINFO info{};
      applet(window, CPL_INQUIRE, i, reinterpret_cast<LPARAM>(&info));
      char text[2049] = {};
      std::string name, about;
      // Name and description come from the library's string resources, up to 2048 characters each.
      if (LoadStringA(module, static_cast<UINT>(info.idName), text, 2048)) name = StripAmpersands(text);
      text[0] = 0;
      if (LoadStringA(module, static_cast<UINT>(info.idInfo), text, 2048)) about = text;
      // The resource icon belongs to the library; the applet's own is a copy.
      HICON icon = LoadIconA(module, MAKEINTRESOURCEA(info.idIcon));
      win::TIcon copied;
      LONG_PTR data = info.lData;
      // CPL_NEWINQUIRE is asked only when a string is missing. The union fits either answer, and
      // dwSize tells which one the applet filled in.
      if (name.empty() || about.empty()) {
        union {
          NEWCPLINFOA a;
          NEWCPLINFOW w;
        } more{};
        applet(window, CPL_NEWINQUIRE, i, reinterpret_cast<LPARAM>(&more));
        if (more.w.dwSize == sizeof(NEWCPLINFOW)) {
          name = StripAmpersands(Narrow(more.w.szName, 32));
          about = Narrow(more.w.szInfo, 64);
        } else if (more.a.dwSize == sizeof(NEWCPLINFOA)) {
          name = StripAmpersands(std::string(more.a.szName, strnlen(more.a.szName, 32)));
          about = std::string(more.a.szInfo, strnlen(more.a.szInfo, 64));
        }
        // dwSize and hIcon sit at the same place in both layouts. The applet's icon is copied into
        // copied and then destroyed.
        if ((more.a.dwSize == sizeof(NEWCPLINFOW) || more.a.dwSize == sizeof(NEWCPLINFOA)) && more.a.hIcon) {
          copied.Reset(CopyIcon(more.a.hIcon));
          DestroyIcon(more.a.hIcon);
        }
      }
      if (!name.empty()) {
        found = true;
        TAppletRecord record;
        // For example, applet 2 of main.cpl gets the path "main.cpl,@2".
        Copy(record.Path, cplPath + ",@" + std::to_string(i));
        Copy(record.Name, AnsiUpperCase(name));
        Copy(record.Description, about);
        // The icon is the resource icon if there is one, else the copy from CPL_NEWINQUIRE, else
        // the library file's shell icon.
        record.Icon = icon ? win::TIcon(CopyIcon(icon)) : std::move(copied);
        if (!record.Icon) {
          SHFILEINFOA shell{};
          SHGetFileInfoA(cplPath.c_str(), 0, &shell, sizeof shell, SHGFI_ICON);
          record.Icon.Reset(shell.hIcon);
        }
        applets.push_back(std::move(record));
      }
      // Every inquired applet gets CPL_STOP with its own lData, named or not.
      applet(window, CPL_STOP, i, data);
    }
    // CPL_EXIT is sent once, after all the applets.
    applet(window, CPL_EXIT, 0, 0);
  }
  // Only a library that yielded an applet is cached.
  if (found) SaveAppletCache(dataFolder, cplPath, applets.data(), static_cast<int>(applets.size()));
  return found;
}

}  // namespace tarvolin
