/*
 * Makes this DLL claim .mp3 files and describe them by their ID3 tags.
 */
#include "Mp3Meta.h"
#include "Plugin.h"

namespace tarvolin {

const TPlugin ThisPlugin{".mp3", DescribeMp3};

}  // namespace tarvolin
