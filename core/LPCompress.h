// A file of separately compressed blocks: every Write becomes one block
// (4-byte length, then one zlib stream at level 9) and every Read consumes
// one, so any block can be read alone after a single seek.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FileStream.h"

namespace tarvolin {

// Makes the blocks of such a file: the same bytes whichever thread or
// compressor makes them, so that blocks can be made apart and written in order.
class TBlockCompressor {
 public:
  TBlockCompressor();
  ~TBlockCompressor();
  TBlockCompressor(const TBlockCompressor&) = delete;
  TBlockCompressor& operator=(const TBlockCompressor&) = delete;

  // Replaces out by the block of count bytes: 4-byte length, then the zlib
  // stream. Data that would not fit a valid block raises "Error, invalid data
  // size".
  void Compress(const void* buffer, int count, std::vector<unsigned char>& out);

 private:
  struct TDeflater;
  std::unique_ptr<TDeflater> deflater_;
};

class TCompressionStream : public TFileStream {
 public:
  static constexpr int MaxBlockSize = 4096;

  TCompressionStream(const std::string& fileName, TFileMode mode);
  ~TCompressionStream();

  // Compresses count bytes into one block at the current position; returns
  // count. Data that would not fit a valid block raises "Error, invalid data
  // size" and writes nothing.
  int Write(const void* buffer, int count);
  // Reads the block at the current position and copies count bytes of its
  // data to buffer; returns count. A bad length or a block holding fewer
  // than count bytes raises "Error, invalid data size", corrupt data zlib's
  // error, a block cut short "Stream read error".
  int Read(void* buffer, int count);

 private:
  struct TZlib;
  std::unique_ptr<TZlib> zlib_;
};

}  // namespace tarvolin
