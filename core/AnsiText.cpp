/*
 * Builds two 256-entry byte tables, one for lower case and one for upper case, once on first use.
 * Every case conversion and case-insensitive comparison is then a table lookup. On Windows each
 * byte is converted by the system, and elsewhere the tables are filled from fixed pairs.
 */
#include "AnsiText.h"

#include <array>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvolin {
namespace {

struct TCaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};

  TCaseTables() {
    // Every byte starts mapped to itself, so bytes without a case partner, such as digits and
    // punctuation, pass through unchanged.
    for (int i = 0; i < 256; ++i) lower[i] = upper[i] = static_cast<unsigned char>(i);
#ifdef _WIN32
    // CharLowerBuffA/CharUpperBuffA apply the ANSI code page's own rules.
    for (int i = 1; i < 256; ++i) {
      char c = static_cast<char>(i);
      CharLowerBuffA(&c, 1);
      lower[i] = static_cast<unsigned char>(c);
      // The lower-case call changed c in place, so c is reset to the original byte before it is
      // upper-cased.
      c = static_cast<char>(i);
      CharUpperBuffA(&c, 1);
      upper[i] = static_cast<unsigned char>(c);
    }
#else
    // Windows-1252: ASCII, Latin-1 letters (but the multiplication and
    // division signs), and the four letters placed in 0x80..0x9F.
    auto pair = [this](int up, int low) {
      lower[up] = static_cast<unsigned char>(low);
      upper[low] = static_cast<unsigned char>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // Each of 0xC0..0xDE pairs with the byte 32 above it, except 0xD7, so 0xF7 is also left mapped
    // to itself.
    for (int c = 0xC0; c <= 0xDE; ++c)
      if (c != 0xD7) pair(c, c + 32);
    pair(0x8A, 0x9A);
    pair(0x8C, 0x9C);
    pair(0x8E, 0x9E);
    // This pair is not 32 apart like the others: 0x9F pairs with 0xFF.
    pair(0x9F, 0xFF);
#endif
  }
};

const TCaseTables& Tables() {
  // A function-local static is built on the first call only, and C++11 makes that initialisation
  // thread-safe.
  static const TCaseTables tables;
  return tables;
}

}  // namespace

char AnsiLowerChar(char c) noexcept {
  return static_cast<char>(Tables().lower[static_cast<unsigned char>(c)]);
}

char AnsiUpperChar(char c) noexcept {
  return static_cast<char>(Tables().upper[static_cast<unsigned char>(c)]);
}

std::string AnsiLowerCase(std::string_view text) {
  const auto& table = Tables().lower;
  std::string result(text);
  for (char& c : result) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return result;
}

void AnsiLowerCaseTo(std::string_view text, char* out) noexcept {
  const auto& table = Tables().lower;
  for (char c : text) *out++ = static_cast<char>(table[static_cast<unsigned char>(c)]);
}

std::string AnsiUpperCase(std::string_view text) {
  const auto& table = Tables().upper;
  std::string result(text);
  for (char& c : result) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return result;
}

std::string_view TrimBlanks(std::string_view text) noexcept {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

int CompareTextIgnoreCase(std::string_view a, std::string_view b) noexcept {
  const auto& table = Tables().lower;
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    int ca = table[static_cast<unsigned char>(a[i])];
    int cb = table[static_cast<unsigned char>(b[i])];
    // The lowered bytes are compared as unsigned values 0..255, not as signed chars.
    if (ca != cb) return ca - cb;
  }
  // When the common prefix is equal, the shorter text sorts first, so "abc" comes before "abcd".
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace tarvolin
