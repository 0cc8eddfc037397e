/*
 * Halves an sRGB picture by averaging 2x2 blocks in linear light. Two lookup tables, built once on
 * first use, replace a power function per channel: bytes go through toLinear, are summed, and
 * return through toSrgb.
 */
#include "platform/render/mip_chain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tv {

namespace {

constexpr int kEncodeSteps = 4096;  // linear light in 1/4095 steps: under half a byte near black

struct SrgbTables {
  std::array<float, 256> toLinear{};
  std::array<uint8_t, kEncodeSteps> toSrgb{};
  SrgbTables() {
    for (int i = 0; i < 256; ++i) {
      const float c = static_cast<float>(i) / 255.0f;
      toLinear[static_cast<size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    for (int i = 0; i < kEncodeSteps; ++i) {
      const float l = static_cast<float>(i) / (kEncodeSteps - 1);
      const float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.0f / 2.4f) - 0.055f;
      // Rounded to the nearest byte and clamped, so float error at either end cannot wrap around.
      toSrgb[static_cast<size_t>(i)] = static_cast<uint8_t>(std::clamp(std::lround(c * 255.0f), 0L, 255L));
    }
  }
};

const SrgbTables& Tables() {
  static const SrgbTables t;
  return t;
}

}  // namespace

// `out` must not be the buffer `rgba` points into, because it is resized before the source is
// read. A 5x3 picture gives 2x1.
void NextMipLevel(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, int& outWidth,
                  int& outHeight) {
  const SrgbTables& t = Tables();
  outWidth = std::max(1, width / 2);
  outHeight = std::max(1, height / 2);
  out.resize(static_cast<size_t>(outWidth) * static_cast<size_t>(outHeight) * 4);
  // With an offset of 0 the same column or row is read twice, which keeps the divisor at four
  // without reading past the edge.
  const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;  // a side of 1 stays 1
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < outHeight; ++y) {
    const uint8_t* row0 = rgba + static_cast<size_t>(y * 2) * stride;
    const uint8_t* row1 = row0 + static_cast<size_t>(dy) * stride;
    uint8_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(outWidth) * 4;
    for (int x = 0; x < outWidth; ++x, dst += 4) {
      const size_t a = static_cast<size_t>(x * 2) * 4, b = a + static_cast<size_t>(dx) * 4;
      for (int c = 0; c < 3; ++c) {
        const float l = t.toLinear[row0[a + c]] + t.toLinear[row0[b + c]] + t.toLinear[row1[a + c]] +
                        t.toLinear[row1[b + c]];
        // The sum of four runs from 0 to 4, so the scaled index ends at 4095, the last entry. Two
        // white and two black pixels sum to 2, giving index 2048 and a byte of about 188, not the
        // 128 of a plain byte average.
        dst[c] = t.toSrgb[static_cast<size_t>(l * (0.25f * (kEncodeSteps - 1)) + 0.5f)];
      }
      // Adding 2 before the division rounds to nearest: 255, 255, 0, 0 gives 512 / 4 = 128.
      dst[3] = static_cast<uint8_t>((row0[a + 3] + row0[b + 3] + row1[a + 3] + row1[b + 3] + 2) / 4);
    }
  }
}

}  // namespace tv
