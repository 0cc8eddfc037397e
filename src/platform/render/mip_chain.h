#pragma once
// Mipmap levels made on the CPU. Software GL makes them slowly (a fraction of a second for one
// odd-sized picture), so the renderer builds each level here and uploads the whole chain.
#include <cstdint>
#include <vector>

namespace tv {

/// The next smaller level of an sRGB-encoded RGBA picture, `width` x `height`, rows packed: half
/// the size, rounded down, at least 1. Each pixel averages the 2x2 block above it in linear light
/// (alpha as it stands); an odd last row or column is left out, as GL allows. Writes `out` and its
/// size.
void NextMipLevel(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, int& outWidth,
                  int& outHeight);

}  // namespace tv
