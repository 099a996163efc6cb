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

// One deflate and one inflate state per stream, reset for every block: under
// Wine this is several times faster than compress2/uncompress per entry and
// gives the same bytes.
struct TCompressionStream::TZlib {
  z_stream deflater{};
  z_stream inflater{};
  bool deflaterReady = false;
  bool inflaterReady = false;
  std::vector<unsigned char> compressed;

  ~TZlib() {
    if (deflaterReady) deflateEnd(&deflater);
    if (inflaterReady) inflateEnd(&inflater);
  }
};

TCompressionStream::TCompressionStream(const std::string& fileName, TFileMode mode)
    : TFileStream(fileName, mode), zlib_(std::make_unique<TZlib>()) {}

TCompressionStream::~TCompressionStream() = default;

int TCompressionStream::Write(const void* buffer, int count) {
  z_stream& z = zlib_->deflater;
  int code = zlib_->deflaterReady ? deflateReset(&z) : deflateInit(&z, Z_BEST_COMPRESSION);
  if (code != Z_OK) RaiseZlib(code, z);
  zlib_->deflaterReady = true;

  auto& out = zlib_->compressed;
  out.resize(4 + deflateBound(&z, static_cast<uLong>(count)));
  z.next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
  z.avail_in = static_cast<uInt>(count);
  z.next_out = out.data() + 4;
  z.avail_out = static_cast<uInt>(out.size() - 4);
  code = deflate(&z, Z_FINISH);
  if (code != Z_STREAM_END) RaiseZlib(code == Z_OK ? Z_BUF_ERROR : code, z);

  // A block longer than a reader accepts would make the file unreadable.
  uint32_t length = static_cast<uint32_t>(z.total_out);
  if (length > MaxBlockSize) throw ECompressionError(InvalidDataSize);
  WriteLE32(out.data(), length);
  WriteBuffer(out.data(), 4 + length);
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
