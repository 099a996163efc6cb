// What the indexer learns about a file: whether it is indexed at all, its
// item type and its description, from version information, shortcuts,
// Control Panel applets, the shell's type names and metadata plug-ins.
#pragma once

#include <shlobj.h>
#include <windows.h>
#include <wrl/client.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "controls/Cache.h"

namespace tarvolin {

// The metadata plug-ins in the folder "dll\" beside the program: DLLs that
// describe files of the types they list.
class TPlugins {
 public:
  using TGetFileTypes = void(WINAPI*)(int32_t* size, char* buffer);
  using TGetFileDescription = int32_t(WINAPI*)(const char* path, int32_t* size, char* buffer);

  // Loads every DLL of folder that has both exports ("exif.dll" is no plug-in).
  explicit TPlugins(const std::string& folder);
  ~TPlugins();
  TPlugins(const TPlugins&) = delete;
  TPlugins& operator=(const TPlugins&) = delete;

  // The first non-empty description a plug-in of the file's type gives.
  std::string Describe(const std::string& path, const std::string& extension) const;
  int Count() const noexcept { return static_cast<int>(plugins_.size()); }

  static std::string DefaultFolder();
  // The comma- or blank-separated list a plug-in gives; items in double
  // quotes may hold either.
  static std::vector<std::string> ParseFileTypes(const std::string& text);

 private:
  struct TPlugin {
    HMODULE Module;
    std::vector<std::string> Types;
    TGetFileDescription GetFileDescription;
  };
  std::vector<TPlugin> plugins_;
};

// The shell's type names by extension, asked once per extension: under Wine
// each question costs milliseconds, and an indexing run asks for every file.
class TTypeNames {
 public:
  std::string Get(const std::string& path, const std::string& extension);

 private:
  std::unordered_map<std::string, std::string> names_;
};

// Whether the file's extension has an "open" verb.
bool HasOpenVerb(const std::string& fileName);

// Whether the file is indexed; if so its item type and description.
// typeNames, when given, remembers the shell's type names.
bool Describe(const std::string& path, const TPlugins& plugins, int& itemType, std::string& description,
              TTypeNames* typeNames = nullptr);

// A shortcut is indexed as its target is; its comment, or else the target's
// description, describes it. link must come from the indexing thread.
bool ResolveShortcut(IShellLinkA* link, IPersistFile* file, const std::string& path, const TPlugins& plugins,
                     int& itemType, std::string& description, std::string& target,
                     TTypeNames* typeNames = nullptr);

// Up to ten applets of a Control Panel file, from the applet cache or the
// file itself (which then fills the cache). Icons in the records belong to
// the caller.
bool EnumerateApplets(const std::string& dataFolder, const std::string& cplPath, HWND window,
                      std::vector<TAppletRecord>& applets);

}  // namespace tarvolin
