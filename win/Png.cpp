/*
 * Decodes a PNG held in memory with libpng's simplified reader into a 32-bit DIB section, then
 * multiplies each colour by its alpha. The file and resource loaders only fetch the bytes and hand
 * them to LoadPng, which returns an empty bitmap on every failure while TPngImage frees libpng's
 * state on each return.
 */
#include "win/Png.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace tarvolin::win {

namespace {

// libpng's simplified reader in its own scope, freed on every path.
struct TPngImage {
  png_image image{};
  TPngImage() { image.version = PNG_IMAGE_VERSION; }
  ~TPngImage() { png_image_free(&image); }
};

// Pictures beyond this are not the user interface's; refusing them keeps a
// damaged header from asking for gigabytes.
constexpr png_uint_32 MaxSide = 4096;

}  // namespace

TBitmap LoadPng(const void* data, size_t size) noexcept {
  if (!data || size == 0) return {};
  TPngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size)) return {};
  if (png.image.width == 0 || png.image.height == 0 || png.image.width > MaxSide ||
      png.image.height > MaxSide)
    return {};
  // BGRA matches the byte order of a 32-bit BI_RGB DIB, so libpng can write straight into the
  // section.
  png.image.format = PNG_FORMAT_BGRA;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(png.image.width);
  info.bmiHeader.biHeight = -static_cast<LONG>(png.image.height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  TBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return {};
  // A row stride of 0 lets libpng use its minimum, width * 4 bytes for BGRA, which equals the
  // DIB's rows since 32-bit rows need no padding.
  if (!png_image_finish_read(&png.image, nullptr, bits, 0, nullptr)) return {};

  auto* pixel = static_cast<BYTE*>(bits);
  for (size_t i = 0, n = size_t{png.image.width} * png.image.height; i < n; ++i, pixel += 4) {
    unsigned alpha = pixel[3];
    // Rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    for (int c = 0; c < 3; ++c) pixel[c] = static_cast<BYTE>((pixel[c] * alpha + 127) / 255);
  }
  // Makes GDI finish any batched work before the bitmap is handed on.
  GdiFlush();
  return bitmap;
}

TBitmap LoadPngFile(const std::string& fileName) noexcept {
  try {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) return {};
    // Reads the whole file at once; any exception, such as from allocation, becomes an empty
    // bitmap.
    std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadPng(data.data(), data.size());
  } catch (...) {
    return {};
  }
}

TBitmap LoadPngResource(HINSTANCE instance, const char* name) noexcept {
  HRSRC resource = FindResourceA(instance, name, "PNG");
  if (!resource) return {};
  HGLOBAL loaded = LoadResource(instance, resource);
  if (!loaded) return {};
  // Resource memory needs no freeing; a null pointer from LockResource becomes an empty bitmap in
  // LoadPng.
  return LoadPng(LockResource(loaded), SizeofResource(instance, resource));
}

}  // namespace tarvolin::win
