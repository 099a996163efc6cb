/*
 * Turns one file name into the list of files a preview plays. PlayListKindOf picks the kind from
 * the extension, and LoadFiles returns a media file as it stands. For a play list, Collect reads
 * it through the TPlayListFiles given at construction and takes its entries: lines for M3U, and
 * quoted values after "media src" or "ref href" for WPL and ASX. Each entry is expanded against
 * the play list's folder; existing media files are kept and nested play lists are read
 * recursively. A visited list shared by the recursion stops repeats and caps how many play lists
 * are read.
 */
#include "media/PlayList.h"

#include <algorithm>
#include <cctype>

#include "core/AnsiText.h"
#include "core/FileStream.h"

namespace tarvolin::media {
namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

// Play lists naming play lists deeper than this are not followed.
constexpr int MaxNesting = 16;

bool IsSeparator(char c) noexcept {
  return c == '\\' || c == '/';
}

bool IsDrive(std::string_view text) noexcept {
  return text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
}

// The root a full name starts with ("C:\", "\\server\share\", "/"), and the
// length of what it covers in the name.
std::string RootOf(std::string_view name, size_t& length) {
  // "C:\a" gives root "C:\" with length 3; "C:a" gives the same root with length 2, so "a" still
  // becomes the first component.
  if (IsDrive(name)) {
    length = name.size() > 2 && IsSeparator(name[2]) ? 3 : 2;
    return std::string(name.substr(0, 2)) + Separator;
  }
  // For "\\srv\sh\dir" the root is "\\srv\sh" plus Separator, with length 9 covering the separator
  // after the share; forward slashes inside it become backslashes.
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) {
    // A share: the server and share names belong to the root.
    size_t end = 2;
    for (int part = 0; part < 2 && end < name.size(); ++part) {
      while (end < name.size() && !IsSeparator(name[end])) ++end;
      if (part == 0 && end < name.size()) ++end;
    }
    length = std::min(end + 1, name.size());
    std::string root(name.substr(0, end));
    std::replace(root.begin(), root.end(), '/', '\\');
    return root + Separator;
  }
  if (!name.empty() && IsSeparator(name[0])) {
    length = 1;
    return std::string(1, Separator);
  }
  length = 0;
  return {};
}

// The name with "." and ".." resolved and one separator between components.
std::string Normalize(std::string_view name) {
  size_t rootLength = 0;
  std::string root = RootOf(name, rootLength);
  std::vector<std::string_view> parts;
  std::string_view rest = name.substr(rootLength);
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view part = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (part.empty() || part == ".") continue;
    // A ".." at the root is dropped ("C:\..\a" gives "C:\a"), but a relative name keeps it when it
    // has nothing to cancel ("a\..\..\b" gives "..\b").
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (root.empty())
        parts.push_back(part);
      continue;
    }
    parts.push_back(part);
  }
  std::string result = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += Separator;
    result += parts[i];
  }
  return result;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // Returning early avoids copying when nothing matches; replaced text is not searched again, so
  // each occurrence in the input is replaced once.
  size_t found = text.find(from);
  if (found == std::string::npos) return;
  std::string result;
  result.reserve(text.size());
  size_t start = 0;
  for (; found != std::string::npos; found = text.find(from, start)) {
    result.append(text, start, found - start);
    result += to;
    start = found + from.size();
  }
  result.append(text, start);
  text = std::move(result);
}

bool SameName(std::string_view a, std::string_view b) {
  return CompareTextIgnoreCase(a, b) == 0;
}

}  // namespace

TPlayListKind PlayListKindOf(std::string_view fileName) noexcept {
  // Searching for separators and the colon as well keeps the dot inside the last component, so
  // "list.m3u\clip" is Media; the extension keeps its dot.
  size_t dot = fileName.find_last_of(".\\/:");
  if (dot == std::string_view::npos || fileName[dot] != '.') return TPlayListKind::Media;
  std::string_view extension = fileName.substr(dot);
  if (SameName(extension, ".m3u")) return TPlayListKind::M3U;
  if (SameName(extension, ".wpl")) return TPlayListKind::WPL;
  if (SameName(extension, ".asx")) return TPlayListKind::ASX;
  return TPlayListKind::Media;
}

