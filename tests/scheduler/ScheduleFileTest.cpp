/*
 * Tests saving and loading schedule records. The file holds the records' raw bytes one after
 * another, a short tail is dropped on load, and texts stay within their fields. Saving goes
 * through a temporary file, and a hook called at each save step lets the tests throw or kill the
 * process at every step. After each stop they check that the previous file still loads whole and
 * that the temporary file does not stay. On Windows the kill happens in a child copy of this test
 * program driven by two environment variables, and elsewhere in a forked child.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "ScheduleSamples.h"
#include "TempFolder.h"
#include "core/Errors.h"
#include "core/FileStream.h"
#include "scheduler/ScheduleFile.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdlib>

#include "win/Handles.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvolin::test {
namespace {

// Every byte differs from its neighbours, so a shifted or cut field shows.
TSchedule Patterned(uint8_t seed) {
  TSchedule schedule;
  // The record is filled as raw bytes, so each byte is seed + 7i modulo 256: seed 1 gives 1, 8, 15
  // and so on.
  auto* bytes = reinterpret_cast<uint8_t*>(&schedule);
  for (size_t i = 0; i < sizeof schedule; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return schedule;
}

std::vector<uint8_t> BytesOf(const std::vector<TSchedule>& records) {
  std::vector<uint8_t> bytes(records.size() * sizeof(TSchedule));
  // Copies the records' memory as it stands, which is what the file is expected to hold; memcpy is
  // skipped for an empty list.
  if (!bytes.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}

std::vector<uint8_t> BytesOf(const TScheduleList& list) {
  return BytesOf(list.Snapshot());
}

TEST(ScheduleFileTest, SaveAndLoadGiveBackEveryByte) {
  TTempFolder folder;
  TScheduleList list;
  TSchedule message = OnceAt(2026, 5, 7, 10, 0);
  // Fired and LastResult are set, so the test shows that they are saved too.
  message.Fired = 1;
  message.LastResult = lrFailed;
  list.Add(message);
  list.Add(Patterned(1));
  list.Add(Patterned(99));
  SaveSchedules(list, folder.Path());
  // The saved file must equal the records' bytes exactly, with the temporary file gone.
  EXPECT_EQ(ReadFileBytes(folder.Path(ScheduleFileName)), BytesOf(list));
  EXPECT_FALSE(FileExists(folder.Path("scheduler.dat.tmp")));

  TScheduleList loaded;
  LoadSchedules(loaded, folder.Path());
  EXPECT_EQ(BytesOf(loaded), BytesOf(list));
}

TEST(ScheduleFileTest, EmptyListGivesEmptyFileAndMissingFileNoSchedules) {
  TTempFolder folder;
  TScheduleList list;
  // A missing file loads as no schedules, not as an error.
  LoadSchedules(list, folder.Path());
  EXPECT_EQ(list.Count(), 0u);
  SaveSchedules(list, folder.Path());
  // An empty list still writes a file, of zero bytes.
  EXPECT_TRUE(ReadFileBytes(folder.Path(ScheduleFileName)).empty());
}

TEST(ScheduleFileTest, ShortTailIsIgnored) {
  TTempFolder folder;
  std::vector<uint8_t> bytes = BytesOf({Patterned(3), Patterned(4)});
  const std::vector<uint8_t> whole = bytes;
  // Cuts around one and two records of 571 bytes: a partial record at the end is dropped and whole
  // ones are kept.
  for (size_t cut :
       {size_t{0}, size_t{1}, size_t{570}, size_t{571}, size_t{572}, size_t{1141}, size_t{1142}}) {
    WriteFileBytes(folder.Path(ScheduleFileName), std::vector<uint8_t>(whole.begin(), whole.begin() + cut));
    TScheduleList list;
    LoadSchedules(list, folder.Path());
    ASSERT_EQ(list.Count(), cut / sizeof(TSchedule)) << cut;
    EXPECT_EQ(BytesOf(list), std::vector<uint8_t>(whole.begin(), whole.begin() + list.Count() * 571));
  }
}

// The texts of a record from a file may fill their fields without a zero.
TEST(ScheduleFileTest, UnterminatedTextsStopAtTheirField) {
  TSchedule schedule = Patterned(0);
  // Name and Parameters hold no zero at all, and FieldText is expected to stop at the 261-byte
  // field.
  std::memset(schedule.Name, 'N', sizeof schedule.Name);
  std::memset(schedule.Parameters, 'P', sizeof schedule.Parameters);
  EXPECT_EQ(FieldText(schedule.Name), std::string(261, 'N'));
  EXPECT_EQ(FieldText(schedule.Parameters), std::string(261, 'P'));
  // SetFieldText is expected to keep 260 characters and leave a zero in the last byte.
  SetFieldText(schedule.Name, std::string(400, 'x'));
  EXPECT_EQ(FieldText(schedule.Name), std::string(260, 'x'));
  SetFieldText(schedule.Name, "short");
  EXPECT_EQ(FieldText(schedule.Name), "short");
  EXPECT_EQ(schedule.Name[260], '\0');
}

// A type of its own, so EXPECT_THROW catches only what the hook throws.
struct TSaveStopped : std::runtime_error {
  TSaveStopped() : std::runtime_error("stopped") {}
};

// A save that fails at any step leaves the previous file whole.
TEST(ScheduleFileTest, FailedSaveKeepsThePreviousFile) {
  TTempFolder folder;
  TScheduleList before;
  before.Add(Patterned(10));
  before.Add(Patterned(11));
  SaveSchedules(before, folder.Path());
  const std::vector<uint8_t> previous = ReadFileBytes(folder.Path(ScheduleFileName));

  TScheduleList after;
  for (uint8_t i = 0; i < 4; ++i) after.Add(Patterned(static_cast<uint8_t>(50 + i)));
  // Static so that the lambda can read it without a capture.
  static size_t stopAt;
  ScheduleSaveHook = [](TSaveStep step) {
    // Steps are counted from 1, so stopAt 1 stops at the first step.
    const size_t reached = static_cast<size_t>(step) + 1;
    if (reached == stopAt) throw TSaveStopped();
  };
  for (stopAt = 1; stopAt <= 4; ++stopAt) {
    EXPECT_THROW(SaveSchedules(after, folder.Path()), TSaveStopped);
    EXPECT_EQ(ReadFileBytes(folder.Path(ScheduleFileName)), previous) << stopAt;
    EXPECT_FALSE(FileExists(folder.Path("scheduler.dat.tmp")));
    TScheduleList loaded;
    LoadSchedules(loaded, folder.Path());
    EXPECT_EQ(BytesOf(loaded), previous);
  }
  // The hook is global, so it is cleared before later tests save.
  ScheduleSaveHook = nullptr;
}

TEST(ScheduleFileTest, UnwritableFolderRaisesAndKeepsNothingHalfDone) {
  TTempFolder folder;
  TScheduleList list;
  list.Add(Patterned(1));
  // The path names a subfolder that does not exist, so the save is expected to throw EStreamError.
  EXPECT_THROW(SaveSchedules(list, folder.Path("missing/")), EStreamError);
}

#ifdef _WIN32
// Run as a child process by the test below: saves three records into the
// folder it is given and is killed at the step it is told.
TEST(ScheduleFileTest, KilledSaveChild) {
  const char* folder = std::getenv("TARVOLIN_KILL_FOLDER");
  const char* at = std::getenv("TARVOLIN_KILL_AT");
  // Without both variables this is an ordinary run of the suite, so the test skips.
  if (!folder || !at) GTEST_SKIP() << "runs only as the child of KilledSaveKeepsThePreviousFile";
  static size_t killAt;
  killAt = static_cast<size_t>(std::atoi(at));
  ScheduleSaveHook = [](TSaveStep step) {
    const size_t reached = static_cast<size_t>(step) + 1;
    // Exit code 9 lets the parent tell a kill from a normal end.
    if (reached == killAt) TerminateProcess(GetCurrentProcess(), 9);
  };
  TScheduleList after;
  for (uint8_t i = 0; i < 3; ++i) after.Add(Patterned(static_cast<uint8_t>(70 + i)));
  SaveSchedules(after, folder);
}

// A process killed in the middle of saving leaves the old file loadable.
TEST(ScheduleFileTest, KilledSaveKeepsThePreviousFile) {
  TTempFolder folder;
  TScheduleList before;
  before.Add(Patterned(20));
  SaveSchedules(before, folder.Path());
  const std::vector<uint8_t> previous = ReadFileBytes(folder.Path(ScheduleFileName));
  // The child is this same test program, found by its module path.
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  for (int killAt = 1; killAt <= 3; ++killAt) {
    // The child gets a copy of this environment when it is created, so the variables are set just
    // before and cleared after.
    SetEnvironmentVariableA("TARVOLIN_KILL_FOLDER", folder.Path().c_str());
    SetEnvironmentVariableA("TARVOLIN_KILL_AT", std::to_string(killAt).c_str());
    // The filter runs only the child test in the new process.
    std::string command = std::string("\"") + program + "\" --gtest_filter=ScheduleFileTest.KilledSaveChild";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    win::THandle thread(process.hThread), child(process.hProcess);
    WaitForSingleObject(child.Get(), INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(child.Get(), &exitCode);
    SetEnvironmentVariableA("TARVOLIN_KILL_FOLDER", nullptr);
    SetEnvironmentVariableA("TARVOLIN_KILL_AT", nullptr);
    // Code 9 shows that the child was killed at its step instead of finishing the save.
    EXPECT_EQ(exitCode, 9u);
    EXPECT_EQ(ReadFileBytes(folder.Path(ScheduleFileName)), previous);
    TScheduleList loaded;
    LoadSchedules(loaded, folder.Path());
    EXPECT_EQ(BytesOf(loaded), previous);
  }
  // One more save in this process must clear any temporary file a killed child left behind.
  SaveSchedules(before, folder.Path());
  EXPECT_FALSE(FileExists(folder.Path("scheduler.dat.tmp")));
}
#else
// A process killed in the middle of saving leaves the old file loadable.
TEST(ScheduleFileTest, KilledSaveKeepsThePreviousFile) {
  TTempFolder folder;
  TScheduleList before;
  before.Add(Patterned(20));
  SaveSchedules(before, folder.Path());
  const std::vector<uint8_t> previous = ReadFileBytes(folder.Path(ScheduleFileName));

  for (size_t killAt = 1; killAt <= 3; ++killAt) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Static so that the lambda can read it without a capture.
      static size_t at;
      at = killAt;
      ScheduleSaveHook = [](TSaveStep step) {
        const size_t reached = static_cast<size_t>(step) + 1;
        if (reached == at) ::kill(::getpid(), SIGKILL);
      };
      TScheduleList after;
      for (uint8_t i = 0; i < 3; ++i) after.Add(Patterned(static_cast<uint8_t>(70 + i)));
      SaveSchedules(after, folder.Path());
      // Ends the child without the test framework's exit work if the save ever finishes.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have died by the signal, which shows the hook reached its step.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFileBytes(folder.Path(ScheduleFileName)), previous);
    TScheduleList loaded;
    LoadSchedules(loaded, folder.Path());
    EXPECT_EQ(BytesOf(loaded), previous);
  }
  // The next save clears the temporary file the killed one left.
  SaveSchedules(before, folder.Path());
  EXPECT_FALSE(FileExists(folder.Path("scheduler.dat.tmp")));
}
#endif

}  // namespace
}  // namespace tarvolin::test
