/*
 * Tests the applet cache file format and its path helpers. A file is a four-byte little-endian
 * stamp followed by 656-byte records. Each record holds zero-terminated path, name and description
 * in 261-, 130- and 261-byte fields and a four-byte icon length at offset 652, with that many icon
 * bytes straight after the record. Writing goes through a ".tmp" file. Reading checks the stamp
 * and stops at a highest index or at a wanted record, keeping icon bytes only for the wanted one;
 * on failure it returns false with nothing kept.
 */
#include "controls/CacheFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <set>

#include "TempFolder.h"

namespace tarvolin {
namespace {

using test::ReadFileBytes;
using test::TTempFolder;
using test::WriteFileBytes;

// Any fixed stamp works; each read is compared against the stamp it asks for.
constexpr uint32_t Stamp = 0x5a2b6c3d;

// Builds a record with its texts cut to fit, plus iconBytes bytes of a pattern that also depends
// on the length.
TCachedApplet Applet(const char* path, const char* name, const char* description, size_t iconBytes) {
  TCachedApplet applet;
  std::strncpy(applet.Path, path, sizeof applet.Path - 1);
  std::strncpy(applet.Name, name, sizeof applet.Name - 1);
  std::strncpy(applet.Description, description, sizeof applet.Description - 1);
  for (size_t i = 0; i < iconBytes; ++i) applet.IconData.push_back(static_cast<uint8_t>(i * 7 + iconBytes));
  return applet;
}

std::vector<TCachedApplet> ThreeApplets() {
  // Record 0 has no icon bytes, record 1 has 37 and record 2 has 300, so the records start at
  // offsets 4, 660 and 1353.
  return {Applet("C:\\main.cpl,@0", "MOUSE", "Mouse settings", 0),
          Applet("C:\\main.cpl,@1", "KEYBOARD", "Keyboard settings", 37),
          Applet("C:\\main.cpl,@2", "FONTS", "Fonts folder", 300)};
}

// Reads a little-endian 32-bit value at byte offset at.
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(AppletCacheFileName, IsTheMd5OfThePathBytesAsGiven) {
  // The name is a hex digest plus ".dat". Paths that differ only in letter case get different
  // names, and equal paths always get the same name.
  EXPECT_EQ(AppletCacheFileName(""), "d41d8cd98f00b204e9800998ecf8427e.dat");
  EXPECT_EQ(AppletCacheFileName("C:\\WINDOWS\\system32\\main.cpl"), "1940078be30c0858b26c8091c59e7eb9.dat");
  EXPECT_EQ(AppletCacheFileName("c:\\windows\\system32\\main.cpl"), "d5473c940377697b95a4017831bc8f2c.dat");
  EXPECT_EQ(AppletCacheFileName("C:\\WINDOWS\\system32\\main.cpl"),
            AppletCacheFileName("C:\\WINDOWS\\system32\\main.cpl"));
}

TEST(AppletReference, SplitsPathAndIndex) {
  // A reference without ",@" gives index -1. A marker followed by nothing, by non-digits, by
  // trailing junk or by a number too big for int gives 0. The split happens at the last marker.
  struct {
    const char* reference;
    const char* path;
    int index;
  } cases[] = {
      {"C:\\a.cpl", "C:\\a.cpl", -1},
      {"C:\\a.cpl,@0", "C:\\a.cpl", 0},
      {"C:\\a.cpl,@12", "C:\\a.cpl", 12},
      {"C:\\a.cpl,@", "C:\\a.cpl", 0},
      {"C:\\a.cpl,@x1", "C:\\a.cpl", 0},
      {"C:\\a.cpl,@1x", "C:\\a.cpl", 0},
      {"C:\\a.cpl,@99999999999", "C:\\a.cpl", 0},
      {"C:\\a,@b.cpl,@2", "C:\\a,@b.cpl", 2},
  };
  for (const auto& c : cases) {
    TAppletReference reference = SplitAppletReference(c.reference);
    EXPECT_EQ(reference.Path, c.path) << c.reference;
    EXPECT_EQ(reference.Index, c.index) << c.reference;
  }
}

class AppletCacheFileTest : public ::testing::Test {
 protected:
  TTempFolder folder_;
  std::string file_ = folder_.Path("cache.dat");
  std::vector<TCachedApplet> applets_;
  int count_ = -1;
};

TEST_F(AppletCacheFileTest, LaysOutStampRecordsAndIconData) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  std::vector<uint8_t> bytes = ReadFileBytes(file_);
  // 4 + 3 × 656 + 0 + 37 + 300 = 2309 bytes.
  ASSERT_EQ(bytes.size(), 4u + 3 * 656 + 0 + 37 + 300);
  EXPECT_EQ(Get32(bytes, 0), Stamp);
  size_t second = 4 + 656;
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[second]), "C:\\main.cpl,@1");
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[second + 261]), "KEYBOARD");
  EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[second + 391]), "Keyboard settings");
  // Record 1's icon length sits 652 bytes into the record, and its 37 icon bytes follow at 656.
  EXPECT_EQ(Get32(bytes, second + 652), 37u);
  EXPECT_EQ(bytes[second + 656], ThreeApplets()[1].IconData[0]);
  // Record 2 begins right after record 1's 37 icon bytes.
  EXPECT_EQ(Get32(bytes, second + 656 + 37 + 652), 300u);
  // The temporary file is gone once the write succeeds.
  EXPECT_FALSE(std::filesystem::exists(file_ + ".tmp"));
}

