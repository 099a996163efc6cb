// Case rules of the system's ANSI code page. On Windows they are taken from
// the system itself; elsewhere Windows-1252 rules are used, so that Western
// text behaves as it does on Windows.
#pragma once

#include <string>
#include <string_view>

namespace tarvolin {

char AnsiLowerChar(char c) noexcept;
char AnsiUpperChar(char c) noexcept;
std::string AnsiLowerCase(std::string_view text);
std::string AnsiUpperCase(std::string_view text);
// Into out, which holds text.size() characters: no string per call.
void AnsiLowerCaseTo(std::string_view text, char* out) noexcept;

// Without leading and trailing blanks and control characters.
std::string_view TrimBlanks(std::string_view text) noexcept;

// Ordinal comparison after lower-casing: negative, 0 or positive.
int CompareTextIgnoreCase(std::string_view a, std::string_view b) noexcept;
inline bool SameText(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && CompareTextIgnoreCase(a, b) == 0;
}

}  // namespace tarvolin
