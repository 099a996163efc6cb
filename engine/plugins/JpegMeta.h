// Descriptions of JPEG pictures from their EXIF tags (the Windows XP title,
// subject, comment and author tags and the classic description and artist)
// and their comment segment.
#pragma once

#include <string>

#include "ByteSource.h"
#include "MetaText.h"

namespace tarvolin {

// Title, subject, comment and author of both tag families joined by
// blanks; empty when the file is no JPEG or carries none of them.
std::string DescribeJpeg(TByteSource& source, const TAnsiCodePage& ansi = {});

}  // namespace tarvolin
