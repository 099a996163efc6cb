// Descriptions of MP3 files from their ID3 tags: version 2 (2.2, 2.3 and
// 2.4) at the start of the file, version 1 in its last 128 bytes.
#pragma once

#include <string>

#include "ByteSource.h"
#include "MetaText.h"

namespace tarvolin {

// Artist, title and album joined by blanks, each from the version 2 tag when
// it has it, else from the version 1 tag; empty when neither has any.
std::string DescribeMp3(TByteSource& source, const TAnsiCodePage& ansi = {});

}  // namespace tarvolin
