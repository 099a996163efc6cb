#include "controls/Cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "IconPictures.h"
#include "TempFolder.h"
#include "controls/CacheFile.h"

namespace tarvolin {
namespace {

using test::LooksTheSame;
using test::ReadFileBytes;

// Sets a file's last write to a local date and time.
bool SetLastWrite(const std::string& fileName, WORD year, WORD month, WORD day, WORD hour) {
  // SystemTimeToFileTime ignores the third field, the day of the week.
  SYSTEMTIME time{year, month, 0, day, hour, 0, 0, 0};
  FILETIME local{}, utc{};
  // File times are kept in UTC, so the local time is converted first.
  if (!SystemTimeToFileTime(&time, &local) || !LocalFileTimeToFileTime(&local, &utc)) return false;
  HANDLE opened = CreateFileA(fileName.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return false;
  // The handle wrapper closes the file on return.
  win::THandle file(opened);
  return SetFileTime(file.Get(), nullptr, nullptr, &utc);
}

class AppletCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFileBytes(cpl_, {'M', 'Z'});
    ASSERT_TRUE(SetLastWrite(cpl_, 2020, 6, 1, 12));
    // The three icons differ in size and colour format, so each one's trip through the cache is
    // checked separately.
    icons_[0] = test::PatternIcon(32, 32, 32, true);
    icons_[1] = test::PatternIcon(32, 32, 8);
    icons_[2] = test::MonochromeIcon(16, 16);
    const char* names[] = {"MOUSE", "KEYBOARD", "FONTS"};
    for (int i = 0; i < 3; ++i) {
      std::snprintf(records_[i].Path, sizeof records_[i].Path, "%s,@%d", cpl_.c_str(), i);
      std::strcpy(records_[i].Name, names[i]);
      std::snprintf(records_[i].Description, sizeof records_[i].Description, "Settings of %s", names[i]);
      // Each record holds its own copy of the icon, which leaves icons_ free for comparison.
      records_[i].Icon.Reset(CopyIcon(icons_[i].Get()));
    }
  }

  // Clears loaded_ first so that each check sees only this load.
  bool Load(const std::string& reference, int highestIndex = 9) {
    loaded_.clear();
    return LoadAppletCache(data_, reference, highestIndex, loaded_, count_);
  }

  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    // The cache folder exists only after a save has created it.
    if (std::filesystem::exists(data_ + "cache"))
      for (const auto& entry : std::filesystem::directory_iterator(data_ + "cache"))
        names.push_back(entry.path().filename().string());
    return names;
  }

  test::TTempFolder folder_;
  std::string data_ = folder_.Path();
  std::string cpl_ = folder_.Path("main.cpl");
  win::TIcon icons_[3];
  TAppletRecord records_[3];
  std::vector<TAppletRecord> loaded_;
  int count_ = -1;
};

TEST_F(AppletCacheTest, TimeStampIsTheLocalDosDateAndTime) {
  uint32_t stamp = 0;
  ASSERT_TRUE(AppletFileAge(cpl_, stamp));
  // The DOS date goes in the high word (years since 1980 from bit 9, month from bit 5, day) and
  // the DOS time in the low word (hour from bit 11). 40<<9|6<<5|1 = 0x50C1 and 12<<11 = 0x6000,
  // giving 0x50C16000.
  EXPECT_EQ(stamp, static_cast<uint32_t>((2020 - 1980) << 9 | 6 << 5 | 1) << 16 | 12 << 11);
  EXPECT_FALSE(AppletFileAge(folder_.Path("missing.cpl"), stamp));
  // A folder gives no file age either.
  EXPECT_FALSE(AppletFileAge(data_, stamp));
}

