// What one plug-in DLL knows: the file types it claims and how it reads a
// file's description. Each DLL defines ThisPlugin; the shared exports
// (PluginExports.cpp) answer the indexer with it.
#pragma once

#include <string>

#include "ByteSource.h"
#include "MetaText.h"

namespace tarvolin {

struct TPlugin {
  const char* FileTypes;  // comma-separated extensions with their dots
  std::string (*Describe)(TByteSource& source, const TAnsiCodePage& ansi);
};

extern const TPlugin ThisPlugin;

}  // namespace tarvolin
