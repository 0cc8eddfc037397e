/*
 * Holds a picture's pixels and decides when they exist: a plain picture has them from
 * construction, while one painted by code can wait, be painted at the first access, drop its
 * pixels and be painted again. A set painter_ means the picture is waiting, repaint_ is the
 * lasting recipe, and changed_ records writes that the recipe could not reproduce. Pixel access
 * goes through PaintIfWaiting. Mipmap levels are tied to the version they were made from, so a
 * later Apply() makes them stale.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "platform/render/mip_chain.h"

namespace tv {

namespace {
std::atomic<bool> g_paintOnDemand{false};
// Per thread, so deferring on a loading thread leaves pictures made on other threads alone.
thread_local bool t_deferPainting = false;
// Clamps, then rounds to nearest: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Sizes below 1 become 1. byteCount() reads the size and format, which are declared before pixels_
// and so are already set; 255 in every byte is opaque white.
Texture2D::Texture2D(int width, int height, std::string name, PixelFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format), name_(std::move(name)),
      pixels_(byteCount(), 255) {}

void Texture2D::SetPixel(int x, int y, Color c) {
  PaintIfWaiting();
  changed_ = true;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  if (format_ == PixelFormat::Alpha8) {
    pixels_[at] = ToByte(c.a);
    return;
  }
  uint8_t* p = &pixels_[at * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// Coordinates outside the picture read the nearest edge pixel, whereas SetPixel ignores them.
Color Texture2D::GetPixel(int x, int y) const {
  PaintIfWaiting();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
  if (format_ == PixelFormat::Alpha8) return Color(1, 1, 1, pixels_[at] / 255.0f);
  const uint8_t* p = &pixels_[at * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

// Each level is made from the one before: 5 x 3 gives 2 x 1, then 1 x 1. A 1 x 1 picture gets no
// levels.
void Texture2D::PrepareMipLevels() {
  if (painter_ || format_ != PixelFormat::Rgba8) return;
  mips_.clear();
  int w = width_, h = height_;
  const uint8_t* src = pixels_.data();
  while (w > 1 || h > 1) {
    MipLevel level;
    NextMipLevel(src, w, h, level.rgba, level.width, level.height);
    w = level.width;
    h = level.height;
    mips_.push_back(std::move(level));
    // Taken after the push, since the level's bytes now belong to the stored entry.
    src = mips_.back().rgba.data();
  }
  mipsVersion_ = version_;
}

std::vector<Texture2D::MipLevel> Texture2D::TakeMipLevels() const {
  std::vector<MipLevel> out;
  if (mipsVersion_ == version_) out.swap(mips_);
  // Stale levels are freed too, not just withheld.
  std::vector<MipLevel>().swap(mips_);
  return out;
}

std::shared_ptr<Texture2D> Texture2D::Solid(Color c, std::string name) {
  auto t = std::make_shared<Texture2D>(1, 1, std::move(name));
  t->SetPixel(0, 0, c);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Painted(int width, int height, std::string name,
                                              std::function<void(Texture2D&)> paint) {
  auto t = std::make_shared<Texture2D>(width, height, std::move(name));
  if (paint) {
    t->repaint_ = paint;
    if (paintOnDemand() || t_deferPainting) {
      // The white pixels come back when it is painted.
      std::vector<uint8_t>().swap(t->pixels_);
      t->painter_ = std::move(paint);
    } else {
      paint(*t);
      // The painter's own writes set the flag; clearing it lets ReleasePixels accept the picture.
      t->changed_ = false;
    }
  }
  t->Apply();
  return t;
}

bool Texture2D::ReleasePixels() {
  // Pixels written by hand would be lost, as the recipe cannot bring them back.
  if (!repaint_ || painter_ || changed_) return false;
  // Swapping with an empty vector gives the memory back, which clear() would not.
  std::vector<uint8_t>().swap(pixels_);
  painter_ = repaint_;
  return true;
}

bool Texture2D::SetPaintedPixels(std::vector<uint8_t>&& rgba) {
  if (!painter_ || rgba.size() != byteCount()) return false;
  painter_ = nullptr;
  pixels_ = std::move(rgba);
  changed_ = false;
  return true;
}

bool Texture2D::PaintQuicklyWith(std::function<bool(Texture2D&)> quick) {
  if (!repaint_ || !quick) return false;
  std::function<void(Texture2D&)> byCode = std::move(repaint_);
  // Wraps the previous recipe, so after a second call the newest quick way is tried first, then
  // the older one, then the code. A quick way that fails should leave the pixels alone, because
  // the next one starts from them as they are.
  repaint_ = [quick = std::move(quick), byCode = std::move(byCode)](Texture2D& t) {
    if (!quick(t)) byCode(t);
  };
  if (painter_) painter_ = repaint_;
  return true;
}

// Restoring the earlier value lets these nest: an inner one ending does not stop the outer one's
// deferral.
Texture2D::DeferPainting::DeferPainting() : was_(t_deferPainting) { t_deferPainting = true; }
Texture2D::DeferPainting::~DeferPainting() { t_deferPainting = was_; }

void Texture2D::PaintNow() const {
  // Taken out first: the painter's own SetPixel calls must not paint again.
  std::function<void(Texture2D&)> paint = std::move(painter_);
  painter_ = nullptr;
  // Released pixels left the vector empty, so it is brought back to full size and white before the
  // painter writes. The version stays the same, so painting late does not by itself ask for
  // another upload.
  pixels_.assign(byteCount(), 255);
  paint(const_cast<Texture2D&>(*this));
  changed_ = false;  // as painted
}

void Texture2D::SetPaintOnDemand(bool onDemand) { g_paintOnDemand = onDemand; }
bool Texture2D::paintOnDemand() { return g_paintOnDemand; }

}  // namespace tv
