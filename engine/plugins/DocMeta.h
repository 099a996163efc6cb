// Descriptions of Word documents (and other OLE2 compound files) from the
// title and author of their summary information property set.
#pragma once

#include <string>

#include "ByteSource.h"
#include "MetaText.h"

namespace tarvolin {

// Title and author joined by a blank; empty when the file is no compound
// file, has no summary information or neither property. The 8-bit strings
// of a set that declares another code page go through ansi.toUtf16.
std::string DescribeDoc(TByteSource& source, const TAnsiCodePage& ansi = {});

}  // namespace tarvolin
