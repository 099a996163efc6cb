// The texts of the About box that follow from what the system reports: the
// Windows description and the amount of physical memory.
#pragma once

#include <cstdint>
#include <string>

namespace tarvolin {

// What GetVersionEx reports.
struct TWindowsVersion {
  uint32_t Platform = 0;  // 1: the 95/98/ME family, 2: the NT family
  uint32_t Major = 0;
  uint32_t Minor = 0;
  uint32_t Build = 0;
  std::string ServicePack;
};

// "Windows XP (Build 2600: Service Pack 2)", "Windows 98SE (Build 2222)".
// NT versions from 7 on, which have no name of their own here, are
// "Windows" and major.minor.
std::string WindowsDescription(const TWindowsVersion& version);

// Bytes as whole KB with the thousands separator: "2,097,152 KB".
std::string MemoryText(uint64_t bytes, const std::string& thousandsSeparator);

}  // namespace tarvolin
