/*
 * Encodes and decodes the applet cache file. Its layout is a 4-byte little-endian time stamp, then
 * for each applet a fixed record of three zero-padded text fields and a 4-byte icon length,
 * followed by that many icon bytes. Writing builds the whole image in memory, writes it to a
 * temporary file and moves that over the real name. Reading checks the stamp first, then walks the
 * records, checking each text's terminator and each icon length against the bytes left. It skips
 * every icon except the wanted one. Also names cache files by the MD5 of the .cpl path and splits
 * applet references.
 */
#include "CacheFile.h"

#include <openssl/evp.h>

#include <cstring>
#include <exception>
#include <limits>

#include "core/Errors.h"
#include "core/FileStream.h"

namespace tarvolin {
namespace {

// The offsets are Path 0, Name 261, Description 391 and icon length 652, so a record is 656 bytes.
constexpr int PathOffset = 0;
constexpr int NameOffset = PathOffset + AppletPathSize;
constexpr int DescriptionOffset = NameOffset + AppletNameSize;
constexpr int IconLengthOffset = DescriptionOffset + AppletDescriptionSize;
constexpr int TimeStampSize = 4;

// Writes least significant byte first, whatever the host: 0x12345678 becomes 78 56 34 12.
void PutUInt32(uint8_t* to, uint32_t value) {
  for (int i = 0; i < 4; ++i) to[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetUInt32(const uint8_t* from) {
  // The top byte is widened to uint32_t before the 24-bit shift, so a byte of 0x80 or more does
  // not shift into an int's sign bit.
  return from[0] | from[1] << 8 | from[2] << 16 | static_cast<uint32_t>(from[3]) << 24;
}

// Cuts an over-long text to its field and clears the rest, so that the file
// never depends on what followed the terminating zero in memory.
void PutText(uint8_t* to, int fieldSize, const char* text, int textSize) {
  // strnlen stops at textSize, so a source with no terminator is not read past its array.
  size_t length = strnlen(text, textSize);
  // At least one zero byte always ends the field: a 261-byte Path without a terminator keeps 260
  // characters.
  if (length > static_cast<size_t>(fieldSize - 1)) length = fieldSize - 1;
  std::memcpy(to, text, length);
  std::memset(to + length, 0, fieldSize - length);
}

// A field without its terminating zero means the file is damaged.
bool GetText(char* to, int fieldSize, const uint8_t* from) {
  if (!std::memchr(from, 0, fieldSize)) return false;
  std::memcpy(to, from, fieldSize);
  return true;
}

bool DecodeRecord(const uint8_t* raw, TCachedApplet& applet, uint32_t& iconLength) {
  // The length is read even when a text check fails; the caller then discards the whole record.
  iconLength = GetUInt32(raw + IconLengthOffset);
  return GetText(applet.Path, AppletPathSize, raw + PathOffset) &&
         GetText(applet.Name, AppletNameSize, raw + NameOffset) &&
         GetText(applet.Description, AppletDescriptionSize, raw + DescriptionOffset);
}

std::vector<uint8_t> EncodeCache(uint32_t timeStamp, const std::vector<TCachedApplet>& applets) {
  // The size is summed first so one allocation holds everything. Two applets with 100 and 0 icon
  // bytes give 4 + 756 + 656 = 1416 bytes.
  size_t size = TimeStampSize;
  for (const TCachedApplet& applet : applets) size += AppletRecordSize + applet.IconData.size();
  std::vector<uint8_t> bytes(size);
  uint8_t* at = bytes.data();
  PutUInt32(at, timeStamp);
  at += TimeStampSize;
  for (const TCachedApplet& applet : applets) {
    PutText(at + PathOffset, AppletPathSize, applet.Path, AppletPathSize);
    PutText(at + NameOffset, AppletNameSize, applet.Name, AppletNameSize);
    PutText(at + DescriptionOffset, AppletDescriptionSize, applet.Description, AppletDescriptionSize);
    PutUInt32(at + IconLengthOffset, static_cast<uint32_t>(applet.IconData.size()));
    at += AppletRecordSize;
    // The copy is skipped for empty data, whose data() pointer may be null.
    if (!applet.IconData.empty()) std::memcpy(at, applet.IconData.data(), applet.IconData.size());
    at += applet.IconData.size();
  }
  return bytes;
}

// Text after ",@" is a decimal number, else 0.
int ParseIndex(const std::string& text) {
  // An optional sign, then only digits: "12" gives 12 and "-1" gives -1 (no applet wanted). "",
  // "-", "3a" and anything above INT_MAX give 0. The limit is checked after each digit, so the
  // long long never overflows.
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  if (at == text.size()) return 0;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return 0;
    value = value * 10 + (text[at] - '0');
    if (value > std::numeric_limits<int>::max()) return 0;
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string AppletCacheFileName(const std::string& cplPath) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A digest failure throws instead of producing a name that could clash with another path's file.
  if (!EVP_Digest(cplPath.data(), cplPath.size(), digest, &length, EVP_md5(), nullptr))
    throw ECoreError("MD5 digest failed");
  static const char Hex[] = "0123456789abcdef";
  std::string name;
  for (unsigned int i = 0; i < length; ++i) {
    // Two digits per byte, high nibble first.
    name += Hex[digest[i] >> 4];
    name += Hex[digest[i] & 15];
  }
  return name + ".dat";
}

TAppletReference SplitAppletReference(const std::string& reference) {
  TAppletReference result;
  // The index is always appended last, so a path that itself holds ",@"
  // still finds its own file.
  size_t at = reference.rfind(",@");
  // Without ",@" the Index keeps its default of -1. For example, "C:\x.cpl,@2" gives Path
  // "C:\x.cpl" and Index 2.
  if (at == std::string::npos) {
    result.Path = reference;
  } else {
    result.Path = reference.substr(0, at);
    result.Index = ParseIndex(reference.substr(at + 2));
  }
  return result;
}

bool WriteAppletCacheFile(const std::string& fileName, uint32_t timeStamp,
                          const std::vector<TCachedApplet>& applets) {
  const std::string temporary = fileName + ".tmp";
  bool written = false;
  try {
    // Checked before encoding, because each record stores its icon length in 32 bits.
    for (const TCachedApplet& applet : applets)
      if (applet.IconData.size() > std::numeric_limits<uint32_t>::max())
        throw ECoreError("Icon data too large");
    const std::vector<uint8_t> bytes = EncodeCache(timeStamp, applets);
    {
      TFileStream file(temporary, TFileMode::Create);
      file.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    }
    written = MoveFileOver(temporary, fileName);
  } catch (const std::exception&) {
    written = false;
  }
  // Both names are cleared so that no partial file and no outdated file remain.
  if (!written) {
    DeleteFileIfExists(temporary);
    DeleteFileIfExists(fileName);
  }
  return written;
}

bool ReadAppletCacheFile(const std::string& fileName, uint32_t timeStamp, int highestIndex, int wantedIndex,
                         std::vector<TCachedApplet>& applets, int& count) {
  // The outputs are reset first, and again on every failure, so false always means an empty
  // result.
  applets.clear();
  count = 0;
  try {
    TFileStream file(fileName, TFileMode::OpenRead);
    const int64_t size = file.Size();
    uint8_t stamp[TimeStampSize];
    file.ReadBuffer(stamp, TimeStampSize);
    // A stamp that differs from the .cpl's current one rejects the file before any record is read.
    if (GetUInt32(stamp) != timeStamp) return false;
    // Stops at the end of the file or once highestIndex is passed. With highestIndex 2 and wanted
    // 5, records 0 to 2 are read, count becomes 3 and the result is true.
    while (file.Position() < size && count <= highestIndex) {
      uint8_t raw[AppletRecordSize];
      file.ReadBuffer(raw, AppletRecordSize);
      TCachedApplet applet;
      uint32_t iconLength = 0;
      // Comparing the icon length with the bytes left keeps the resize and the seek inside the
      // file. One damaged record discards everything read so far.
      if (!DecodeRecord(raw, applet, iconLength) || iconLength > size - file.Position()) {
        applets.clear();
        count = 0;
        return false;
      }
      // The wanted record returns at once with count equal to its index, so applets holds count +
      // 1 entries.
      if (count == wantedIndex) {
        applet.IconData.resize(iconLength);
        file.ReadBuffer(applet.IconData.data(), iconLength);
        applets.push_back(std::move(applet));
        return true;
      }
      file.Seek(file.Position() + iconLength);
      applets.push_back(std::move(applet));
      ++count;
    }
    return true;
  } catch (const std::exception&) {
    applets.clear();
    count = 0;
    return false;
  }
}

}  // namespace tarvolin
