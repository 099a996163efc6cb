/*
 * Hands .jpg, .jpeg, .jpe and .jfif files to DescribeJpeg.
 */
#include "JpegMeta.h"
#include "Plugin.h"

namespace tarvolin {

const TPlugin ThisPlugin{".jpg,.jpeg,.jpe,.jfif", DescribeJpeg};

}  // namespace tarvolin
