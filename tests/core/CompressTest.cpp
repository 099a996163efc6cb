/*
 * Tests the compression stream and the block compressor. Each write becomes one block: a four-byte
 * little-endian length, then zlib data identical to what compress2 makes at level 9. A block can
 * be found again by seeking to the Position taken before it was written, and read on its own.
 * Reads check the length field and raise core errors with fixed messages for short files, bad
 * lengths, damaged zlib data, and blocks holding fewer bytes than asked for. A write whose block
 * would be too large to read back is refused and leaves the file empty.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "core/Errors.h"
#include "core/LPCompress.h"

namespace tarvolin {
namespace {

using test::TTempFolder;

// Every record in these tests is this many bytes.
constexpr int EntrySize = 652;

// Builds a record that differs by seed: a name at the start and a path at byte 130, the rest zero,
// so records compress well but stay distinct.
std::vector<uint8_t> Entry(int seed) {
  std::vector<uint8_t> entry(EntrySize, 0);
  std::string name = "ENTRY " + std::to_string(seed);
  std::string path = "C:\\Program Files\\Editor " + std::to_string(seed) + "\\editor.exe";
  std::memcpy(entry.data(), name.data(), name.size());
  std::memcpy(entry.data() + 130, path.data(), path.size());
  return entry;
}

// Lays out a block as the stream writes it: the length as four little-endian bytes, then the
// payload; e.g. length 300 gives 2C 01 00 00 first.
std::vector<uint8_t> Block(uint32_t length, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> block(4 + payload.size());
  for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
  std::copy(payload.begin(), payload.end(), block.begin() + 4);
  return block;
}

// Opens the file for reading and reads count bytes from its start; returns the core error's
// message, or an empty string when the read succeeds.
std::string ReadError(const std::string& fileName, int count = EntrySize) {
  TCompressionStream stream(fileName, TFileMode::OpenRead);
  std::vector<uint8_t> buffer(static_cast<size_t>(count));
  try {
    stream.Read(buffer.data(), count);
  } catch (const ECoreError& e) {
    return e.what();
  }
  return "";
}

TEST(CompressionStream, BlocksRoundTripAndSeekIndividually) {
  TTempFolder folder;
  const std::string file = folder.Path("cscdb.dat");
  std::vector<int64_t> offsets;
  {
    TCompressionStream stream(file, TFileMode::Create);
    for (int i = 0; i < 50; ++i) {
      offsets.push_back(stream.Position());
      EXPECT_EQ(stream.Write(Entry(i).data(), EntrySize), EntrySize);
    }
  }
  // Position before the first write is the file's start, so the first block begins at byte zero.
  EXPECT_EQ(offsets[0], 0);

  // Same bytes as zlib's own compress2 at level 9, behind a length.
  auto bytes = test::ReadFileBytes(file);
  auto entry = Entry(0);
  std::vector<uint8_t> expected(compressBound(EntrySize));
  uLongf size = expected.size();
  ASSERT_EQ(compress2(expected.data(), &size, entry.data(), EntrySize, 9), Z_OK);
  expected.resize(size);
  // Only the first block is compared: its four length bytes plus the compressed bytes.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4 + size), Block(uint32_t(size), expected));

  TCompressionStream stream(file, TFileMode::OpenReadWrite);
  // Seeking out of order shows that each block decompresses without the blocks before it.
  for (int i : {17, 3, 49, 0}) {
    stream.Seek(offsets[static_cast<size_t>(i)]);
    std::vector<uint8_t> read(EntrySize);
    EXPECT_EQ(stream.Read(read.data(), EntrySize), EntrySize);
    EXPECT_EQ(read, Entry(i)) << i;
  }
  // A block can be read with a smaller count; a larger one is refused.
  stream.Seek(offsets[5]);
  std::vector<uint8_t> head(10);
  stream.Read(head.data(), 10);
  EXPECT_EQ(std::memcmp(head.data(), Entry(5).data(), 10), 0);
}

// Each block is the same bytes as compress2 at level 9 makes, whatever the
// size (the compressor sizes its tables by it) and however repetitive the
// data: sizes around each table size, text-like data with long and many
// repeats, and noise.
TEST(BlockCompressor, SameBytesAsCompress2ForEverySize) {
  std::mt19937 random(16);
  const std::string words[] = {"Program",   "Files", "editor", ".exe", "C:\\",
                               "Documents", " ",     "\\",     "a",    "ab"};
  auto textLike = [&](size_t size) {
    std::vector<uint8_t> data;
    while (data.size() < size) {
      const std::string& word = words[random() % std::size(words)];
      data.insert(data.end(), word.begin(), word.end());
    }
    data.resize(size);
    for (size_t i = size / 2; i < size; i += 1 + random() % 40) data[i] = 0;  // padding-like runs
    return data;
  };
  auto noise = [&](size_t size) {
    std::vector<uint8_t> data(size);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
    return data;
  };
  TBlockCompressor compressor;  // one, reused across sizes as the builder does
  for (size_t size : {1,    2,    255,  256,  511,  512,  513,  652,  1023, 1024, 1025,
                      2047, 2048, 2049, 3000, 4095, 4096, 4097, 8191, 8192, 8193, 20000}) {
    for (const auto& data :
         {textLike(size), noise(std::min<size_t>(size, 3000)), std::vector<uint8_t>(size, 7)}) {
      std::vector<uint8_t> expected(compressBound(data.size()));
      uLongf length = expected.size();
      ASSERT_EQ(compress2(expected.data(), &length, data.data(), data.size(), 9), Z_OK);
      expected.resize(length);
      // Data that compresses past the largest block the reader accepts is left out, since the
      // stream refuses to write such a block.
      if (length > TCompressionStream::MaxBlockSize) continue;
      std::vector<unsigned char> block;
      compressor.Compress(data.data(), static_cast<int>(data.size()), block);
      EXPECT_EQ(block, Block(uint32_t(length), expected)) << size;
    }
  }
}

TEST(CompressionStream, BlockLengthLimits) {
  TTempFolder folder;
  const std::string file = folder.Path("blocks.dat");
  // Stored (uncompressed) deflate data can make a valid stream of any
  // length; build one of exactly 4096 bytes.
  std::vector<uint8_t> data(4085);
  std::mt19937 random(1);
  for (auto& b : data) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> stream(compressBound(data.size()));
  uLongf size = stream.size();
  // Level 0 stores the data: 2 header bytes, 5 bytes of stored-block header and 4 checksum bytes
  // add 11 to 4085, giving 4096.
  ASSERT_EQ(compress2(stream.data(), &size, data.data(), data.size(), 0), Z_OK);
  ASSERT_EQ(size, 4096u);
  stream.resize(size);
  test::WriteFileBytes(file, Block(4096, stream));
  // A length of exactly 4096 is accepted, and the stored data is read back in full.
  EXPECT_EQ(ReadError(file, int(data.size())), "");

  struct Case {
    uint32_t length;
    const char* error;
  };
  // Just past the limit, zero, and lengths with the top bit set all give the same message.
  const Case cases[] = {{4097, "Error, invalid data size"},
                        {0, "Error, invalid data size"},
                        {0xFFFFFFFF, "Error, invalid data size"},
                        {0x80000000, "Error, invalid data size"}};
  for (const Case& c : cases) {
    test::WriteFileBytes(file, Block(c.length, stream));
    EXPECT_EQ(ReadError(file), c.error) << c.length;
  }
}

TEST(CompressionStream, DamagedBlocksRaiseClearErrors) {
  TTempFolder folder;
  const std::string file = folder.Path("cscdb.dat");
  {
    TCompressionStream stream(file, TFileMode::Create);
    stream.Write(Entry(1).data(), EntrySize);
  }
  const auto good = test::ReadFileBytes(file);

  test::WriteFileBytes(file, {});
  EXPECT_EQ(ReadError(file), "Stream read error");  // no length field at the end
  // Only two of the four length bytes.
  test::WriteFileBytes(file, std::vector<uint8_t>(good.begin(), good.begin() + 2));
  EXPECT_EQ(ReadError(file), "Stream read error");
  test::WriteFileBytes(file, std::vector<uint8_t>(good.begin(), good.end() - 1));
  EXPECT_EQ(ReadError(file), "Stream read error");  // block cut short

  // Truncated zlib data inside a consistent length.
  std::vector<uint8_t> payload(good.begin() + 4, good.end() - 6);
  test::WriteFileBytes(file, Block(uint32_t(payload.size()), payload));
  EXPECT_NE(ReadError(file), "");

  // Flipped bits anywhere in the compressed data: an error, never a crash.
  payload.assign(good.begin() + 4, good.end());
  for (size_t i = 0; i < payload.size(); ++i) {
    auto bad = payload;
    // XOR with 0x5A flips four bits of one byte at a time.
    bad[i] ^= 0x5A;
    test::WriteFileBytes(file, Block(uint32_t(bad.size()), bad));
    EXPECT_NE(ReadError(file), "") << i;
  }

  // A valid stream holding fewer bytes than asked for.
  test::WriteFileBytes(file, good);
  // Reading fewer bytes than a block holds is allowed; asking for one byte more is an error.
  EXPECT_EQ(ReadError(file, EntrySize + 1), "Error, invalid data size");
}

TEST(CompressionStream, RefusesToWriteBlocksNoReaderAccepts) {
  TTempFolder folder;
  TCompressionStream stream(folder.Path("big.dat"), TFileMode::Create);
  // 8000 random bytes cannot compress below the block limit, so the write throws before anything
  // reaches the file and Size stays zero.
  std::vector<uint8_t> noise(8000);
  std::mt19937 random(3);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  EXPECT_THROW(stream.Write(noise.data(), int(noise.size())), ECompressionError);
  EXPECT_EQ(stream.Size(), 0);
}

}  // namespace
}  // namespace tarvolin
