// The catalog's record: one program, shortcut, applet, file or task, and the
// record id that points at it from the keyword index.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/FieldText.h"

namespace tarvolin {

enum TItemType : int {
  itProgram = 0,
  itConsoleProgram = 1,
  itApplet = 3,
  itFile = 4,
  itTask = 5,
};

// A record id holds the item type in its top 3 bits and the byte offset of
// the entry's block in cscdb.dat in the low 29, so a catalog ends at 512 MiB.
constexpr uint32_t RecordOffsetMask = 0x1FFFFFFF;
constexpr int64_t MaxCatalogSize = int64_t(1) << 29;

constexpr uint32_t MakeRecordId(int itemType, uint32_t offset) {
  return static_cast<uint32_t>(itemType) << 29 | (offset & RecordOffsetMask);
}
constexpr int ItemTypeOf(uint32_t recordId) {
  return static_cast<int>(recordId >> 29);
}
constexpr uint32_t OffsetOf(uint32_t recordId) {
  return recordId & RecordOffsetMask;
}

// Three zero-terminated texts in the ANSI code page, zero-filled.
struct TCatalogEntry {
  char Name[130];
  char Path[261];
  char Description[261];

  TCatalogEntry() { std::memset(this, 0, sizeof *this); }
};
static_assert(sizeof(TCatalogEntry) == 652, "the catalog's block format");

// Copies text into a field, cut to fit with its terminating zero.
template <size_t N>
void SetField(char (&field)[N], std::string_view text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, N - n);
}

// The live files and the ones an indexing run builds beside them.
namespace catalog_files {
constexpr const char* Catalog = "cscdb.dat";
constexpr const char* Dictionary = "index.dat";
constexpr const char* Postings = "index.ix";
constexpr const char* NewCatalog = "cscdb.tmp";
constexpr const char* NewDictionary = "index.dat.tmp";
constexpr const char* NewPostings = "index.ix1.tmp";
constexpr const char* SortedPairs = "index.ix2.tmp";
constexpr const char* RawPairs = "index.ix3.tmp";
}  // namespace catalog_files

}  // namespace tarvolin
