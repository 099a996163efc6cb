// Writes a new catalog and index beside the live ones: entries go to
// cscdb.tmp, each new keyword to index.dat.tmp and one (keyword number,
// record id) pair per keyword and entry to index.ix3.tmp; at the end the
// pairs are sorted and packed into index.ix1.tmp, and index.dat.tmp gets each
// keyword's place in it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AAWordParse.h"
#include "core/BufferedStream.h"
#include "core/KeywordTable.h"
#include "core/LPCompress.h"
#include "engine/Catalog.h"
#include "engine/CatalogCompressor.h"

namespace tarvolin {

class TCatalogBuilder {
 public:
  using TStopped = std::function<bool()>;
  using TProgress = std::function<void(const std::string& status)>;

  // Creates index.dat.tmp, empty. Entries are refused once the catalog has
  // reached sizeLimit, at most what record ids can address. With two
  // threads, entries are compressed in batches on this thread and a worker;
  // the files are the same bytes as with one.
  explicit TCatalogBuilder(std::string dataFolder, int64_t sizeLimit = MaxCatalogSize, int threads = 1);
  ~TCatalogBuilder();
  TCatalogBuilder(const TCatalogBuilder&) = delete;
  TCatalogBuilder& operator=(const TCatalogBuilder&) = delete;

  // Deletes a left-over cscdb.tmp (failing with "Cannot create file " and its
  // path) and creates cscdb.tmp and index.ix3.tmp.
  void Begin();

  // Adds one entry whose keywords are the words of text. False, adding
  // nothing, once the catalog has reached the size its record ids can
  // address.
  bool AddEntry(const TCatalogEntry& entry, int itemType, std::string_view text);
  bool Full();
  int EntryCount() const noexcept { return entries_; }
  int KeywordCount() const noexcept { return static_cast<int>(keywords_.Count()); }

  // Sorts the raw pairs into index.ix2.tmp (with two threads, into memory)
  // and deletes index.ix3.tmp.
  void SortPostings(const TStopped& stopped);
  // Packs the sorted pairs into index.ix1.tmp and writes each keyword's
  // place into index.dat.tmp; deletes index.ix2.tmp. Progress gets "Packing
  // indexes " and a dot every 2 seconds; pace, when given, runs after every
  // 500 pairs read (a background run yields the processor there).
  static constexpr int PacePairs = 500;
  void PackPostings(const TStopped& stopped, const TProgress& progress,
                    const std::function<void()>& pace = {});
  // Closes every file; a finished build leaves cscdb.tmp, index.dat.tmp and
  // index.ix1.tmp for the swap.
  void Close();

  // Deletes the five temporary files of a build.
  static void DeleteTemporaryFiles(const std::string& dataFolder);

 private:
  static constexpr size_t BatchSize = 256;
  void AddKeywords(std::string_view text, uint32_t id);
  // Hands the filled batch to the compressor and writes the one before.
  void Cycle();
  // Writes every entry still waiting.
  void Drain();
  void WriteBatch(std::vector<TCatalogCompressor::TItem>& items, size_t count);
  std::string File(const char* name) const { return folder_ + name; }

  std::string folder_;
  int64_t sizeLimit_;
  // Keyword (as the keyword tree keys it) -> its number, in order of first
  // occurrence.
  TKeywordTable keywords_;
  TIndexWords words_;                 // of the entry being added
  std::vector<uint32_t> pairCounts_;  // per keyword number: its pairs so far
  // With two threads the sorted pairs stay in memory from sorting to packing.
  std::vector<unsigned char> sortedPairs_;
  bool sortedInMemory_ = false;
  std::unique_ptr<TFileStream> dictionary_, rawPairs_;
  std::unique_ptr<TBufferedWriter> dictionaryOut_, rawPairsOut_;
  std::unique_ptr<TCompressionStream> catalog_;
  int entries_ = 0;

  // Only with two threads: entries being filled in, and the batch being
  // compressed meanwhile.
  std::vector<TCatalogCompressor::TItem> filling_, compressing_;
  size_t filled_ = 0, compressingCount_ = 0;
  std::vector<unsigned char> batchBlocks_;  // one write for a batch
  // Last, so that its worker is joined before the batch it may work on goes.
  std::unique_ptr<TCatalogCompressor> compressor_;
};

}  // namespace tarvolin
