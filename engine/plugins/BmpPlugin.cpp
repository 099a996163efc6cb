/*
 * Hands .bmp and .dib files to DescribeBmp; the code page goes unused.
 */
#include "BmpMeta.h"
#include "Plugin.h"

namespace tarvolin {
namespace {

std::string Describe(TByteSource& source, const TAnsiCodePage&) {
  return DescribeBmp(source);
}

}  // namespace

const TPlugin ThisPlugin{".bmp,.dib", Describe};

}  // namespace tarvolin
