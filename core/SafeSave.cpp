/*
 * Writes data to fileName + ".tmp" in two halves, reporting each step to onStep, flushes it, then
 * moves it over fileName; any failure deletes the temporary file and rethrows.
 */
#include "SafeSave.h"

#include "Errors.h"
#include "FileStream.h"

namespace tarvolin {

void SaveFileReplacing(const std::string& fileName, std::string_view data,
                       const std::function<void(TSaveStep)>& onStep) {
  const std::string temporary = fileName + ".tmp";
  auto step = [&](TSaveStep at) {
    if (onStep) onStep(at);
  };
  try {
    {
      TFileStream file(temporary, TFileMode::Create);
      step(TSaveStep::Created);
      const int64_t half = static_cast<int64_t>(data.size() / 2);
      file.WriteBuffer(data.data(), half);
      step(TSaveStep::HalfWritten);
      file.WriteBuffer(data.data() + half, static_cast<int64_t>(data.size()) - half);
      step(TSaveStep::Written);
      file.Flush();
      step(TSaveStep::Flushed);
    }
    // The stream's scope has ended, so the temporary file is closed before it is moved.
    if (!MoveFileOver(temporary, fileName)) throw EStreamError("Cannot replace file \"" + fileName + "\"");
  } catch (...) {
    DeleteFileIfExists(temporary);
    throw;
  }
}

}  // namespace tarvolin
