/*
 * Builds small catalogs in temporary folders and reads the outputs back byte by byte: the keyword
 * dictionary, the postings of 32-bit record ids, and the compressed catalog of entries.
 * ReadDictionary decodes the dictionary's records; each is a 16-bit key length, the key bytes, a
 * 32-bit offset into the postings file and a 32-bit byte length. The builder is driven in the
 * order Begin, AddEntry, SortPostings, PackPostings, Close. The tests cover the layout, builds
 * stopped while sorting or packing, the size limit that keeps record ids from wrapping, and
 * byte-identical output from one and from two threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "CatalogFixture.h"
#include "core/Errors.h"
#include "core/LPCompress.h"

namespace tarvolin {
namespace {

using namespace catalog_files;
using test::TTempFolder;

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  // Little-endian. The top byte is widened to uint32_t first, because a promoted int shifted by 24
  // could reach the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

int64_t FileSize(const std::string& file) {
  return static_cast<int64_t>(std::filesystem::file_size(file));
}

struct TDictionaryEntry {
  std::string key;
  uint32_t offset, length;
};

std::vector<TDictionaryEntry> ReadDictionary(const std::string& file) {
  auto bytes = test::ReadFileBytes(file);
  std::vector<TDictionaryEntry> entries;
  for (size_t at = 0; at < bytes.size();) {
    // The key length is two bytes, low byte first.
    size_t n = bytes[at] | bytes[at + 1] << 8;
    entries.push_back({std::string(bytes.begin() + at + 2, bytes.begin() + at + 2 + n),
                       Read32(bytes, at + 2 + n), Read32(bytes, at + 6 + n)});
    // Each record takes 2 + key length + 8 bytes; "exe" takes 13.
    at += 2 + n + 8;
  }
  return entries;
}

TEST(CatalogBuilder, WritesCatalogDictionaryAndPostings) {
  TTempFolder folder;
  test::BuildCatalog(folder.Path(), {
                                        {itTask, "TASK MANAGER", "1(taskmgr.exe;)", "Launch Task Manager"},
                                        {itFile, "", "C:\\Docs\\Notes.txt", "Text Document"},
                                        {itProgram, "", "C:\\Tools\\notes.exe", "Note Taker"},
                                    });
  // Keywords in order of first occurrence, spelled as first met; words of one
  // character (the drive letter) are not keywords.
  auto dictionary = ReadDictionary(folder.Path(NewDictionary));
  std::vector<std::string> keys;
  for (const auto& e : dictionary) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"exe", "Launch", "MANAGER", "TASK", "taskmgr", "Docs", "Document",
                                            "Notes", "Text", "txt", "Note", "Taker", "Tools"}));

  // Every run lists each entry once, ascending, and the runs follow each
  // other in dictionary order.
  auto postings = test::ReadFileBytes(folder.Path(NewPostings));
  std::map<std::string, std::vector<uint32_t>> runs;
  // The runs are contiguous: each offset is the sum of the lengths before it, and the total equals
  // the postings file's size.
  uint32_t expectedOffset = 0;
  for (const auto& e : dictionary) {
    EXPECT_EQ(e.offset, expectedOffset) << e.key;
    expectedOffset += e.length;
    // Each posting is 4 bytes, so a run of length 8 holds two record ids.
    for (uint32_t i = 0; i < e.length / 4; ++i) runs[e.key].push_back(Read32(postings, e.offset + 4 * i));
  }
  EXPECT_EQ(expectedOffset, postings.size());
  ASSERT_EQ(runs["exe"].size(), 2u);
  EXPECT_EQ(runs["exe"][0], MakeRecordId(itTask, 0));  // the first entry has offset 0
  EXPECT_EQ(ItemTypeOf(runs["exe"][1]), itProgram);
  EXPECT_EQ(runs["Notes"].size(), 2u);  // Notes.txt and notes.exe share one keyword
  // Within a run, record ids ascend by catalog offset.
  EXPECT_LT(OffsetOf(runs["Notes"][0]), OffsetOf(runs["Notes"][1]));

  // The catalog holds the entries in order, as blocks at those offsets.
  TCompressionStream catalog(folder.Path(NewCatalog), TFileMode::OpenRead);
  // The offset inside a record id is where that entry's block starts in the decompressed catalog.
  catalog.Seek(OffsetOf(runs["Notes"][1]));
  TCatalogEntry entry;
  catalog.Read(&entry, sizeof entry);
  EXPECT_STREQ(entry.Path, "C:\\Tools\\notes.exe");
  EXPECT_STREQ(entry.Description, "Note Taker");

  // The build removes all its intermediate files once it finishes.
  for (const char* gone : {SortedPairs, RawPairs, "mrg1.tmp", "mrg2.tmp"})
    EXPECT_FALSE(FileExists(folder.Path(gone))) << gone;
}

TEST(CatalogBuilder, StoppedBuildLeavesOnlyWhatItsOwnerDeletes) {
  TTempFolder folder;
  // This existing catalog must come through both the stop and the cleanup unchanged.
  test::WriteFileBytes(folder.Path(Catalog), {1, 2, 3});
  {
    TCatalogBuilder builder(folder.Path());
    builder.Begin();
    TCatalogEntry entry;
    builder.AddEntry(entry, itFile, "some words here");
    builder.SortPostings([] { return true; });  // stopped: nothing sorted, raw pairs deleted
    EXPECT_FALSE(FileExists(folder.Path(SortedPairs)));
    EXPECT_FALSE(FileExists(folder.Path(RawPairs)));
  }
  // The cleanup removes the new outputs and leftovers but keeps the existing catalog.
  TCatalogBuilder::DeleteTemporaryFiles(folder.Path());
  for (const char* gone : {NewCatalog, NewDictionary, NewPostings, SortedPairs, RawPairs})
    EXPECT_FALSE(FileExists(folder.Path(gone))) << gone;
  EXPECT_EQ(test::ReadFileBytes(folder.Path(Catalog)), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(CatalogBuilder, PackingReportsProgressAndStopsBetweenEntries) {
  TTempFolder folder;
  TCatalogBuilder builder(folder.Path());
  builder.Begin();
  TCatalogEntry entry;
  builder.AddEntry(entry, itFile, "alpha beta gamma");
  builder.SortPostings([] { return false; });
  std::vector<std::string> progress;
  int checks = 0;
  // The stop check returns true from its third call onward; one progress message is reported
  // before that.
  builder.PackPostings([&] { return ++checks > 2; }, [&](const std::string& s) { progress.push_back(s); });
  EXPECT_EQ(progress, std::vector<std::string>{"Packing indexes ."});
  builder.Close();
  auto dictionary = ReadDictionary(folder.Path(NewDictionary));
  // All three keywords reach the dictionary even though packing stopped.
  ASSERT_EQ(dictionary.size(), 3u);
  // One posting of 4 bytes.
  EXPECT_EQ(dictionary[1].length, 4u);  // packed before the stop
}

TEST(CatalogBuilder, StopsAddingBeforeRecordIdsWouldWrap) {
  // The same rule as at 512 MiB, with limits small enough to reach; two
  // threads stop at the same entry as one.
  struct Case {
    int64_t limit;
    int threads;
  };
  // A limit of 300 is reached after a few entries; 300000 with two threads checks the same rule
  // over larger batches.
  for (const Case c : {Case{300, 1}, Case{300, 2}, Case{300000, 2}}) {
    TTempFolder folder;
    TCatalogBuilder builder(folder.Path(), c.limit, c.threads);
    builder.Begin();
    TCatalogEntry entry;
    int added = 0;
    while (builder.AddEntry(entry, itFile, "word")) SetField(entry.Name, std::to_string(++added));
    EXPECT_TRUE(builder.Full());
    EXPECT_GE(added, 2);
    EXPECT_EQ(builder.EntryCount(), added);
    EXPECT_FALSE(builder.AddEntry(entry, itFile, "word"));
    builder.SortPostings([] { return false; });
    builder.PackPostings([] { return false; }, nullptr);
    builder.Close();
    auto dictionary = ReadDictionary(folder.Path(NewDictionary));
    // Every entry shares the single keyword "word".
    ASSERT_EQ(dictionary.size(), 1u);
    auto postings = test::ReadFileBytes(folder.Path(NewPostings));
    // One 4-byte posting per entry added.
    EXPECT_EQ(dictionary[0].length, 4u * added);
    for (int i = 0; i < added; ++i) EXPECT_LT(OffsetOf(Read32(postings, 4 * i)), uint32_t(c.limit));
    // Every entry before the limit, and the last one beyond it.
    EXPECT_GE(FileSize(folder.Path(NewCatalog)), c.limit);
    EXPECT_LT(OffsetOf(Read32(postings, 4 * (added - 1))), uint32_t(c.limit));
  }
}

TEST(CatalogBuilder, TwoThreadsWriteTheSameFilesAsOne) {
  // A fixed seed gives both builds the same entries.
  std::mt19937 random(7);
  static const char* const words[] = {"alpha", "beta", "gamma", "delta", "notes", "report", "photo", "x"};
  std::vector<test::TTestEntry> entries;
  for (int i = 0; i < 2000; ++i) {  // several batches and a part of one
    std::string text;
    for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n)
      text += std::string(" ") + words[random() % 8];
    // Every seventh entry is a task named TASK; the rest are files with no name.
    entries.push_back({i % 7 == 0 ? itTask : itFile, i % 7 == 0 ? "TASK" : "", "C:\\" + text + ".txt", text});
  }
  TTempFolder one, two;
  test::BuildCatalog(one.Path(), entries, 1);
  test::BuildCatalog(two.Path(), entries, 2);
  // Each of the three outputs must match byte for byte, not just in content.
  for (const char* name : {NewCatalog, NewDictionary, NewPostings})
    EXPECT_EQ(test::ReadFileBytes(one.Path(name)), test::ReadFileBytes(two.Path(name))) << name;
  EXPECT_GT(test::ReadFileBytes(one.Path(NewCatalog)).size(), 50000u);
}

}  // namespace
}  // namespace tarvolin
