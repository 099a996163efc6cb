/*
 * Builds sample media files as little-endian byte images in memory and writes them with
 * WriteFileBytes. TBytes appends 8-, 16- and 32-bit values and tags. Its Begin/End pair
 * back-patches RIFF chunk sizes: Begin writes the tag and a zero size and returns the offset after
 * it; End stores the number of bytes written since then. Chunks must be closed innermost first, as
 * WriteAvi does from the stream header out to RIFF. BMP and GIF files have no chunks and only use
 * the plain appends.
 */
#include "MediaSamples.h"

#include <cmath>
#include <string_view>

#include "TempFolder.h"

namespace tarvolin::test {
namespace {

class TBytes {
 public:
  void U8(int v) { bytes.push_back(static_cast<uint8_t>(v)); }
  void U16(int v) {
    U8(v & 0xFF);
    U8((v >> 8) & 0xFF);
  }
  void U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
  void Tag(std::string_view tag) {
    for (char c : tag) U8(c);
  }
  // A chunk's size field, filled in by End.
  size_t Begin(std::string_view tag) {
    Tag(tag);
    U32(0);
    return bytes.size();
  }
  void End(size_t start) {
    uint32_t size = static_cast<uint32_t>(bytes.size() - start);
    for (int i = 0; i < 4; ++i) bytes[start - 4 + i] = static_cast<uint8_t>(size >> (8 * i));
    // An odd-sized chunk gets one pad byte after it. The pad is not counted in the size just
    // stored.
    if (size & 1) U8(0);
  }
  std::vector<uint8_t> bytes;
};

}  // namespace

void WriteWav(const std::string& fileName, int milliseconds) {
  constexpr int Rate = 22050;
  TBytes b;
  size_t riff = b.Begin("RIFF");
  b.Tag("WAVE");
  size_t format = b.Begin("fmt ");
  // The fmt fields: format 1 (PCM), one channel, the sample rate, 2 bytes per sample for byte rate
  // and block align, and 16 bits per sample.
  b.U16(1);
  b.U16(1);
  b.U32(Rate);
  b.U32(Rate * 2);
  b.U16(2);
  b.U16(16);
  b.End(format);
  size_t data = b.Begin("data");
  // The count is Rate * milliseconds / 1000, so 300 ms gives 6615 samples, or 13230 data bytes.
  // The amplitude is 8000 of the 16-bit range.
  for (int i = 0; i < Rate * milliseconds / 1000; ++i)
    b.U16(static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / Rate)));
  b.End(data);
  b.End(riff);
  WriteFileBytes(fileName, b.bytes);
}

void WriteAvi(const std::string& fileName, int width, int height, int frames) {
  // Each row is padded up to a multiple of 4 bytes. For width 7, 21 bytes become 24. A 320x240
  // frame is 960 * 240 = 230400 bytes.
  const uint32_t stride = (width * 3 + 3) & ~3u, frameSize = stride * height;
  TBytes b;
  size_t riff = b.Begin("RIFF");
  b.Tag("AVI ");
  size_t headers = b.Begin("LIST");
  b.Tag("hdrl");
  size_t main = b.Begin("avih");
  // The main header: 100000 microseconds per frame (10 fps), bytes per second, granularity 0, flag
  // 0x10 (has index), total frames, 0 initial frames, 1 stream, buffer size, width, height, and
  // four reserved words.
  for (uint32_t v : {100000u, frameSize * 10, 0u, 0x10u, uint32_t(frames), 0u, 1u, frameSize, uint32_t(width),
                     uint32_t(height), 0u, 0u, 0u, 0u})
    b.U32(v);
  b.End(main);
  size_t streamList = b.Begin("LIST");
  b.Tag("strl");
  size_t stream = b.Begin("strh");
  b.Tag("vids");
  b.Tag("DIB ");
  // The stream header: flags, priority and language, initial frames, scale 1, rate 10, start,
  // length in frames, buffer size, quality -1 and sample size 0. The frame rectangle follows as
  // four 16-bit values.
  for (uint32_t v : {0u, 0u, 0u, 1u, 10u, 0u, uint32_t(frames), frameSize, 0xFFFFFFFFu, 0u}) b.U32(v);
  b.U16(0);
  b.U16(0);
  b.U16(width);
  b.U16(height);
  b.End(stream);
  size_t streamFormat = b.Begin("strf");
  // The stream format is a 40-byte BITMAPINFOHEADER. Its positive height means rows are stored
  // bottom-up. It has 1 plane, 24 bits and compression 0.
  for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) b.U32(v);
  b.U16(1);
  b.U16(24);
  for (uint32_t v : {0u, frameSize, 0u, 0u, 0u, 0u}) b.U32(v);
  b.End(streamFormat);
  b.End(streamList);
  b.End(headers);
  size_t movie = b.Begin("LIST");
  // Index offsets are measured from the "movi" tag just written, so the first frame's offset is 4.
  const size_t movieStart = movie;
  b.Tag("movi");
  std::vector<uint32_t> offsets;
  for (int f = 0; f < frames; ++f) {
    offsets.push_back(static_cast<uint32_t>(b.bytes.size() - movieStart));
    size_t chunk = b.Begin("00db");
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The bytes are blue, green, red. Blue ramps across the row and shifts 40 columns per
        // frame. The divisor width + frames * 40 keeps it under 255 for the last pixel of the last
        // frame.
        b.U8((x + f * 40) * 255 / (width + frames * 40));
        b.U8(y * 255 / height);
        b.U8(160);
      }
      for (uint32_t pad = width * 3; pad < stride; ++pad) b.U8(0);
    }
    b.End(chunk);
  }
  b.End(movie);
  size_t index = b.Begin("idx1");
  for (uint32_t offset : offsets) {
    b.Tag("00db");
    // Flag 0x10 marks every frame as a key frame.
    b.U32(0x10);
    b.U32(offset);
    b.U32(frameSize);
  }
  b.End(index);
  b.End(riff);
  WriteFileBytes(fileName, b.bytes);
}

