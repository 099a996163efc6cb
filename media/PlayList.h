// The files a preview plays for one file name: the file itself, or the
// entries of an M3U, WPL or ASX play list that name existing files.
// Relative entries resolve against the play list's own folder; the process's
// current directory is never touched, since every thread shares it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolin::media {

enum class TPlayListKind { Media = 0, M3U = 1, WPL = 2, ASX = 3 };

TPlayListKind PlayListKindOf(std::string_view fileName) noexcept;

// The platform's file system as the reader sees it; tests give their own.
class TPlayListFiles {
 public:
  virtual ~TPlayListFiles() = default;
  // An existing file, not a folder.
  virtual bool FileExists(const std::string& fileName) const = 0;
  // At most maxBytes of the file; false when it cannot be read.
  virtual bool ReadFile(const std::string& fileName, size_t maxBytes, std::string& text) const = 0;
  // A value of a WPL or ASX file (UTF-8) in the program's code page.
  virtual std::string FromUtf8(std::string_view text) const = 0;
};

// The real file system of the platform the program runs on.
const TPlayListFiles& SystemFiles();

class TPlayList {
 public:
  explicit TPlayList(std::string fileName, const TPlayListFiles& files = SystemFiles());

  const std::string& FileName() const noexcept { return fileName_; }
  TPlayListKind Kind() const noexcept { return kind_; }

  // Replaces files with what the file names: itself for a media file, the
  // existing entries for a play list. Play lists named inside are read in
  // turn, each once, so that one naming itself or its parent ends. Whatever
  // cannot be read is skipped.
  void LoadFiles(std::vector<std::string>& files) const;

  // Beyond this much of a file nothing is read: a play list is text, and
  // anything larger is not one.
  static constexpr size_t MaxFileBytes = 64u << 20;

 private:
  void Collect(const std::string& fileName, TPlayListKind kind, std::vector<std::string>& visited,
               std::vector<std::string>& files) const;

  std::string fileName_;
  TPlayListKind kind_;
  const TPlayListFiles& files_;
};

// The pieces of the reader, exposed for the tests.
namespace playlist {

// The folder part of a file name, with its trailing separator; empty when
// the name has none.
std::string FolderOf(std::string_view fileName);
// A play list entry as a full name: absolute entries (a drive, a share, a
// leading separator) stand as they are, others join the folder; "." and ".."
// components are resolved. Empty for an empty entry.
std::string ExpandEntry(std::string_view folder, std::string_view entry);
// The trimmed lines of an M3U file, blank ones left out.
std::vector<std::string> M3UEntries(std::string_view text);
// The quoted values directly after `key` ("media src", "ref href") in
// tagged text, found ignoring case, entities decoded.
std::vector<std::string> TaggedEntries(std::string_view text, std::string_view key,
                                       const TPlayListFiles& files);
// Each of the five XML entities replaced once, "&amp;" last, so that an
// escaped entity stays an entity.
std::string DecodeEntities(std::string_view text);
// The first maxBytes of a file through the program's file stream.
bool ReadTextFile(const std::string& fileName, size_t maxBytes, std::string& text);

}  // namespace playlist
}  // namespace tarvolin::media
