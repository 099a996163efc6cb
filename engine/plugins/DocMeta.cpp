#include "DocMeta.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_set>

namespace tarvolin {
namespace {

constexpr uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t MaxRegularSector = 0xFFFFFFFA;
constexpr uint32_t HeaderDifatCount = 109;
// The summary information is a few hundred bytes; more is not read.
constexpr uint32_t MaxPropertyStream = 256 * 1024;
// Bounds for the directory and the mini FAT, far above any real document.
constexpr uint32_t MaxDirectoryEntries = 1 << 16;
constexpr uint32_t MaxMiniFatBytes = 4 * 1024 * 1024;

constexpr uint8_t SummaryFormat[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                       0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
enum : uint32_t { PidCodePage = 1, PidTitle = 2, PidAuthor = 4 };
enum : uint32_t { VtI2 = 2, VtLpstr = 30, VtLpwstr = 31 };
constexpr uint16_t CodePageUtf16 = 1200, CodePageUtf8 = 65001;

// The sector structure of a compound file. Every sector number, chain and
// size read from the file is checked: chains end at the file's end, never
// loop and never run longer than asked.
class TCompoundFile {
 public:
  explicit TCompoundFile(TByteSource& source) : source_(source) {}

  bool Open() {
    uint8_t h[512];
    if (!ReadExact(source_, 0, h, sizeof h) || std::memcmp(h, Signature, 8) != 0) return false;
    if (GetLE16(h + 0x1C) != 0xFFFE) return false;
    uint16_t shift = GetLE16(h + 0x1E);
    if (shift != 9 && shift != 12) return false;
    sectorSize_ = 1u << shift;
    if (GetLE16(h + 0x20) != 6) return false;
    miniSectorSize_ = 64;
    version_ = GetLE16(h + 0x1A);
    uint64_t fileSize = source_.Size();
    sectorCount_ = fileSize <= sectorSize_ ? 0 : (fileSize - sectorSize_ + sectorSize_ - 1) / sectorSize_;
    uint32_t fatSectors = GetLE32(h + 0x2C);
    firstDirectory_ = GetLE32(h + 0x30);
    miniCutoff_ = GetLE32(h + 0x38);
    firstMiniFat_ = GetLE32(h + 0x3C);
    miniFatSectors_ = GetLE32(h + 0x40);
    uint32_t difatSector = GetLE32(h + 0x44);
    uint32_t difatSectors = GetLE32(h + 0x48);
    // Each FAT sector describes sectorSize / 4 sectors: more FAT sectors than
    // the file could need is a lie.
    if (fatSectors > sectorCount_ / (sectorSize_ / 4) + 1 || fatSectors > sectorCount_) return false;
    for (uint32_t i = 0; i < HeaderDifatCount && fat_.size() < fatSectors; ++i)
      fat_.push_back(GetLE32(h + 0x4C + 4 * i));
    std::unordered_set<uint32_t> seen;
    std::vector<uint8_t> sector;
    for (uint32_t n = 0; fat_.size() < fatSectors; ++n) {
      if (n >= difatSectors || !seen.insert(difatSector).second || !ReadSector(difatSector, sector))
        return false;
      uint32_t perSector = sectorSize_ / 4 - 1;
      for (uint32_t i = 0; i < perSector && fat_.size() < fatSectors; ++i)
        fat_.push_back(GetLE32(&sector[4 * i]));
      difatSector = GetLE32(&sector[4 * perSector]);
    }
    return true;
  }

  // The directory entries, 128 bytes each, in the order of their chain.
  std::optional<std::vector<uint8_t>> Directory() {
    auto sectors = Chain(firstDirectory_, MaxDirectoryEntries / (sectorSize_ / 128), true);
    if (!sectors) return std::nullopt;
    return ReadSectors(*sectors, uint64_t{sectors->size()} * sectorSize_);
  }

  // A stream of the given size from its first sector; small streams live in
  // the mini stream held by the root entry.
  std::optional<std::vector<uint8_t>> Stream(uint32_t start, uint32_t size, const uint8_t* rootEntry) {
    if (size >= miniCutoff_) {
      auto sectors = Chain(start, (size + sectorSize_ - 1) / sectorSize_, false);
      if (!sectors) return std::nullopt;
      return ReadSectors(*sectors, size);
    }
    return MiniStream(start, size, GetLE32(rootEntry + 0x74), StreamSize(rootEntry));
  }

  uint32_t StreamSize(const uint8_t* entry) const {
    // Version 3 files may leave garbage in the high half of the size.
    uint32_t high = GetLE32(entry + 0x7C);
    return version_ >= 4 && high ? 0xFFFFFFFF : GetLE32(entry + 0x78);
  }

 private:
  // Some writers cut the file's last sector short; the missing bytes read as zeros.
  bool ReadSector(uint32_t id, std::vector<uint8_t>& out) {
    if (id >= sectorCount_) return false;
    out.assign(sectorSize_, 0);
    return source_.ReadAt((uint64_t{id} + 1) * sectorSize_, out.data(), sectorSize_) > 0;
  }

  std::optional<uint32_t> Next(uint32_t id) {
    uint32_t perSector = sectorSize_ / 4;
    uint32_t index = id / perSector;
    if (index >= fat_.size()) return std::nullopt;
    if (cachedFatSector_ != index) {
      if (!ReadSector(fat_[index], fatCache_)) return std::nullopt;
      cachedFatSector_ = index;
    }
    return GetLE32(&fatCache_[4 * (id % perSector)]);
  }

  // The sector numbers of a chain: exactly count of them, or, when
  // untilEnd, up to the end mark and at most count.
  std::optional<std::vector<uint32_t>> Chain(uint32_t start, uint64_t count, bool untilEnd) {
    std::vector<uint32_t> sectors;
    std::unordered_set<uint32_t> seen;
    uint32_t id = start;
    while (sectors.size() < count) {
      if (id == EndOfChain && untilEnd) return sectors;
      if (id > MaxRegularSector || id >= sectorCount_ || !seen.insert(id).second) return std::nullopt;
      sectors.push_back(id);
      auto next = Next(id);
      if (!next) return std::nullopt;
      id = *next;
    }
    return sectors;
  }

  std::optional<std::vector<uint8_t>> ReadSectors(const std::vector<uint32_t>& sectors, uint64_t size) {
    std::vector<uint8_t> data;
    std::vector<uint8_t> sector;
    for (uint32_t id : sectors) {
      if (!ReadSector(id, sector)) return std::nullopt;
      data.insert(data.end(), sector.begin(), sector.end());
    }
    if (data.size() < size) return std::nullopt;
    data.resize(size);
    return data;
  }

  std::optional<std::vector<uint8_t>> MiniStream(uint32_t start, uint32_t size, uint32_t rootStart,
                                                 uint32_t rootSize) {
    if (uint64_t{miniFatSectors_} * sectorSize_ > MaxMiniFatBytes) return std::nullopt;
    auto miniFatSectors = Chain(firstMiniFat_, miniFatSectors_, false);
    if (!miniFatSectors) return std::nullopt;
    auto miniFat = ReadSectors(*miniFatSectors, uint64_t{miniFatSectors_} * sectorSize_);
    if (!miniFat) return std::nullopt;
    uint64_t miniEntries = miniFat->size() / 4;
    // The mini stream needs no more sectors than the mini FAT can describe.
    uint64_t rootLimit = (miniEntries * miniSectorSize_ + sectorSize_ - 1) / sectorSize_;
    uint64_t rootSectors = (uint64_t{rootSize} + sectorSize_ - 1) / sectorSize_;
    if (rootSectors > rootLimit) rootSectors = rootLimit;
    auto container = Chain(rootStart, rootSectors, false);
    if (!container) return std::nullopt;
    std::vector<uint8_t> data;
    std::unordered_set<uint32_t> seen;
    uint32_t id = start;
    while (data.size() < size) {
      if (id >= miniEntries || !seen.insert(id).second) return std::nullopt;
      uint64_t offset = uint64_t{id} * miniSectorSize_;
      uint64_t index = offset / sectorSize_;
      if (index >= container->size()) return std::nullopt;
      uint8_t chunk[64];
      uint64_t at = (uint64_t{(*container)[index]} + 1) * sectorSize_ + offset % sectorSize_;
      if (!ReadExact(source_, at, chunk, sizeof chunk)) return std::nullopt;
      data.insert(data.end(), chunk, chunk + sizeof chunk);
      id = GetLE32(&(*miniFat)[4 * uint64_t{id}]);
    }
    data.resize(size);
    return data;
  }

  TByteSource& source_;
  uint32_t sectorSize_ = 512, miniSectorSize_ = 64, miniCutoff_ = 4096;
  uint16_t version_ = 3;
  uint64_t sectorCount_ = 0;
  uint32_t firstDirectory_ = EndOfChain, firstMiniFat_ = EndOfChain, miniFatSectors_ = 0;
  std::vector<uint32_t> fat_;  // the FAT's own sector numbers
  std::vector<uint8_t> fatCache_;
  uint32_t cachedFatSector_ = 0xFFFFFFFF;
};

bool IsSummaryEntry(const uint8_t* entry) {
  static const char16_t Name[] = u"\005SummaryInformation";
  constexpr size_t Length = sizeof Name / sizeof Name[0];  // with the zero
  if (entry[0x42] != 2 || GetLE16(entry + 0x40) != Length * 2) return false;
  for (size_t i = 0; i < Length; ++i)
    if (GetLE16(entry + 2 * i) != Name[i]) return false;
  return true;
}

// The document's summary stream is a direct child of the root storage; the
// children form a tree through their sibling links. (An embedded object's
// own summary sits deeper and is not the document's.)
const uint8_t* FindSummary(const std::vector<uint8_t>& directory) {
  size_t entries = directory.size() / 128;
  std::vector<bool> seen(entries, false);
  seen[0] = true;
  std::vector<uint32_t> pending{GetLE32(directory.data() + 0x4C)};
  while (!pending.empty()) {
    uint32_t id = pending.back();
    pending.pop_back();
    if (id >= entries || seen[id]) continue;
    seen[id] = true;
    const uint8_t* entry = directory.data() + 128 * size_t{id};
    if (IsSummaryEntry(entry)) return entry;
    pending.push_back(GetLE32(entry + 0x44));
    pending.push_back(GetLE32(entry + 0x48));
  }
  return nullptr;
}

// Title and author of a summary information property set.
struct TSummary {
  std::string title, author;
};

std::string PropertyText(std::span<const uint8_t> set, uint32_t offset, uint16_t codePage,
                         const TAnsiCodePage& ansi) {
  if (offset > set.size() || set.size() - offset < 8) return {};
  uint32_t type = GetLE32(&set[offset]);
  uint64_t count = GetLE32(&set[offset + 4]);
  std::span<const uint8_t> rest = set.subspan(offset + 8);
  if (type == VtLpstr) {
    if (count > rest.size()) return {};
    auto bytes = rest.first(count);
    // Sets of code page 1200 store even their 8-bit strings as UTF-16.
    if (codePage == CodePageUtf16) return ansi.fromUtf16(Utf16FromLE(bytes));
    if (codePage == CodePageUtf8) return ansi.fromUtf16(Utf16FromUtf8(bytes));
    // Old documents declare other code pages, Mac Roman above all.
    bytes = bytes.first(static_cast<size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()));
    if (codePage != 0 && ansi.toUtf16)
      if (auto wide = ansi.toUtf16(bytes, codePage)) return ansi.fromUtf16(*wide);
    return AnsiFromBytes(bytes);
  }
  if (type == VtLpwstr) {
    if (count > rest.size() / 2) return {};
    return ansi.fromUtf16(Utf16FromLE(rest.first(count * 2)));
  }
  return {};
}

TSummary ReadSummary(std::span<const uint8_t> stream, const TAnsiCodePage& ansi) {
  TSummary summary;
  if (stream.size() < 48 || GetLE16(&stream[0]) != 0xFFFE || GetLE32(&stream[24]) < 1) return summary;
  if (std::memcmp(&stream[28], SummaryFormat, 16) != 0) return summary;
  uint32_t sectionOffset = GetLE32(&stream[44]);
  if (sectionOffset > stream.size() || stream.size() - sectionOffset < 8) return summary;
  std::span<const uint8_t> section = stream.subspan(sectionOffset);
  uint32_t sectionSize = GetLE32(&section[0]);
  if (sectionSize < section.size()) section = section.first(sectionSize < 8 ? 8 : sectionSize);
  uint32_t count = GetLE32(&section[4]);
  if (count > (section.size() - 8) / 8) return summary;
  uint16_t codePage = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = &section[8 + 8 * i];
    uint32_t offset = GetLE32(p + 4);
    if (GetLE32(p) == PidCodePage && offset <= section.size() && section.size() - offset >= 6 &&
        GetLE32(&section[offset]) == VtI2)
      codePage = GetLE16(&section[offset + 4]);
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* p = &section[8 + 8 * i];
    uint32_t id = GetLE32(p);
    if (id == PidTitle && summary.title.empty())
      summary.title = PropertyText(section, GetLE32(p + 4), codePage, ansi);
    else if (id == PidAuthor && summary.author.empty())
      summary.author = PropertyText(section, GetLE32(p + 4), codePage, ansi);
  }
  return summary;
}

}  // namespace

std::string DescribeDoc(TByteSource& source, const TAnsiCodePage& ansi) {
  TCompoundFile file(source);
  if (!file.Open()) return {};
  auto directory = file.Directory();
  if (!directory || directory->size() < 128) return {};
  const uint8_t* root = directory->data();
  if (root[0x42] != 5) return {};
  const uint8_t* entry = FindSummary(*directory);
  if (!entry) return {};
  uint32_t size = file.StreamSize(entry);
  if (size > MaxPropertyStream) return {};
  auto stream = file.Stream(GetLE32(entry + 0x74), size, root);
  if (!stream) return {};
  TSummary summary = ReadSummary(*stream, ansi);
  TDescription description(ansi);
  description.Add(summary.title);
  description.Add(summary.author);
  return description.Text();
}

}  // namespace tarvolin
