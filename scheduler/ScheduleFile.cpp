/*
 * Reads and writes scheduler.dat as raw record images. Loading copies only whole records into the
 * list, and saving snapshots the list and hands its bytes to SaveFileReplacing. Between save steps
 * the test hook is called, when one is set.
 */
#include "ScheduleFile.h"

#include <cstring>

#include "core/FileStream.h"
#include "core/SafeSave.h"

namespace tarvolin {

void (*ScheduleSaveHook)(TSaveStep step) = nullptr;

std::vector<TSchedule> ParseSchedules(const uint8_t* data, size_t size) {
  // The division drops a partial record. For example, 1200 bytes yield two records and the last 58
  // bytes are dropped.
  std::vector<TSchedule> records(size / sizeof(TSchedule));
  if (!records.empty()) std::memcpy(records.data(), data, records.size() * sizeof(TSchedule));
  return records;
}

void LoadSchedules(TScheduleList& list, const std::string& folder) {
  const std::string fileName = folder + ScheduleFileName;
  if (!FileExists(fileName)) return;
  TFileStream file(fileName, TFileMode::OpenRead);
  const int64_t size = file.Size();
  std::vector<uint8_t> data(static_cast<size_t>(size));
  // The buffer is shrunk to the bytes actually read, in case the read returns fewer than the size.
  data.resize(static_cast<size_t>(file.Read(data.data(), size)));
  for (const TSchedule& record : ParseSchedules(data.data(), data.size())) list.Add(record);
}

void SaveSchedules(const TScheduleList& list, const std::string& folder) {
  // The copy is taken under the list's lock, so the disk write runs without holding the lock.
  const std::vector<TSchedule> records = list.Snapshot();
  const std::string_view data(reinterpret_cast<const char*>(records.data()),
                              records.size() * sizeof(TSchedule));
  SaveFileReplacing(folder + ScheduleFileName, data, [](TSaveStep step) {
    if (ScheduleSaveHook) ScheduleSaveHook(step);
  });
}

}  // namespace tarvolin