TEST_F(AppletCacheFileTest, ReadsAllRecordsWithoutIconsWhenNoneIsWanted) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  // With highest index 9 and wanted -1, every record is read and no icon is kept.
  ASSERT_TRUE(ReadAppletCacheFile(file_, Stamp, 9, -1, applets_, count_));
  EXPECT_EQ(count_, 3);
  ASSERT_EQ(applets_.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(applets_[i].Path, ThreeApplets()[i].Path);
    EXPECT_STREQ(applets_[i].Name, ThreeApplets()[i].Name);
    EXPECT_STREQ(applets_[i].Description, ThreeApplets()[i].Description);
    EXPECT_TRUE(applets_[i].IconData.empty());
  }
}

TEST_F(AppletCacheFileTest, StopsAtTheWantedOrHighestRecord) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  struct {
    // count is the wanted index when that record is reached, and otherwise the number of records
    // read. Reading stops after the wanted record or after index highest, whichever comes first.
    int highest, wanted, count;
    size_t read;
    bool reached;
  } cases[] = {
      {9, 1, 1, 2, true},    // the wanted record ends the read and keeps its icon
      {9, 2, 2, 3, true},    //
      {9, 0, 0, 1, true},    // record 0 has no icon data
      {9, 3, 3, 3, false},   // not in the file: still valid
      {1, -1, 2, 2, false},  // highest index 1: records 0 and 1
      {1, 2, 2, 2, false},   // wanted beyond the highest index
      {-1, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "highest " << c.highest << " wanted " << c.wanted);
    ASSERT_TRUE(ReadAppletCacheFile(file_, Stamp, c.highest, c.wanted, applets_, count_));
    EXPECT_EQ(count_, c.count);
    ASSERT_EQ(applets_.size(), c.read);
    for (size_t i = 0; i < applets_.size(); ++i) {
      // Only the wanted record comes back with icon bytes, and only when it was reached.
      bool wanted = c.reached && static_cast<int>(i) == c.wanted;
      EXPECT_EQ(applets_[i].IconData, wanted ? ThreeApplets()[i].IconData : std::vector<uint8_t>());
    }
  }
}

TEST_F(AppletCacheFileTest, AnotherTimeStampOrNoFileIsInvalid) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  // A wrong stamp fails the read and clears both outputs.
  EXPECT_FALSE(ReadAppletCacheFile(file_, Stamp + 1, 9, 1, applets_, count_));
  EXPECT_TRUE(applets_.empty());
  EXPECT_EQ(count_, 0);
  EXPECT_FALSE(ReadAppletCacheFile(folder_.Path("missing.dat"), Stamp, 9, 1, applets_, count_));
}

TEST_F(AppletCacheFileTest, CutsOverlongTextsToTheirFields) {
  TCachedApplet applet;
  // Fills the fields to the last byte, with no terminating zero.
  std::memset(applet.Path, 'p', sizeof applet.Path);
  std::memset(applet.Name, 'n', sizeof applet.Name);
  std::memset(applet.Description, 'd', sizeof applet.Description);
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, {applet}));
  ASSERT_TRUE(ReadAppletCacheFile(file_, Stamp, 9, -1, applets_, count_));
  ASSERT_EQ(count_, 1);
  // They read back cut to 260, 129 and 260 characters, each leaving room for its zero in the
  // file's field.
  EXPECT_EQ(std::string(applets_[0].Path), std::string(260, 'p'));
  EXPECT_EQ(std::string(applets_[0].Name), std::string(129, 'n'));
  EXPECT_EQ(std::string(applets_[0].Description), std::string(260, 'd'));
}

