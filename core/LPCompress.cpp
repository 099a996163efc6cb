#include "LPCompress.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "ByteOrder.h"
#include "Errors.h"

namespace tarvolin {
namespace {

constexpr const char* InvalidDataSize = "Error, invalid data size";

[[noreturn]] void RaiseZlib(int code, const z_stream& stream) {
  throw ECompressionError(stream.msg ? stream.msg : zError(code));
}

}  // namespace

// One deflate state per compressor and one inflate state per stream, reset
// for every block: under Wine this is several times faster than
// compress2/uncompress per entry and gives the same bytes.
struct TBlockCompressor::TDeflater {
  z_stream stream{};
  bool ready = false;
  int memLevel = 0;

  ~TDeflater() {
    if (ready) deflateEnd(&stream);
  }
};

TBlockCompressor::TBlockCompressor() : deflater_(std::make_unique<TDeflater>()) {}
TBlockCompressor::~TBlockCompressor() = default;

namespace {

// The memory level sets the size of deflate's hash table, which every reset
// clears (64 KiB at the default level, for a 652-byte entry), and of its
// symbol buffer, which ends a deflate block when full. Matches are found by
// comparing the bytes along a chain of positions of equal hash: a smaller
// table only adds positions that do not match. Those would count against the
// chain limit, which is 1024 steps at the least at this level; an entry of at
// most 1024 bytes has fewer earlier positions than that, so no search is cut
// short. So for such an entry, while the symbol buffer holds a symbol for
// every input byte, the stream is the same bytes as at the default level.
int MemLevelFor(int count) {
  constexpr int DefaultMemLevel = 8;
  constexpr int ShortestChainLimit = 1024;
  if (count > ShortestChainLimit) return DefaultMemLevel;
  for (int level = 4; level < DefaultMemLevel; ++level)
    if ((1 << (level + 6)) >= 2 * count) return level;
  return DefaultMemLevel;
}

}  // namespace

void TBlockCompressor::Compress(const void* buffer, int count, std::vector<unsigned char>& out) {
  z_stream& z = deflater_->stream;
  const int memLevel = MemLevelFor(count);
  int code;
  if (deflater_->ready && deflater_->memLevel == memLevel) {
    code = deflateReset(&z);
  } else {
    if (deflater_->ready) deflateEnd(&z);
    deflater_->ready = false;
    code = deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS, memLevel, Z_DEFAULT_STRATEGY);
  }
  if (code != Z_OK) RaiseZlib(code, z);
  deflater_->ready = true;
  deflater_->memLevel = memLevel;

  out.resize(4 + deflateBound(&z, static_cast<uLong>(count)));
  z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  z.avail_in = static_cast<uInt>(count);
  z.next_out = out.data() + 4;
  z.avail_out = static_cast<uInt>(out.size() - 4);
  code = deflate(&z, Z_FINISH);
  if (code != Z_STREAM_END) RaiseZlib(code == Z_OK ? Z_BUF_ERROR : code, z);

  // A block longer than a reader accepts would make the file unreadable.
  uint32_t length = static_cast<uint32_t>(z.total_out);
  if (length > TCompressionStream::MaxBlockSize) throw ECompressionError(InvalidDataSize);
  WriteLE32(out.data(), length);
  out.resize(4 + length);
}

struct TCompressionStream::TZlib {
  TBlockCompressor deflater;
  z_stream inflater{};
  bool inflaterReady = false;
  std::vector<unsigned char> compressed;

  ~TZlib() {
    if (inflaterReady) inflateEnd(&inflater);
  }
};

TCompressionStream::TCompressionStream(const std::string& fileName, TFileMode mode)
    : TFileStream(fileName, mode), zlib_(std::make_unique<TZlib>()) {}

TCompressionStream::~TCompressionStream() = default;

int TCompressionStream::Write(const void* buffer, int count) {
  zlib_->deflater.Compress(buffer, count, zlib_->compressed);
  WriteBuffer(zlib_->compressed.data(), static_cast<int64_t>(zlib_->compressed.size()));
  return count;
}

int TCompressionStream::Read(void* buffer, int count) {
  unsigned char header[4];
  ReadBuffer(header, 4);
  int32_t length = static_cast<int32_t>(ReadLE32(header));
  if (length <= 0 || length > MaxBlockSize) throw ECompressionError(InvalidDataSize);
  auto& in = zlib_->compressed;
  in.resize(static_cast<size_t>(length));
  ReadBuffer(in.data(), length);

  z_stream& z = zlib_->inflater;
  int code = zlib_->inflaterReady ? inflateReset(&z) : inflateInit(&z);
  if (code != Z_OK) RaiseZlib(code, z);
  zlib_->inflaterReady = true;

  // The caller's bytes go straight to its buffer; the rest of the stream is
  // still inflated (and thrown away) so that its checksum is verified.
  unsigned char spill[1024];
  z.next_in = in.data();
  z.avail_in = static_cast<uInt>(length);
  z.next_out = static_cast<Bytef*>(buffer);
  z.avail_out = static_cast<uInt>(count);
  for (;;) {
    code = inflate(&z, Z_NO_FLUSH);
    if (code == Z_STREAM_END) break;
    if (code != Z_OK) RaiseZlib(code == Z_BUF_ERROR ? Z_DATA_ERROR : code, z);
    if (z.avail_out == 0) {
      z.next_out = spill;
      z.avail_out = sizeof spill;
    }
  }
  if (z.total_out < static_cast<uLong>(count)) throw ECompressionError(InvalidDataSize);
  return count;
}

}  // namespace tarvolin
