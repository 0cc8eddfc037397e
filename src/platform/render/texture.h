#pragma once
// A 2D picture held on the CPU as 8-bit RGBA (sRGB-encoded colours, linear alpha). The renderer
// uploads it when it is first drawn and again after every Apply().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tv {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
 public:
  Texture2D(int width, int height, std::string name = "");

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  /// Pixel (x, y) with (0, 0) the bottom-left pixel. Colours are 0..1 per channel.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  /// Raw RGBA bytes, row 0 at the bottom.
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Marks the pixels changed so the renderer uploads them again.
  void Apply() { ++version_; }
  uint32_t version() const { return version_; }

  FilterMode filterMode = FilterMode::Trilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  /// A 1x1 texture of one colour, applied.
  static std::shared_ptr<Texture2D> Solid(Color c, std::string name = "");

  // Renderer bookkeeping (the GL texture name and the version it holds); 0 = not uploaded.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuVersion = 0;

 private:
  int width_, height_;
  std::string name_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace tv
