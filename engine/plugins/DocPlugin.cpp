/*
 * Hands .doc and .dot files to DescribeDoc, code page included.
 */
#include "DocMeta.h"
#include "Plugin.h"

namespace tarvolin {

const TPlugin ThisPlugin{".doc,.dot", DescribeDoc};

}  // namespace tarvolin
