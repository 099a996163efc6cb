// What the indexer learns about a file: whether it is indexed at all, its
// item type and its description, from version information, shortcuts,
// Control Panel applets, the shell's type names and metadata plug-ins.
#pragma once

#include <shlobj.h>
#include <windows.h>
#include <wrl/client.h>

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/Cache.h"
#include "win/Handles.h"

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
    win::TModule Module;
    std::vector<std::string> Types;
    TGetFileDescription GetFileDescription;
  };
  std::vector<TPlugin> plugins_;
  // Files are described on several threads, and a plug-in from elsewhere
  // may keep state between calls: one call at a time.
  mutable std::mutex calls_;
};

// What the system says of an extension, asked once per extension and run:
// under Wine each question costs a millisecond or more, and an indexing run
// asks for every file.
class TExtensionCache {
 public:
  // The shell's type name of an existing file or folder (a folder and a
  // file without an extension are named apart).
  std::string TypeName(const std::string& path, const std::string& extension);
  // The type name the shell gives the extension, without touching a file.
  std::string ExtensionTypeName(const std::string& extension);
  bool HasOpenVerb(const std::string& fileName);

 private:
  std::unordered_map<std::string, std::string> typeNames_;
  std::unordered_map<std::string, bool> openVerbs_;
};

// Whether the file's extension has an "open" verb.
bool HasOpenVerb(const std::string& fileName);

// Whether the file is indexed; if so its item type and description.
// extensions, when given, remembers what the shell says of extensions.
// Without readContents (a file kept offline or in the cloud, a target on the
// network) the file is described by its extension alone and never opened,
// so that indexing never downloads it.
bool Describe(const std::string& path, const TPlugins& plugins, int& itemType, std::string& description,
              TExtensionCache* extensions = nullptr, bool readContents = true);

// Attributes of a file whose contents are not on the disk.
constexpr DWORD RemoteContentAttributes =
    FILE_ATTRIBUTE_OFFLINE | 0x00040000 /* recall on open */ | 0x00400000 /* recall on data access */;

// A path whose reading may wait for the network: a UNC path or a remote drive.
bool OnNetwork(const std::string& path);

// A shortcut is indexed as its target is; its comment, or else the target's
// description, describes it. link must come from the indexing thread.
bool ResolveShortcut(IShellLinkA* link, IPersistFile* file, const std::string& path, const TPlugins& plugins,
                     int& itemType, std::string& description, std::string& target,
                     TExtensionCache* extensions = nullptr);

// Up to ten applets of a Control Panel file, from the applet cache or the
// file itself (which then fills the cache). Icons in the records belong to
// the caller.
bool EnumerateApplets(const std::string& dataFolder, const std::string& cplPath, HWND window,
                      std::vector<TAppletRecord>& applets);

}  // namespace tarvolin