void WriteBmp(const std::string& fileName, int width, int height) {
  const uint32_t stride = (width * 3 + 3) & ~3u;
  TBytes b;
  b.Tag("BM");
  // 54 is the 14-byte file header plus the 40-byte info header, so pixel data starts at offset 54.
  b.U32(54 + stride * height);
  b.U32(0);
  b.U32(54);
  for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) b.U32(v);
  b.U16(1);
  b.U16(24);
  // 2835 pixels per metre is about 72 dpi.
  for (uint32_t v : {0u, stride * height, 2835u, 2835u, 0u, 0u}) b.U32(v);
  const double radius = std::min(width, height) / 3.0;
  // The positive height makes the first stored row the picture's bottom. Rows are therefore
  // written from row height-1 down to 0.
  for (int row = height - 1; row >= 0; --row) {
    for (int x = 0; x < width; ++x) {
      bool disc = std::hypot(x - width / 2.0, row - height / 2.0) < radius;
      b.U8(disc ? 60 : 255 - x * 200 / width);  // blue
      b.U8(disc ? 40 : row * 200 / height);     // green
      b.U8(disc ? 120 : 90);                    // red
    }
    for (uint32_t pad = width * 3; pad < stride; ++pad) b.U8(0);
  }
  WriteFileBytes(fileName, b.bytes);
}

void WriteGif(const std::string& fileName, int width, int height, const std::vector<uint16_t>& delays) {
  TBytes b;
  b.Tag("GIF89a");
  b.U16(width);
  b.U16(height);
  b.U8(0x81);  // a global table of 4 colours
  b.U8(0);
  b.U8(0);
  for (uint32_t rgb : {0xFFFFFFu, 0xFF0000u, 0x00FF00u, 0x0000FFu}) {
    b.U8(rgb >> 16);
    b.U8((rgb >> 8) & 0xFF);
    b.U8(rgb & 0xFF);
  }
  for (size_t frame = 0; frame < delays.size(); ++frame) {
    // The graphic control block: introducer 0x21 0xF9, a 4-byte body with packed 0, the delay and
    // transparent index 0, then a terminator.
    b.U8(0x21);
    b.U8(0xF9);
    b.U8(4);
    b.U8(0);
    b.U16(delays[frame]);
    b.U8(0);
    b.U8(0);
    // The image descriptor covers the whole canvas from 0,0 and has no local colour table.
    b.U8(0x2C);
    b.U16(0);
    b.U16(0);
    b.U16(width);
    b.U16(height);
    b.U8(0);
    // LZW with 3-bit codes that never grow: a clear code after every two
    // pixels keeps the table from filling.
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    // Packs 3-bit codes least significant bit first and moves each full byte out to packed.
    auto code = [&](uint32_t value) {
      bits |= value << count;
      count += 3;
      while (count >= 8) {
        packed.push_back(static_cast<uint8_t>(bits));
        bits >>= 8;
        count -= 8;
      }
    };
    const uint32_t colour = static_cast<uint32_t>(frame % 4);
    // With minimum code size 2, code 4 is clear and 5 is end. A 2x2 frame emits 4,c,c,4,c,c,5:
    // seven codes, 21 bits, so three bytes.
    for (int pixel = 0; pixel < width * height; ++pixel) {
      if (pixel % 2 == 0) code(4);
      code(colour);
    }
    code(5);
    // Leftover bits after the end code go out as a final partial byte.
    if (count > 0) packed.push_back(static_cast<uint8_t>(bits));
    b.U8(2);
    // Data goes out in sub-blocks of at most 255 bytes, each prefixed by its length. A zero-length
    // block ends the image.
    for (size_t at = 0; at < packed.size(); at += 255) {
      size_t size = std::min<size_t>(255, packed.size() - at);
      b.U8(static_cast<int>(size));
      b.bytes.insert(b.bytes.end(), packed.begin() + at, packed.begin() + at + size);
    }
    b.U8(0);
  }
  // 0x3B is the GIF trailer.
  b.U8(0x3B);
  WriteFileBytes(fileName, b.bytes);
}

}  // namespace tarvolin::test
