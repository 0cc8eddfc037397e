/*
 * Paints banknote pictures pixel by pixel, and measures or draws captions in the game's letters. A
 * note is built in layers, each over the last: paper and frame, then the medallion or rosette,
 * then the numbers through StampText. StampText and FitTextSize share one font and hold the same
 * non-recursive lock for their whole run, so neither may be called by code that already holds it.
 * Layout sizes derive from the note's width, so the design keeps its proportions when the width
 * changes.
 */
#include "assets/banknotes.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "assets/noise_internal.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"

namespace tv {

using assets::Noise;
using assets::Rgb;
using assets::Smoothstep;

namespace {

constexpr float kPi = 3.14159265f;

// Pixels outside the texture are dropped, so glyphs may run past an edge. Alpha takes the larger
// of the old value and the coverage, so drawing never makes a pixel more transparent.
void Blend(Texture2D& t, int x, int y, Color c, float a) {
  if (x < 0 || y < 0 || x >= t.width() || y >= t.height() || a <= 0) return;
  Color d = t.GetPixel(x, y);
  a = std::min(a, 1.0f);
  Color out = glm::mix(d, c, a);
  out.a = std::max(d.a, a);
  t.SetPixel(x, y, out);
}

// Signed distance to the box's outline, negative inside. With half size (255, 127) and radius 14,
// the centre gives q = (-241, -113), so -113 - 14 = -127, the depth to the nearest edge.
float RoundedBoxDistance(Vec2 p, Vec2 halfSize, float radius) {
  const Vec2 q = glm::abs(p) - halfSize + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

Color BanknoteColor(int value) {
  switch (value) {
    case 1: return Rgb(92, 138, 84);     // sage green
    case 2: return Rgb(176, 112, 52);    // ochre
    case 5: return Rgb(48, 100, 170);    // blue
    case 10: return Rgb(112, 72, 170);   // violet
    case 100: return Rgb(196, 150, 40);  // gold
  }
  return Rgb(128, 128, 128);
}

namespace {
/// Captions are drawn with a font of their own (the game's letters, opened again), so pictures
/// made on workers never touch the font the scenes' texts use; pictures made side by side take
/// turns with it.
std::mutex& FontInUse() {
  static std::mutex m;
  return m;
}

FontPtr CaptionFont() {  // with FontInUse() held
  // The first result is kept for the life of the process, even a null one, so a failed load is not
  // tried again.
  static const FontPtr font = Font::LoadDefault();
  return font;
}

// One line in the captions' font, no markup.
TextSettings PlainText(const std::string& text, const FontPtr& font, int pixelSize, bool bold) {
  TextSettings s;
  s.text = text;
  s.font = font;
  s.fontSize = pixelSize;
  s.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  s.richText = false;
  return s;
}
}  // namespace

int FitTextSize(const std::string& text, int pixelSize, float maxWidth, bool bold) {
  const std::lock_guard<std::mutex> lock(FontInUse());
  FontPtr font = CaptionFont();
  if (!font) return pixelSize;
  const TextSettings s = PlainText(text, font, pixelSize, bold);
  const float width = TextLayout::Measure(s).x;
  if (width <= maxWidth || width <= 0) return pixelSize;
  // Scales by the measured overshoot without measuring again. Size 60 measuring 200 pixels against
  // a limit of 100 gives 30; against 50 it would give 15, but the floor raises that to 20, and the
  // text may then be wider than the limit.
  return std::max(pixelSize / 3, static_cast<int>(pixelSize * maxWidth / width));
}

bool StampText(Texture2D& t, const std::string& text, Vec2 center, int pixelSize, Color color, bool bold) {
  const std::lock_guard<std::mutex> lock(FontInUse());
  FontPtr font = CaptionFont();
  if (!font) return false;
  TextSettings s = PlainText(text, font, pixelSize, bold);
  s.anchor = TextAnchor::MiddleCenter;
  s.alignment = TextAlignment::Center;
  const TextLayoutResult layout = TextLayout::Build(s);
  for (const GlyphQuad& q : layout.quads) {
    if (!q.texture) continue;
    const Texture2D& page = *q.texture;
    // Quads are placed relative to the anchor, here the text's middle, so adding the centre gives
    // texture pixels. The corner is rounded down and the size up, so partly covered pixels are
    // kept.
    const int x0 = static_cast<int>(std::floor(center.x + q.rect.x));
    const int y0 = static_cast<int>(std::floor(center.y + q.rect.y));
    const int w = static_cast<int>(std::ceil(q.rect.width)), h = static_cast<int>(std::ceil(q.rect.height));
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        // Samples at the pixel's middle and takes the nearest texel. Only the font page's alpha
        // matters; the colour comes from the caller.
        const float u = q.uv.x + q.uv.width * (i + 0.5f) / std::max(1, w);
        const float v = q.uv.y + q.uv.height * (j + 0.5f) / std::max(1, h);
        const int px = std::clamp(static_cast<int>(u * page.width()), 0, page.width() - 1);
        const int py = std::clamp(static_cast<int>(v * page.height()), 0, page.height() - 1);
        Blend(t, x0 + i, y0 + j, color, page.GetPixel(px, py).a * color.a);
      }
  }
  return true;
}

TexturePtr MakeBanknoteTexture(int value, bool back, int width) {
  // Widths below 64 are raised: asking for 20 gives a 64 by 32 note.
  const int w = std::max(64, width), h = w / 2;
  const std::string label = std::to_string(value);
  auto made = Texture2D::Painted(w, h, label + (back ? "After" : "Before"), [=](Texture2D& t) {
    const Color base = BanknoteColor(value);
    const Color paper = glm::mix(Rgb(250, 246, 232), base, 0.18f);
    const Color ink = base * 0.45f;
    const Color deep = base * 0.7f;
    const float sx = static_cast<float>(w) / 512;  // drawing sizes are given for a 512-pixel note

    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec2 p(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
        const float edge = RoundedBoxDistance(p, Vec2(w * 0.5f - 1, h * 0.5f - 1), 14 * sx);
        // Alpha falls from 1 to 0 over one pixel centred on the outline. The box is inset by a
        // pixel, so the outermost pixels lie at least half a pixel outside it and stay fully
        // transparent.
        const float alpha = std::clamp(0.5f - edge, 0.0f, 1.0f);
        // Paper with a soft colour wash and fine guilloche waves.
        const Vec2 n = p / static_cast<float>(h);
        Color c = glm::mix(paper, base, 0.22f + 0.15f * std::sin(n.x * 3 + n.y * 2));
        // The sine crosses zero along bent stripes, and the mix below darkens only where its
        // absolute value is under 0.25, which leaves narrow lines.
        const float g1 = std::abs(std::sin(n.x * 40 + 3 * std::sin(n.y * 9)));
        const float g2 = std::abs(std::sin(n.y * 44 + 3 * std::sin(n.x * 7)));
        c = glm::mix(c, deep, 0.18f * (1 - Smoothstep(0.0f, 0.25f, g1)) + 0.12f * (1 - Smoothstep(0.0f, 0.25f, g2)));
        // The grain is seeded by the value, so both sides of a note share it and different values
        // do not.
        c *= 0.96f + 0.06f * Noise(x * 0.1f, y * 0.1f, static_cast<uint32_t>(value));
        // The frame: a broad band inside the edge with a lattice, and thin lines either side.
        const float d = -edge;
        if (d > 8 * sx && d < 26 * sx) {
          const float lattice = std::abs(std::sin((p.x + p.y) * 0.25f / sx)) * std::abs(std::sin((p.x - p.y) * 0.25f / sx));
          c = glm::mix(c, deep, 0.55f + 0.3f * lattice);
        }
        // Taking the nearer of the two lines lets one mix draw both, just outside the 8 to 26
        // band.
        const float line1 = std::abs(d - 7 * sx), line2 = std::abs(d - 27 * sx);
        c = glm::mix(c, ink, 1 - Smoothstep(0.8f * sx, 1.8f * sx, std::min(line1, line2)));
        // Set last, because the mixes and scalings above also changed the alpha channel.
        c.a = alpha;
        t.SetPixel(x, y, c);
      }

    // Front: a portrait medallion on the left; back: a rosette in the middle.
    const Vec2 medal = back ? Vec2(w * 0.5f, h * 0.5f) : Vec2(w * 0.27f, h * 0.5f);
    const float mr = h * (back ? 0.33f : 0.3f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec2 q = Vec2(x + 0.5f, y + 0.5f) - medal;
        const float r = glm::length(q) / mr;
        // The ring's line has faded out by 1.03 radii and everything else lies inside it, so
        // skipping here loses nothing.
        if (r > 1.08f) continue;
        const float a = std::atan2(q.y, q.x);
        float cover = 0;
        Color col = ink;
        const float ringLine = 1 - Smoothstep(0.01f, 0.03f, std::abs(r - 1.0f));
        if (back) {
          // Rosette: overlapping petals of guilloche.
          const float petal = 0.55f + 0.35f * std::cos(a * 8);
          cover = 0.8f * (1 - Smoothstep(0.0f, 0.05f, std::abs(r - petal)));
          cover = std::max(cover, 0.5f * (1 - Smoothstep(0.0f, 0.05f, std::abs(r - (0.55f + 0.35f * std::cos(a * 8 + kPi))))));
          if (r < 1) col = glm::mix(ink, base * 1.2f, 0.3f);
        } else {
          // An oval cameo: a pale field, a head and shoulders in silhouette.
          if (r < 1) {
            cover = 0.35f;
            col = glm::mix(Rgb(250, 246, 232), base, 0.2f);
            const Vec2 u = q / mr;
            // An upright ellipse, 0.36 of the radius in half height and 0.36 / 1.25 = 0.29 in half
            // width. The shoulders are the top of a larger ellipse centred near the foot of the
            // ring.
            const bool head = glm::length((u - Vec2(0, 0.22f)) * Vec2(1.25f, 1.0f)) < 0.36f;
            const bool shoulders = u.y < -0.18f && glm::length((u - Vec2(0, -0.95f)) * Vec2(0.8f, 1.1f)) < 0.8f;
            if (head || shoulders) {
              // The pale field goes down first, so the silhouette blended next does not let the
              // paper's waves show strongly through.
              Blend(t, x, y, col, 0.75f);
              col = ink;
              cover = 0.8f;
            }
          }
        }
        Blend(t, x, y, col, cover);
        Blend(t, x, y, ink, ringLine);
      }

    // The value: large in the middle (front: on the right), small in two corners.
    const Color white(1, 1, 1, 1);
    if (back) {
      // The dark copy, shifted right and down, must come before the white one to read as its
      // shadow. A missing font only leaves the numbers out, as StampText's result is not checked.
      StampText(t, label, Vec2(w * 0.5f + 2 * sx, h * 0.5f - 2 * sx), static_cast<int>(h * 0.42f), ink * 0.6f);
      StampText(t, label, Vec2(w * 0.5f, h * 0.5f), static_cast<int>(h * 0.42f), white);
    } else {
      StampText(t, label, Vec2(w * 0.68f + 3 * sx, h * 0.5f - 3 * sx), static_cast<int>(h * 0.5f), ink * 0.6f);
      StampText(t, label, Vec2(w * 0.68f, h * 0.5f), static_cast<int>(h * 0.5f), white);
    }
    StampText(t, label, Vec2(w * 0.13f, h * 0.8f), static_cast<int>(h * 0.13f), ink);
    StampText(t, label, Vec2(w * 0.87f, h * 0.2f), static_cast<int>(h * 0.13f), ink);
  });
  made->wrapMode = TextureWrapMode::Clamp;
  return made;
}

}  // namespace tv
