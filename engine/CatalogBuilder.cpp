/*
 * Builds a new catalog and keyword index by calls in this order: Begin, AddEntry once per entry,
 * SortPostings, PackPostings, Close. Each entry is written as one compressed block. Its record id
 * comes from where that block starts, so ids and keywords are assigned only at write time. With a
 * compressor, entries gather in batches of BatchSize that both threads compress. Each batch is
 * written one cycle after it is handed over. Each new keyword adds a dictionary record, and every
 * keyword occurrence adds a pair that is counted per keyword in pairCounts_ for the sort.
 */
#include "engine/CatalogBuilder.h"

#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "core/AAWordParse.h"
#include "core/AnsiText.h"
#include "core/ByteOrder.h"
#include "core/Errors.h"
#include "core/FileSorter.h"
#include "core/PostingSorter.h"

namespace tarvolin {

using namespace catalog_files;

TCatalogBuilder::TCatalogBuilder(std::string dataFolder, int64_t sizeLimit, int threads)
    : folder_(std::move(dataFolder)), sizeLimit_(sizeLimit < MaxCatalogSize ? sizeLimit : MaxCatalogSize) {
  // Without a compressor, entries are compressed as they are written and the batch vectors stay
  // empty.
  if (threads >= 2) {
    compressor_ = std::make_unique<TCatalogCompressor>();
    filling_.resize(BatchSize);
    compressing_.resize(BatchSize);
  }
  dictionary_ = std::make_unique<TFileStream>(File(NewDictionary), TFileMode::Create);
  dictionaryOut_ = std::make_unique<TBufferedWriter>(*dictionary_);
}

TCatalogBuilder::~TCatalogBuilder() {
  try {
    Close();
  } catch (...) {
  }
}

void TCatalogBuilder::Begin() {
  if (!DeleteFileIfExists(File(NewCatalog))) throw EStreamError("Cannot create file " + File(NewCatalog));
  catalog_ = std::make_unique<TCompressionStream>(File(NewCatalog), TFileMode::Create);
  rawPairs_ = std::make_unique<TFileStream>(File(RawPairs), TFileMode::Create);
  rawPairsOut_ = std::make_unique<TBufferedWriter>(*rawPairs_);
}

bool TCatalogBuilder::Full() {
  Drain();
  // Drains first so that Position counts every accepted entry; with no catalog open, the builder
  // is never full.
  return catalog_ && catalog_->Position() >= sizeLimit_;
}

bool TCatalogBuilder::AddEntry(const TCatalogEntry& entry, int itemType, std::string_view text) {
  if (!compressor_) {
    if (Full()) return false;
    // The id takes the position before the write, which is where this entry's block begins.
    uint32_t id = MakeRecordId(itemType, static_cast<uint32_t>(catalog_->Position()));
    AddKeywords(text, id);
    catalog_->Write(&entry, sizeof entry);
    ++entries_;
    return true;
  }
  // Waiting entries take at most this much each: whether this one still
  // fits is only known for sure once they are written.
  constexpr int64_t LongestBlock = 4 + TCompressionStream::MaxBlockSize;
  int64_t waiting = static_cast<int64_t>(filled_ + compressingCount_);
  // Draining is only needed when the waiting entries, each at its longest block, could reach the
  // limit; otherwise the entry is accepted without waiting for the worker.
  if (catalog_->Position() + waiting * LongestBlock >= sizeLimit_ && Full()) return false;
  TCatalogCompressor::TItem& item = filling_[filled_++];
  item.Entry = entry;
  item.ItemType = itemType;
  item.Text.assign(text);
  ++entries_;
  // A full batch of 256 goes to the worker at once.
  if (filled_ == BatchSize) Cycle();
  return true;
}

void TCatalogBuilder::Cycle() {
  // The worker must be done with the previous batch before its vector becomes the filling one and
  // is written.
  if (compressingCount_ > 0) compressor_->Finish();
  std::swap(filling_, compressing_);
  // written takes the previous batch's count, which now sits in filling_; the new batch's count
  // moves to compressingCount_ and filled_ restarts at 0. On the first cycle written is 0.
  size_t written = std::exchange(compressingCount_, std::exchange(filled_, 0));
  // The worker compresses the new batch while this thread writes the last.
  compressor_->Start(compressing_, compressingCount_);
  WriteBatch(filling_, written);
}

void TCatalogBuilder::Drain() {
  // Nothing is waiting, or there is no compressor.
  if (!compressor_ || filled_ + compressingCount_ == 0) return;
  // Cycle starts the last filled entries and writes the older batch; then they are awaited and
  // written, leaving both counts at 0.
  Cycle();
  compressor_->Finish();
  WriteBatch(compressing_, std::exchange(compressingCount_, 0));
}

void TCatalogBuilder::WriteBatch(std::vector<TCatalogCompressor::TItem>& items, size_t count) {
  std::vector<unsigned char>& blocks = batchBlocks_;
  blocks.clear();
  int64_t start = catalog_->Position();
  // All of a batch's blocks go to the catalog in one write.
  auto flush = [&] { catalog_->WriteBuffer(blocks.data(), static_cast<int64_t>(blocks.size())); };
  for (size_t i = 0; i < count; ++i) {
    TCatalogCompressor::TItem& item = items[i];
    // The blocks before a failed entry are written first, then its exception is thrown again; that
    // entry and those after it are not written.
    if (item.Error) {
      flush();
      std::rethrow_exception(item.Error);
    }
    // The offset is the batch's start plus the blocks before this one, the same position the
    // one-thread path would see.
    uint32_t offset = static_cast<uint32_t>(start + static_cast<int64_t>(blocks.size()));
    AddKeywords(item.Text, MakeRecordId(item.ItemType, offset));
    blocks.insert(blocks.end(), item.Block.begin(), item.Block.end());
  }
  flush();
}

void TCatalogBuilder::AddKeywords(std::string_view text, uint32_t id) {
  for (const TIndexWords::TWord& word : words_.Parse(text, 2)) {
    // The dictionary keeps a word's length in two bytes, so longer words are skipped.
    if (word.Text.size() > 0xFFFF) continue;
    // The keyword tree keys a word by its lower case.
    auto [number, added] = keywords_.Add(word.Key);
    if (added) {
      // One pair count per keyword, indexed by keyword number.
      pairCounts_.push_back(0);
      // Dictionary record: two-byte little-endian length, the word's text, its keyword number and
      // the first entry's id. PackPostings overwrites the last two fields with the place of the
      // keyword's ids.
      uint16_t length = static_cast<uint16_t>(word.Text.size());
      unsigned char lengthBytes[2] = {static_cast<unsigned char>(length),
                                      static_cast<unsigned char>(length >> 8)};
      dictionaryOut_->Write(lengthBytes, 2);
      dictionaryOut_->Write(word.Text.data(), word.Text.size());
      dictionaryOut_->Write32(number);
      dictionaryOut_->Write32(id);
    }
    // Every occurrence adds an 8-byte pair: the keyword number, then the record id.
    rawPairsOut_->Write32(number);
    rawPairsOut_->Write32(id);
    ++pairCounts_[number];
  }
}

void TCatalogBuilder::SortPostings(const TStopped& stopped) {
  Drain();
  rawPairsOut_->Flush();
  rawPairsOut_.reset();
  rawPairs_.reset();
  sortedPairs_ = {};
  sortedInMemory_ = false;
  // When stopped, nothing is sorted, but the raw pairs are still deleted.
  if (!stopped()) {
    // With two threads all the pairs stay in memory for packing, as the file
    // sorter holds them all then; with one, half of them at a time go to the
    // sorted pairs file.
    uint64_t total = 0;
    for (uint32_t count : pairCounts_) total += count;
    bool sorted;
    if (compressor_) {
      sorted = DistributePostings(File(RawPairs), pairCounts_, static_cast<size_t>(total), stopped,
                                  [this](std::vector<unsigned char>& part) { sortedPairs_.swap(part); });
    } else {
      TFileStream output(File(SortedPairs), TFileMode::Create);
      // The half is rounded up, so 7 pairs go out in parts of at most 4.
      sorted = DistributePostings(File(RawPairs), pairCounts_, static_cast<size_t>((total + 1) / 2), stopped,
                                  [&output](std::vector<unsigned char>& part) {
                                    output.WriteBuffer(part.data(), static_cast<int64_t>(part.size()));
                                  });
    }
    // Memory is only used when distribution succeeded and the pairs went to sortedPairs_.
    sortedInMemory_ = sorted && compressor_;
    // When distribution returns false, the memory is freed and the raw file is sorted as 8-byte
    // records into index.ix2.tmp, on two threads when there is a compressor.
    if (!sorted) {
      sortedPairs_ = {};
      TQuickSort sorter(File(RawPairs), 8, File(SortedPairs));
      sorter.Sort(ComparePostings, compressor_ ? 2 : 1);
    }
  }
  DeleteFileIfExists(File(RawPairs));
}

void TCatalogBuilder::PackPostings(const TStopped& stopped, const TProgress& progress,
                                   const std::function<void()>& pace) {
  dictionaryOut_->Flush();
  // The whole dictionary is read, patched in memory and written back over itself at the end.
  std::vector<unsigned char> dictionary(static_cast<size_t>(dictionary_->Size()));
  dictionary_->Seek(0);
  dictionary_->ReadBuffer(dictionary.data(), static_cast<int64_t>(dictionary.size()));
  {
    std::unique_ptr<TFileStream> sortedFile;
    std::unique_ptr<TBufferedReader> pairs;
    if (!sortedInMemory_) {
      sortedFile = std::make_unique<TFileStream>(File(SortedPairs), TFileMode::OpenRead);
      pairs = std::make_unique<TBufferedReader>(*sortedFile);
    }
    TFileStream packedFile(File(NewPostings), TFileMode::Create);
    TBufferedWriter packed(packedFile);

    unsigned char pair[8];
    size_t pairsRead = 0;
    // Reads the next pair, from the file or from position pairsRead - 1 in memory, and calls pace
    // after every PacePairs reads.
    auto next = [&] {
      ++pairsRead;
      if (pace && pairsRead % PacePairs == 0) pace();
      if (pairs) return pairs->Read(pair, 8);
      const size_t at = (pairsRead - 1) * 8;
      if (at + 8 > sortedPairs_.size()) return false;
      std::memcpy(pair, sortedPairs_.data() + at, 8);
      return true;
    };
    bool havePair = next();
    std::string dots;
    auto lastStep = std::chrono::steady_clock::time_point{};
    // Each dictionary record takes 2 + length + 8 bytes. A stop leaves the records not yet reached
    // with their number and first id.
    for (size_t at = 0; at + 2 <= dictionary.size() && !stopped();) {
      auto now = std::chrono::steady_clock::now();
      // lastStep starts at the clock's epoch, so the first record reports at once.
      if (now - lastStep >= std::chrono::milliseconds(2000)) {
        lastStep = now;
        dots += '.';
        if (progress) progress("Packing indexes " + dots);
      }
      size_t length = dictionary[at] | dictionary[at + 1] << 8;
      unsigned char* refs = dictionary.data() + at + 2 + length;
      // A length that runs past the end means the dictionary is damaged.
      if (at + 2 + length + 8 > dictionary.size()) throw EStreamError("Stream read error");
      int32_t number = static_cast<int32_t>(ReadLE32(refs));
      uint32_t offset = static_cast<uint32_t>(packed.Position()), count = 0;
      // Both are in keyword-number order; pairs of no entry cannot occur but
      // must not shift the runs of the entries after them.
      while (havePair && static_cast<int32_t>(ReadLE32(pair)) < number) havePair = next();
      // Only this keyword's ids are written, 4 bytes each.
      while (havePair && static_cast<int32_t>(ReadLE32(pair)) == number) {
        packed.Write(pair + 4, 4);
        ++count;
        havePair = next();
      }
      // For example, a keyword with 3 pairs whose ids begin at byte 40 gets offset 40 and size 12.
      WriteLE32(refs, offset);
      WriteLE32(refs + 4, count * 4);
      at += 2 + length + 8;
    }
    packed.Flush();
  }
  sortedPairs_ = {};
  sortedInMemory_ = false;
  dictionary_->Seek(0);
  dictionary_->WriteBuffer(dictionary.data(), static_cast<int64_t>(dictionary.size()));
  DeleteFileIfExists(File(SortedPairs));
}

void TCatalogBuilder::Close() {
  // Drain writes to the catalog, so it only runs while one is open.
  if (catalog_) Drain();
  if (rawPairsOut_) rawPairsOut_->Flush();
  if (dictionaryOut_) dictionaryOut_->Flush();
  rawPairsOut_.reset();
  rawPairs_.reset();
  dictionaryOut_.reset();
  dictionary_.reset();
  catalog_.reset();
}

void TCatalogBuilder::DeleteTemporaryFiles(const std::string& dataFolder) {
  // dataFolder is joined directly to each name, so it must end with a path separator.
  for (const char* name : {NewDictionary, NewCatalog, NewPostings, SortedPairs, RawPairs})
    DeleteFileIfExists(dataFolder + name);
}

}  // namespace tarvolin