TEST_F(AppletCacheFileTest, ReplacesAnOlderFile) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  // The second write replaces the whole file, stamp included.
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp + 1, {ThreeApplets()[2]}));
  ASSERT_TRUE(ReadAppletCacheFile(file_, Stamp + 1, 9, 0, applets_, count_));
  EXPECT_STREQ(applets_[0].Name, "FONTS");
  EXPECT_EQ(applets_[0].IconData.size(), 300u);
}

TEST_F(AppletCacheFileTest, FailedWriteLeavesNoFile) {
  // No folder to write into.
  std::string nowhere = folder_.Path("missing") + "/cache.dat";
  EXPECT_FALSE(WriteAppletCacheFile(nowhere, Stamp, ThreeApplets()));
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  // The temporary file cannot be created: the older file goes too, so the
  // reader asks the library again.
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  // A folder named like the temporary file makes the next write fail, and the older cache file is
  // removed as well.
  std::filesystem::create_directory(file_ + ".tmp");
  EXPECT_FALSE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_FALSE(ReadAppletCacheFile(file_, Stamp, 9, -1, applets_, count_));
}

TEST_F(AppletCacheFileTest, DamagedRecordsAreInvalid) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  const std::vector<uint8_t> valid = ReadFileBytes(file_);
  struct {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"icon length beyond the end", 4 + 652, {0xff, 0xff, 0xff, 0x7f}},
      {"icon length one too many", 4 + 656 + 652, {38, 0, 0, 0}},
  };
  // Writing 0x7fffffff as record 0's icon length points far past the file's end. Writing 38 in
  // place of record 1's 37 shifts every later byte by one. Both reads must fail and leave applets_
  // empty.
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = valid;
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
    WriteFileBytes(file_, bytes);
    EXPECT_FALSE(ReadAppletCacheFile(file_, Stamp, 9, -1, applets_, count_)) << c.what;
    EXPECT_TRUE(applets_.empty()) << c.what;
  }
  // A text without its terminating zero.
  std::vector<uint8_t> bytes = valid;
  // Overwrites record 0's whole name field, bytes 261 to 391 of the record, so its text never
  // ends.
  std::fill(bytes.begin() + 4 + 261, bytes.begin() + 4 + 391, 'N');
  WriteFileBytes(file_, bytes);
  EXPECT_FALSE(ReadAppletCacheFile(file_, Stamp, 9, -1, applets_, count_));
}

TEST_F(AppletCacheFileTest, TruncatedFileIsValidOnlyAtARecordBoundary) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  const std::vector<uint8_t> valid = ReadFileBytes(file_);
  // These are the lengths where whole records end: the stamp alone (4), after record 0 (660), and
  // after record 1 with its icon (1353). Record 2 ends only at the full length, which the loop
  // leaves out.
  const std::set<size_t> boundaries = {4, 4 + 656, 4 + 2 * 656 + 37};
  for (size_t length = 0; length < valid.size(); ++length) {
    WriteFileBytes(file_, std::vector<uint8_t>(valid.begin(), valid.begin() + length));
    EXPECT_EQ(ReadAppletCacheFile(file_, Stamp, 9, -1, applets_, count_), boundaries.count(length) == 1)
        << length;
    // No truncated file may yield all three records when record 2 is wanted.
    EXPECT_FALSE(ReadAppletCacheFile(file_, Stamp, 9, 2, applets_, count_) && applets_.size() == 3) << length;
  }
}

TEST_F(AppletCacheFileTest, FlippedBytesNeverCrashTheReader) {
  ASSERT_TRUE(WriteAppletCacheFile(file_, Stamp, ThreeApplets()));
  const std::vector<uint8_t> valid = ReadFileBytes(file_);
  // The fixed seed makes the 500 rounds repeat exactly from run to run.
  std::mt19937 random(1234);
  for (int round = 0; round < 500; ++round) {
    std::vector<uint8_t> bytes = valid;
    // One to four bytes per round are XORed with a nonzero value, so each flip changes its byte.
    for (int flips = 1 + round % 4; flips > 0; --flips)
      bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
    WriteFileBytes(file_, bytes);
    // The wanted index cycles through 0..3, where 3 lies past the last record.
    if (ReadAppletCacheFile(file_, Stamp, 9, static_cast<int>(round % 4), applets_, count_)) {
      EXPECT_LE(applets_.size(), 3u);
      // A successful read never counts more records than it returned.
      EXPECT_LE(static_cast<size_t>(count_), applets_.size());
    } else {
      EXPECT_TRUE(applets_.empty());
    }
  }
}

}  // namespace
}  // namespace tarvolin
