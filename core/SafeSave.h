// Saving a file the user cares about: the new contents go to a temporary file
// beside it, reach the disk, and only then replace the old file in one step.
// A crash or power loss at any moment leaves either the old file or the new
// one, never a half-written file and never none.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvolin {

// The points between the steps of a save, for tests that interrupt it.
enum class TSaveStep { Created, HalfWritten, Written, Flushed };

// The temporary file is fileName + ".tmp"; a leftover of an interrupted save
// is simply overwritten by the next one. Raises EStreamError on failure, after
// removing the temporary file; the old file then stays as it was.
void SaveFileReplacing(const std::string& fileName, std::string_view data,
                       const std::function<void(TSaveStep)>& onStep = {});

}  // namespace tarvolin