namespace playlist {

std::string FolderOf(std::string_view fileName) {
  // The colon counts as a separator, so "C:list.m3u" gives "C:".
  size_t end = fileName.find_last_of("\\/:");
  return end == std::string_view::npos ? std::string() : std::string(fileName.substr(0, end + 1));
}

std::string ExpandEntry(std::string_view folder, std::string_view entry) {
  if (entry.empty()) return {};
  if (IsDrive(entry)) {
    if (entry.size() > 2 && IsSeparator(entry[2])) return Normalize(entry);
    // "D:name" is relative to the folder only when the folder is on D:.
    if (IsDrive(folder) && SameName(folder.substr(0, 2), entry.substr(0, 2)))
      return Normalize(std::string(folder) + Separator + std::string(entry.substr(2)));
    // On another drive the name starts at that drive's root: with folder "C:\lists\", "D:a.wma"
    // gives "D:\a.wma".
    return Normalize(std::string(entry.substr(0, 2)) + Separator + std::string(entry.substr(2)));
  }
  if (IsSeparator(entry[0])) {
    if (entry.size() >= 2 && IsSeparator(entry[1])) return Normalize(entry);
    // The root of the play list's own drive or share.
    size_t rootLength = 0;
    std::string root = RootOf(folder, rootLength);
    if (root.size() <= 1) return Normalize(entry);
    // The entry brings its own leading separator: with folder "C:\lists\", "\music\a.wma" gives
    // "C:\music\a.wma".
    root.pop_back();
    return Normalize(root + std::string(entry));
  }
  if (folder.empty()) return Normalize(entry);
  // The folder already ends in a separator, so this join doubles it and Normalize drops the empty
  // component.
  return Normalize(std::string(folder) + Separator + std::string(entry));
}

std::vector<std::string> M3UEntries(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> entries;
  while (!text.empty()) {
    // CR and LF each end a line, so CRLF leaves an empty line between them, which is left out.
    size_t end = text.find_first_of("\r\n");
    std::string_view line = TrimBlanks(text.substr(0, end));
    if (!line.empty()) entries.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return entries;
}

std::string DecodeEntities(std::string_view text) {
  std::string result(text);
  // For example "&amp;lt;" passes the first four replacements untouched and ends as "&lt;".
  if (result.find('&') == std::string::npos) return result;
  ReplaceAll(result, "&lt;", "<");
  ReplaceAll(result, "&gt;", ">");
  ReplaceAll(result, "&apos;", "'");
  ReplaceAll(result, "&quot;", "\"");
  ReplaceAll(result, "&amp;", "&");
  return result;
}

std::vector<std::string> TaggedEntries(std::string_view text, std::string_view key,
                                       const TPlayListFiles& files) {
  // One lower-cased copy searched from left to right keeps a play list of
  // many megabytes linear.
  const std::string lower = AnsiLowerCase(text);
  const std::string lowerKey = AnsiLowerCase(key);
  std::vector<std::string> entries;
  auto skipBlanks = [&](size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
      ++at;
    return at;
  };
  size_t position = 0;
  while (!lowerKey.empty()) {
    // Positions found in lower are used to index text, so this relies on the lower-cased copy
    // keeping every byte in place.
    size_t found = lower.find(lowerKey, position);
    if (found == std::string::npos) break;
    // The value must belong to this key: an unquoted one is skipped rather
    // than taking some later attribute's quotes for it.
    size_t at = skipBlanks(found + lowerKey.size());
    if (at < text.size() && text[at] == '=') at = skipBlanks(at + 1);
    if (at >= text.size() || text[at] != '"') {
      // Searching resumes at the unquoted value rather than at its end, so a key that follows it
      // is still found.
      position = at;
      continue;
    }
    size_t close = text.find('"', at + 1);
    // An unclosed quote ends the search; the entries found so far are returned.
    if (close == std::string_view::npos) break;
    std::string value = files.FromUtf8(text.substr(at + 1, close - at - 1));
    value = std::string(TrimBlanks(value));
    entries.push_back(DecodeEntities(value));
    position = close + 1;
  }
  return entries;
}

bool ReadTextFile(const std::string& fileName, size_t maxBytes, std::string& text) {
  try {
    TFileStream file(fileName, TFileMode::OpenRead);
    // The second resize keeps only what Read returned; any exception from opening or reading gives
    // false.
    int64_t size = std::min<int64_t>(file.Size(), static_cast<int64_t>(maxBytes));
    text.resize(static_cast<size_t>(size));
    text.resize(static_cast<size_t>(file.Read(text.data(), size)));
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace playlist

TPlayList::TPlayList(std::string fileName, const TPlayListFiles& files)
    : fileName_(std::move(fileName)), kind_(PlayListKindOf(fileName_)), files_(files) {}

void TPlayList::LoadFiles(std::vector<std::string>& files) const {
  files.clear();
  if (kind_ == TPlayListKind::Media) {
    files.push_back(fileName_);
    return;
  }
  std::vector<std::string> visited;
  try {
    Collect(fileName_, kind_, visited, files);
  } catch (...) {
    // A play list that cannot be read whole still plays what was found.
  }
}

void TPlayList::Collect(const std::string& fileName, TPlayListKind kind, std::vector<std::string>& visited,
                        std::vector<std::string>& files) const {
  // Names are compared ignoring case, so "A.M3U" counts as already read when "a.m3u" was.
  for (const std::string& seen : visited)
    if (SameName(seen, fileName)) return;
  // visited is never popped, so this limits all play lists read in one load to 16, siblings
  // included.
  if (visited.size() >= MaxNesting) return;
  visited.push_back(fileName);

  std::string text;
  if (!files_.ReadFile(fileName, MaxFileBytes, text)) return;
  std::vector<std::string> entries = kind == TPlayListKind::M3U ? playlist::M3UEntries(text)
                                     : kind == TPlayListKind::WPL
                                         ? playlist::TaggedEntries(text, "media src", files_)
                                         : playlist::TaggedEntries(text, "ref href", files_);
  // The text is freed before nested play lists are read, so their buffers do not pile up.
  text.clear();
  text.shrink_to_fit();

  const std::string folder = playlist::FolderOf(fileName);
  for (const std::string& entry : entries) {
    std::string name = playlist::ExpandEntry(folder, entry);
    if (name.empty() || !files_.FileExists(name)) continue;
    TPlayListKind entryKind = PlayListKindOf(name);
    // A nested play list's files go in at its entry's place, which keeps the order of play.
    if (entryKind == TPlayListKind::Media)
      files.push_back(std::move(name));
    else
      Collect(name, entryKind, visited, files);
  }
}

}  // namespace tarvolin::media
