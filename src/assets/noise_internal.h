#pragma once
// Small deterministic noise helpers for the procedural textures (internal to the assets library).
#include <cmath>
#include <cstdint>

#include "platform/core/math.h"

namespace tv::assets {

/// A repeatable pseudo-random value in [0, 1] for a lattice point.
inline float Hash(int x, int y, uint32_t seed = 0) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

/// Smooth value noise, 0..1.
inline float Noise(float x, float y, uint32_t seed = 0) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

/// Four octaves of value noise, 0..1.
inline float Fbm(float x, float y, uint32_t seed = 0) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < 4; ++i) {
    sum += amp * Noise(x, y, seed + static_cast<uint32_t>(i) * 17u);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

inline float Smoothstep(float e0, float e1, float x) {
  const float t = glm::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

/// Rgb colour from bytes.
inline Color Rgb(int r, int g, int b, float a = 1) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a); }

}  // namespace tv::assets
