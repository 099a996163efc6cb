/*
 * String helpers for the main window: URL encoding, flattening a copied selection, quoting Control
 * Panel parameters, and splitting and testing paths.
 */
#include "shell/TextRules.h"

#include "core/AnsiText.h"

namespace tarvolin {

std::string UrlEncode(std::string_view text) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string result;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    // Only ASCII letters and digits pass; bytes of 0x80 and up are escaped as well, so "a b&"
    // becomes "a+b%26".
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
      result += c;
    } else if (byte == ' ') {
      result += '+';
    } else {
      result += '%';
      result += Hex[byte >> 4];
      result += Hex[byte & 15];
    }
  }
  return result;
}

std::string JoinSelectionLines(std::string_view text) {
  std::string result;
  for (char c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    // Only a space after a space is dropped: "a\r\n b" gives "a b", and a single leading space
    // stays.
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result += c;
  }
  return result;
}

std::string AppletParameters(std::string_view path) {
  std::string result(path);
  std::string::size_type space = result.find(' ');
  if (space == std::string::npos) return result;
  std::string::size_type comma = result.find(',');
  if (comma == std::string::npos) return '"' + result + '"';
  // Example: in C:\My Files\x.cpl,@1 the part before the comma gets quotes, while a space only
  // after the comma leaves the text alone. The quote at the comma goes in first, because inserting
  // at 0 first would shift the comma's index.
  if (space < comma) {
    result.insert(comma, 1, '"');
    result.insert(0, 1, '"');
  }
  return result;
}

std::string FolderOf(std::string_view path) {
  std::string_view::size_type slash = path.find_last_of("\\/:");
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

bool IsPromptShortcut(std::string_view path) {
  std::string name = AnsiLowerCase(path.substr(FolderOf(path).size()));
  return name.find("prompt") != std::string::npos && name.size() >= 4 &&
         name.compare(name.size() - 4, 4, ".lnk") == 0;
}

}  // namespace tarvolin
