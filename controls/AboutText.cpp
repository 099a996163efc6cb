/*
 * Turns the numbers GetVersionEx reports into a readable Windows name with its build and service
 * pack. It also turns a byte count into whole KB with grouped digits.
 */
#include "AboutText.h"

#include <cstdio>

#include "core/AnsiText.h"

namespace tarvolin {
namespace {

// The pattern must take two unsigned values. Its output is capped by the 64-byte buffer and
// appended to the name.
std::string Format(const char* pattern, const std::string& name, uint32_t a, uint32_t b) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, a, b);
  return name + text;
}

// The trimmed service-pack text tells the later editions apart: "B" marks 95 OSR and "A" marks 98
// SE. An unknown minor gives an empty name, so the description starts at " (Build".
std::string Win9xName(const TWindowsVersion& v) {
  const std::string_view pack = TrimBlanks(v.ServicePack);
  switch (v.Minor) {
    case 0: return pack == "B" ? "Windows 95OSR" : "Windows 95";
    case 10: return pack == "A" ? "Windows 98SE" : "Windows 98";
    case 90: return "Windows ME";
    default: return "";
  }
}

std::string NTName(const TWindowsVersion& v) {
  // NT 3 and 4 read as "Windows NT 4.0". Any major 6 is "Windows Vista", and an unknown minor of 5
  // gives an empty name.
  if (v.Major == 3 || v.Major == 4) return Format(" %u.%u", "Windows NT", v.Major, v.Minor);
  if (v.Major == 5)
    return v.Minor == 0 ? "Windows 2000" : v.Minor == 1 ? "Windows XP" : v.Minor == 2 ? "Windows 2003" : "";
  if (v.Major == 6) return "Windows Vista";
  if (v.Major > 6) return Format(" %u.%u", "Windows", v.Major, v.Minor);
  return "";
}

}  // namespace

std::string WindowsDescription(const TWindowsVersion& v) {
  // An unknown platform gets only "Windows major.minor", with no build or service pack.
  if (v.Platform != 1 && v.Platform != 2) return Format(" %u.%u", "Windows", v.Major, v.Minor);
  const std::string name = v.Platform == 1 ? Win9xName(v) : NTName(v);
  // On the 95 family only the low 16 bits are the build number: 0x040A08AE gives 2222.
  const uint32_t build = v.Platform == 1 ? v.Build & 0xFFFF : v.Build;
  std::string text = name + " (Build " + std::to_string(build);
  if (!v.ServicePack.empty()) text += ": " + v.ServicePack;
  return text + ")";
}

std::string MemoryText(uint64_t bytes, const std::string& thousandsSeparator) {
  const std::string digits = std::to_string(bytes / 1024);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before every digit that leaves a multiple of three digits after it. For
    // example, "2097152" becomes "2,097,152". The division above drops any part of a KB.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += thousandsSeparator;
    text += digits[i];
  }
  return text + " KB";
}

}  // namespace tarvolin
