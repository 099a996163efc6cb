// Descriptions of Windows bitmaps: their size as "WxH", so that a search for
// .bmp 32x32 finds the icons-sized pictures.
#pragma once

#include <string>

#include "ByteSource.h"

namespace tarvolin {

// "640x480" from the bitmap's header; empty when the file is no bitmap or
// its header gives an impossible size.
std::string DescribeBmp(TByteSource& source);

}  // namespace tarvolin