TEST_F(AppletCacheTest, RecordsAndTheWantedIconComeBack) {
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 3));
  ASSERT_EQ(CacheFiles(), std::vector<std::string>{AppletCacheFileName(cpl_)});
  uint32_t stamp = 0;
  ASSERT_TRUE(AppletFileAge(cpl_, stamp));
  std::vector<uint8_t> bytes = ReadFileBytes(data_ + "cache\\" + AppletCacheFileName(cpl_));
  // The cache file starts with the stamp as a little-endian 32-bit value.
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24, stamp);

  // No index: every record, no icons.
  ASSERT_TRUE(Load(cpl_));
  EXPECT_EQ(count_, 3);
  ASSERT_EQ(loaded_.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(loaded_[i].Path, records_[i].Path);
    EXPECT_STREQ(loaded_[i].Name, records_[i].Name);
    EXPECT_STREQ(loaded_[i].Description, records_[i].Description);
    EXPECT_FALSE(loaded_[i].Icon);
  }
  // Each applet's own icon, from the one file.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Load(records_[i].Path));
    EXPECT_EQ(count_, i);
    ASSERT_EQ(loaded_.size(), static_cast<size_t>(i + 1));
    for (int j = 0; j < i; ++j) EXPECT_FALSE(loaded_[j].Icon);
    ASSERT_TRUE(loaded_[i].Icon);
    EXPECT_TRUE(LooksTheSame(loaded_[i].Icon.Get(), icons_[i].Get()));
  }
  EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(AppletCacheTest, TouchedFileMakesTheCacheInvalid) {
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 3));
  ASSERT_TRUE(Load(cpl_ + ",@0"));
  ASSERT_TRUE(SetLastWrite(cpl_, 2021, 2, 3, 4));
  // A new last write time changes the stamp, so the old cache no longer loads.
  EXPECT_FALSE(Load(cpl_ + ",@0"));
  EXPECT_TRUE(loaded_.empty());
  EXPECT_EQ(count_, 0);
}

TEST_F(AppletCacheTest, MissingAppletIsValidWithoutIcon) {
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 2));
  // Index 3 lies past the two saved records, yet the load is still valid and count_ is the number
  // of records read.
  ASSERT_TRUE(Load(cpl_ + ",@3"));
  EXPECT_EQ(count_, 2);
  ASSERT_EQ(loaded_.size(), 2u);
  EXPECT_FALSE(loaded_[0].Icon);
  EXPECT_FALSE(loaded_[1].Icon);
}

TEST_F(AppletCacheTest, HighestIndexLimitsTheRecordsRead) {
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 3));
  ASSERT_TRUE(Load(cpl_, 1));
  EXPECT_EQ(count_, 2);
  EXPECT_EQ(loaded_.size(), 2u);
}

TEST_F(AppletCacheTest, AnotherLetterCaseIsAnotherCacheFile) {
  std::string upper = data_ + "MAIN.CPL";
  ASSERT_NE(AppletCacheFileName(upper), AppletCacheFileName(cpl_));
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 3));
  // The path names the same file on disk but hashes to a different name, so no cache is found.
  EXPECT_FALSE(Load(upper + ",@0"));  // the same file on disk, but never cached under that name
  ASSERT_TRUE(SaveAppletCache(data_, upper, records_, 1));
  EXPECT_EQ(CacheFiles().size(), 2u);
  ASSERT_TRUE(Load(upper));
  EXPECT_EQ(count_, 1);
}

TEST_F(AppletCacheTest, RecordWithoutIconIsStoredWithoutIcon) {
  records_[1].Icon.Reset();
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 3));
  ASSERT_TRUE(Load(cpl_ + ",@1"));
  EXPECT_EQ(count_, 1);
  EXPECT_FALSE(loaded_[1].Icon);
  ASSERT_TRUE(Load(cpl_ + ",@2"));
  EXPECT_TRUE(LooksTheSame(loaded_[2].Icon.Get(), icons_[2].Get()));
}

TEST_F(AppletCacheTest, FailedSaveLeavesNoValidCache) {
  ASSERT_TRUE(SaveAppletCache(data_, cpl_, records_, 3));
  // An icon that cannot be read.
  HICON destroyed = test::PatternIcon(16, 16, 8).Release();
  DestroyIcon(destroyed);
  records_[2].Icon.Reset(destroyed);
  EXPECT_FALSE(SaveAppletCache(data_, cpl_, records_, 3));
  // Released so the wrapper does not destroy the handle a second time.
  records_[2].Icon.Release();  // gone already
  // The failed save also removed the earlier cache file.
  EXPECT_TRUE(CacheFiles().empty());
  EXPECT_FALSE(Load(cpl_));

  // A target that cannot be written: a folder of the cache file's name.
  std::filesystem::create_directory(data_ + "cache\\" + AppletCacheFileName(cpl_));
  EXPECT_FALSE(SaveAppletCache(data_, cpl_, records_, 2));
  EXPECT_FALSE(Load(cpl_));
  // The folder blocks the write, and no temporary file is left beside it.
  EXPECT_EQ(CacheFiles().size(), 1u);  // only that folder, no temporary file

  // No Control Panel file: nothing to stamp the cache with.
  EXPECT_FALSE(SaveAppletCache(data_, folder_.Path("missing.cpl"), records_, 2));
  EXPECT_FALSE(Load(folder_.Path("missing.cpl")));
  // A data folder that does not exist cannot hold the cache.
  EXPECT_FALSE(SaveAppletCache(folder_.Path("no such folder\\"), cpl_, records_, 2));
}

}  // namespace
}  // namespace tarvolin
