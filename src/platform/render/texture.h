#pragma once
// A 2D picture held on the CPU as 8-bit RGBA (sRGB-encoded colours, linear alpha), or as alpha
// alone over white (a quarter of the memory, for glyph coverage). The renderer uploads it when it
// is first drawn and again after every Apply().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tv {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };
/// How a picture's pixels are stored: four bytes (red, green, blue, alpha) or one (alpha, the
/// colour being white: it reads and draws as (1, 1, 1, alpha)).
enum class PixelFormat { Rgba8, Alpha8 };

class Texture2D {
 public:
  Texture2D(int width, int height, std::string name = "", PixelFormat format = PixelFormat::Rgba8);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  /// 4 for Rgba8, 1 for Alpha8.
  int bytesPerPixel() const { return format_ == PixelFormat::Alpha8 ? 1 : 4; }
  /// Bytes the whole picture takes: width x height x bytesPerPixel().
  size_t byteCount() const {
    return static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel());
  }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  /// Pixel (x, y) with (0, 0) the bottom-left pixel. Colours are 0..1 per channel; an Alpha8
  /// picture keeps only the alpha of what is set.
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  /// Raw bytes, bytesPerPixel() a pixel (RGBA, or alpha alone), row 0 at the bottom.
  std::vector<uint8_t>& pixels() {
    PaintIfWaiting();
    changed_ = true;  // the caller may write them
    return pixels_;
  }
  const std::vector<uint8_t>& pixels() const {
    PaintIfWaiting();
    return pixels_;
  }
  /// Marks the pixels changed so the renderer uploads them again.
  void Apply() { ++version_; }
  uint32_t version() const { return version_; }

  /// One smaller level of a mipmap chain: level 1 is half the size, and so on down to 1 x 1.
  struct MipLevel {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  /// Makes the mipmap levels of the pixels as they are now, ahead of the upload (on the thread
  /// that made or read the picture, so the first frame does not wait for them). Does nothing for
  /// a picture still waiting to be painted, or an Alpha8 one.
  void PrepareMipLevels();
  /// The levels PrepareMipLevels made, handed over once (to the renderer at upload); empty when
  /// none were made or the pixels were applied again since.
  std::vector<MipLevel> TakeMipLevels() const;

  FilterMode filterMode = FilterMode::Trilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  /// A 1x1 texture of one colour, applied.
  static std::shared_ptr<Texture2D> Solid(Color c, std::string name = "");

  /// A picture painted by code: `paint` fills it (it starts opaque white), then it is applied.
  /// While SetPaintOnDemand(true) is in force the painting waits until the pixels are first
  /// asked for (pixels(), GetPixel, SetPixel): a run that shows no pixels never pays for
  /// pictures nobody reads, and the picture is the same whenever it is painted. Size, name and
  /// modes are known from the start. A waiting picture is painted by the thread that first asks:
  /// ask from one thread at a time.
  static std::shared_ptr<Texture2D> Painted(int width, int height, std::string name,
                                            std::function<void(Texture2D&)> paint);
  /// Off by default; a run whose renderer shows no pixels turns it on before loading a scene.
  static void SetPaintOnDemand(bool onDemand);
  static bool paintOnDemand();
  /// False while a Painted picture waits for its pixels to be asked for.
  bool painted() const { return !painter_; }

  /// For a Painted picture whose pixels are as painted (none written since): lets the CPU copy go,
  /// to be painted again, the same, if anything asks for it (the renderer, which keeps its own
  /// copy, calls this after an upload). False, keeping the pixels, for any other picture.
  bool ReleasePixels();
  /// True for a Painted picture: it can be painted again.
  bool repaintable() const { return static_cast<bool>(repaint_); }
  /// For a Painted picture: from now on its painting first tries `quick` (reading a kept copy of
  /// the same picture into the pixels, say), and paints by code only when that answers false.
  /// False, changing nothing, for a picture not painted by code.
  bool PaintQuicklyWith(std::function<bool(Texture2D&)> quick);
  /// Gives a waiting Painted picture its pixels ready made (a kept copy of the same painting):
  /// it counts as painted, and can be painted again after ReleasePixels. False, changing
  /// nothing, unless it is waiting and `rgba` holds width x height pixels.
  bool SetPaintedPixels(std::vector<uint8_t>&& rgba);
  /// While one of these lives, Painted pictures made on this thread wait to be painted, as with
  /// SetPaintOnDemand(true) (for a maker that may have the pixels from elsewhere).
  class DeferPainting {
   public:
    DeferPainting();
    ~DeferPainting();
    DeferPainting(const DeferPainting&) = delete;
    DeferPainting& operator=(const DeferPainting&) = delete;

   private:
    bool was_;
  };

  // Renderer bookkeeping (the GL texture name and the version it holds); 0 = not uploaded.
  mutable uint32_t gpuHandle = 0;
  mutable uint32_t gpuVersion = 0;

 private:
  void PaintIfWaiting() const {
    if (painter_) PaintNow();
  }
  void PaintNow() const;

  int width_, height_;
  PixelFormat format_;
  std::string name_;
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<void(Texture2D&)> painter_;
  std::function<void(Texture2D&)> repaint_;  // a Painted picture's painting, kept for ReleasePixels
  mutable bool changed_ = false;  // pixels written since they were painted (or made plainly)
  uint32_t version_ = 1;
  mutable std::vector<MipLevel> mips_;
  uint32_t mipsVersion_ = 0;  // the version mips_ were made from
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace tv
