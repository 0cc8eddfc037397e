/*
 * Produces the screen quads of a picture and the texture behind rounded panels. Populate emits
 * either one quad, optionally narrowed to the texture's proportions, or up to nine from AddSliced;
 * both go through Add. MakeRoundedPanel prepares an Image for the sliced path with a texture
 * shared by all such panels.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

void Add(std::vector<ScreenQuad>& out, const Rect& r, const TexturePtr& tex, const Rect& uv, Color c) {
  // Drops empty slices, such as the middle column when the borders use up the whole width.
  if (r.width <= 0 || r.height <= 0) return;
  ScreenQuad q;
  q.rect = r;
  q.texture = tex;
  q.uv = uv;
  q.color = c;
  out.push_back(std::move(q));
}

// Nine-slice: three columns and three rows, cut at the borders on screen and in the texture.
void AddSliced(const Image& img, const UIFrame& f, Color c, std::vector<ScreenQuad>& out) {
  const float tw = static_cast<float>(img.sprite->width()), th = static_cast<float>(img.sprite->height());
  const float mult = img.pixelsPerUnitMultiplier > 0 ? img.pixelsPerUnitMultiplier : 1.0f;
  // Texture pixels become units, then screen pixels: a border of 32 with multiplier 2 at 1.5
  // pixels per unit is 24 pixels wide.
  float l = img.border.left / mult * f.pixelsPerUnit.x, r = img.border.right / mult * f.pixelsPerUnit.x;
  float b = img.border.bottom / mult * f.pixelsPerUnit.y, t = img.border.top / mult * f.pixelsPerUnit.y;
  const Rect& R = f.rect;
  // A rectangle narrower than its borders shrinks them alike so that the corners still meet.
  if (l + r > R.width && l + r > 0) {
    // Two 32-pixel borders in a 40-pixel width get k = 0.625 and become 20 each.
    const float k = R.width / (l + r);
    l *= k;
    r *= k;
  }
  if (b + t > R.height && b + t > 0) {
    const float k = R.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {R.x, R.x + l, R.xMax() - r, R.xMax()};
  const float ys[4] = {R.y, R.y + b, R.yMax() - t, R.yMax()};
  // Texture cuts use the original borders, not the shrunk ones, so a squeezed corner still shows
  // its whole artwork.
  const float us[4] = {0, img.border.left / tw, 1 - img.border.right / tw, 1};
  const float vs[4] = {0, img.border.bottom / th, 1 - img.border.top / th, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      Add(out, Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, img.sprite,
          Rect{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, c);
}

}  // namespace

void Image::Populate(const UIFrame& f, std::vector<ScreenQuad>& out) {
  const Color c = DrawColor();
  if (sprite && type == ImageType::Sliced) {
    AddSliced(*this, f, c, out);
    return;
  }
  Rect r = f.rect;
  if (sprite && preserveAspect && r.width > 0 && r.height > 0) {
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    // The rectangle is too wide for the texture, so its width is cut and centred; otherwise the
    // height is. A 200x100 texture in a 100x100 rectangle becomes 100x50, moved up by 25.
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  Add(out, r, sprite, Rect{0, 0, 1, 1}, c);
}

TexturePtr MakeRoundedRectTexture(int size, int radius) {
  size = std::clamp(size, 2, 1024);
  radius = std::clamp(radius, 0, size / 2);
  auto tex = std::make_shared<Texture2D>(size, size, "RoundedRect" + std::to_string(radius));
  // Signed distance to a rounded box centred in the texture; alpha covers half a pixel each way.
  const float half = size * 0.5f, inner = half - static_cast<float>(radius);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances from the centre, less the inner box's half size: positive on both axes only in a
      // corner region, where the hypotenuse below rounds the edge.
      const float px = std::abs(x + 0.5f - half) - inner, py = std::abs(y + 0.5f - half) - inner;
      const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
      const float d = outside + std::min(std::max(px, py), 0.0f) - static_cast<float>(radius);
      tex->SetPixel(x, y, Color(1, 1, 1, std::clamp(0.5f - d, 0.0f, 1.0f)));
    }
  tex->filterMode = FilterMode::Bilinear;
  tex->wrapMode = TextureWrapMode::Clamp;
  tex->Apply();
  return tex;
}

void MakeRoundedPanel(Image& image, float radius) {
  // One shared texture: 32-pixel corners look smooth at every radius the game uses.
  constexpr int kTexRadius = 32;
  static const TexturePtr shared = MakeRoundedRectTexture(2 * kTexRadius + 4, kTexRadius);
  image.sprite = shared;
  image.type = ImageType::Sliced;
  const float r = static_cast<float>(kTexRadius);
  image.border = SliceBorder{r, r, r, r};
  // Makes the 32-pixel border come out as `radius` units: radius 8 gives 4, and 32 / 4 = 8. Zero
  // radius needs a huge value to shrink the borders to almost nothing, because AddSliced reads a
  // multiplier of 0 as 1.
  image.pixelsPerUnitMultiplier = radius > 0 ? r / radius : 1e6f;
}

}  // namespace tv
