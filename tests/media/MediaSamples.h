// Media files made by the tests themselves: a tone as WAV, uncompressed AVI
// video, BMP pictures and animated GIFs with chosen frame delays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvolin::test {

// Mono 16-bit PCM at 22050 Hz: a 440 Hz tone.
void WriteWav(const std::string& fileName, int milliseconds);
// Uncompressed 24-bit frames at 10 per second, each a gradient that moves.
void WriteAvi(const std::string& fileName, int width, int height, int frames);
// A 24-bit picture: a gradient with a dark disc in the middle.
void WriteBmp(const std::string& fileName, int width, int height);
// One frame per delay (hundredths of a second), each a solid colour of the
// palette white, red, green, blue in turn.
void WriteGif(const std::string& fileName, int width, int height, const std::vector<uint16_t>& delays);

}  // namespace tarvolin::test
