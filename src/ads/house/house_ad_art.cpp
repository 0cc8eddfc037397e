/*
 * Paints the house ads' card faces and emblems pixel by pixel on the CPU. Shapes are given as
 * signed distances in pixels, negative inside; Cover turns a distance into an edge coverage and
 * Blend lays the colour over what is already there, so the order of drawing decides what lies in
 * front. Row 0 is the bottom of the picture, so a larger y is higher up. Emblem sizes are
 * fractions of the texture's width, which lets one drawing serve any square size.
 */
#include "ads/house/house_ad_art.h"

#include <algorithm>
#include <cmath>

#include "assets/banknotes.h"

namespace tv {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// p is measured from the box's centre. With halfSize (50, 30) and radius 10, the edge point (50,
// 0) gives q = (10, -20) and distance 10 + 0 - 10 = 0; the centre gives 0 - 20 - 10 = -30. The
// sharp corner (50, 30) gives about 4.1, outside the rounding.
float RoundedBoxDistance(Vec2 p, Vec2 halfSize, float radius) {
  const Vec2 q = glm::abs(p) - halfSize + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

/// Coverage of a shape at signed distance d (pixels), anti-aliased over one pixel.
float Cover(float d) { return Clamp01(0.5f - d); }

/// Paints `c` over the pixel with coverage `a` (straight alpha).
void Blend(Texture2D& t, int x, int y, Color c, float a) {
  if (a <= 0) return;
  const Color d = t.GetPixel(x, y);
  const float outA = a * c.a + d.a * (1 - a * c.a);
  // Nothing visible on either side; the division by outA below needs it above zero.
  if (outA <= 0) return;
  // Straight alpha stores colours unweighted, so the weighted sum is divided by the new alpha.
  // Half coverage of an opaque colour over an empty pixel thus keeps the full colour at alpha 0.5
  // instead of darkening it.
  Color o = (Color(c.r, c.g, c.b, 0) * (a * c.a) + Color(d.r, d.g, d.b, 0) * (d.a * (1 - a * c.a))) / outA;
  o.a = outA;
  t.SetPixel(x, y, o);
}

float Ellipse(Vec2 p, Vec2 c, Vec2 r) {
  // Approximate signed distance to an ellipse, good enough for anti-aliased edges.
  const Vec2 q = (p - c) / r;
  const float k = glm::length(q);
  // Scaled by the shorter radius, so it is exact for a circle and along the short axis but too
  // small along the long one: with r = (40, 20), a point 4 pixels past the long end has k = 1.1
  // and gives 2.
  return (k - 1) * std::min(r.x, r.y);
}

// Overwrites every pixel instead of blending, so it has to come before the other drawing. The
// alpha is 0.55 at the centre, about 0.12 halfway out and 0 from the inscribed circle on.
void DrawGlow(Texture2D& t, Color accent) {
  const int s = t.width();
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      const float d = glm::length(Vec2(x + 0.5f, y + 0.5f) - Vec2(s * 0.5f)) / (s * 0.5f);
      const float a = std::pow(Clamp01(1 - d), 2.2f) * 0.55f;
      t.SetPixel(x, y, Color(accent.r, accent.g, accent.b, a));
    }
}

// c is the centre of the top face. The side is painted first and the face over it. In the side's
// distance, min joins the lowered ellipse to the upright block between the two faces, and max
// bounds that block.
void DrawCoin(Texture2D& t, Vec2 c, Vec2 r, float thickness, Color gold) {
  const Color dark = gold * 0.55f, light = glm::min(gold * 1.25f, Color(1));
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      // The rim: the face ellipse swept down by the thickness.
      const float side = std::min(Ellipse(p, c - Vec2(0, thickness), r),
                                  std::max(std::abs(p.x - c.x) - r.x, std::max(p.y - c.y, c.y - thickness - p.y)));
      Blend(t, x, y, Color(dark.r, dark.g, dark.b, 1), Cover(side));
      const float face = Ellipse(p, c, r);
      // Coverage reaches 0 half a pixel outside the edge, so pixels farther out can skip the
      // shading.
      if (face < 1) {
        const float ring = std::abs(Ellipse(p, c, r * 0.78f));
        const float shade = 0.85f + 0.3f * Clamp01((p.y - c.y) / r.y * 0.5f + 0.5f);
        Color f = gold * shade;
        f = glm::mix(f, light, Clamp01(1 - ring / 2.0f) * 0.6f);
        // Scaling and mixing the colour changed its alpha as well; reset it so that the face stays
        // opaque.
        f.a = 1;
        Blend(t, x, y, f, Cover(face));
      }
    }
}

void DrawCoins(Texture2D& t, Color accent) {
  const float s = static_cast<float>(t.width());
  const Color gold(0.98f, 0.76f, 0.25f, 1);
  const Vec2 r(s * 0.2f, s * 0.075f);
  // From the bottom up, so each coin covers part of the one below. At 200 pixels the coins are 11
  // apart and 8 thick.
  for (int i = 0; i < 4; ++i) DrawCoin(t, Vec2(s * 0.38f, s * 0.22f + i * s * 0.055f), r, s * 0.04f, gold);
  for (int i = 0; i < 3; ++i) DrawCoin(t, Vec2(s * 0.64f, s * 0.2f + i * s * 0.055f), r * 0.92f, s * 0.04f, gold * 0.96f);
  // One coin standing up, face on, with the dollar sign.
  const Vec2 c(s * 0.52f, s * 0.62f);
  const float R = s * 0.22f;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const float d = glm::length(p - c) - R;
      // A darker disc shifted right and down shows past the face as the coin's edge; it must be
      // blended before the face.
      Blend(t, x, y, Color(0.55f, 0.36f, 0.08f, 1), Cover(glm::length(p - c - Vec2(s * 0.015f, -s * 0.015f)) - R));
      if (d < 1) {
        const float k = Clamp01((p.y - c.y) / R * 0.5f + 0.5f);
        Color f = glm::mix(gold * 0.8f, glm::min(gold * 1.2f, Color(1)), k);
        const float ring = std::abs(glm::length(p - c) - R * 0.8f);
        f = glm::mix(f, gold * 0.6f, Clamp01(1.5f - ring) * 0.7f);
        f.a = 1;
        Blend(t, x, y, f, Cover(d));
      }
    }
  // The dark copy goes first, slightly right and down, so that the bright sign leaves it visible
  // as a shadow.
  StampText(t, "$", c + Vec2(s * 0.008f, -s * 0.012f), static_cast<int>(R * 1.2f), Color(0.5f, 0.3f, 0.05f, 0.7f));
  StampText(t, "$", c, static_cast<int>(R * 1.2f), Color(1, 0.95f, 0.75f, 1));
}

void DrawPlate(Texture2D& t, Vec2 c, Vec2 r) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      Blend(t, x, y, Color(0, 0, 0, 0.35f), Cover(Ellipse(p, c - Vec2(0, r.y * 0.18f), r * 1.02f)));
      const float d = Ellipse(p, c, r);
      if (d < 1) {
        // A blue ring at 86% of the radius, fading out 2.5 units of Ellipse distance to either
        // side.
        const float rim = Clamp01(1 - std::abs(Ellipse(p, c, r * 0.86f)) / 2.5f);
        Color f = glm::mix(Color(0.95f, 0.96f, 0.98f, 1), Color(0.13f, 0.3f, 0.66f, 1), rim * 0.9f);
        f.a = 1;
        Blend(t, x, y, f, Cover(d));
      }
    }
}

void DrawSeeds(Texture2D& t, Color accent) {
  const float s = static_cast<float>(t.width());
  DrawPlate(t, Vec2(s * 0.5f, s * 0.45f), Vec2(s * 0.4f, s * 0.2f));
  const Vec2 seeds[4] = {{0.36f, 0.47f}, {0.5f, 0.53f}, {0.62f, 0.44f}, {0.47f, 0.38f}};
  const bool red[4] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    const Vec2 c = seeds[i] * s;
    const Vec2 r(s * 0.065f, s * 0.04f);
    const Color face = red[i] ? Color(0.78f, 0.1f, 0.12f, 1) : Color(0.97f, 0.93f, 0.82f, 1);
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        const Vec2 p(x + 0.5f, y + 0.5f);
        Blend(t, x, y, Color(0, 0, 0, 0.3f), Cover(Ellipse(p, c - Vec2(0, s * 0.012f), r)));
        const float d = Ellipse(p, c, r);
        if (d < 1) {
          // The highlight sits up and left of the centre; dividing by r gives it the seed's own
          // proportions.
          const float hl = Clamp01(1 - glm::length((p - c - Vec2(-r.x * 0.3f, r.y * 0.35f)) / (r * 0.6f)));
          Color f = glm::mix(face * 0.85f, Color(1), hl * 0.6f);
          f.a = 1;
          Blend(t, x, y, f, Cover(d));
        }
      }
  }
}

void DrawBowl(Texture2D& t, Color accent) {
  const float s = static_cast<float>(t.width());
  DrawPlate(t, Vec2(s * 0.5f, s * 0.3f), Vec2(s * 0.42f, s * 0.16f));
  // The upturned bowl: a dome over the plate, white glaze with a cobalt band of waves.
  const Vec2 base(s * 0.5f, s * 0.32f);
  const float w = s * 0.33f, h = s * 0.42f;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      const Vec2 q((p.x - base.x) / w, (p.y - base.y) / h);
      if (q.y < -0.12f) continue;
      // Clamping q.y at 0 turns the dome into straight walls below the base line, down to the cut
      // at -0.12.
      const float dome = glm::length(Vec2(q.x, std::max(q.y, 0.0f))) - 1;
      const float bottom = -0.12f - q.y;
      // max keeps only what is inside both the dome and the cut; w brings the unit distance back
      // to pixels for Cover.
      const float d = std::max(dome, bottom) * w;
      if (d > 1) continue;
      const float shade = 0.75f + 0.3f * Clamp01(1 - glm::length(q - Vec2(-0.35f, 0.55f)));
      Color f = Color(0.96f, 0.97f, 1.0f, 1) * shade;
      // The band's middle swings between 0.13 and 0.23 of the height, with nearly six waves across
      // the bowl.
      const float band = q.y - (0.18f + 0.05f * std::sin(q.x * 18));
      if (band > -0.08f && band < 0.08f) f = Color(0.12f, 0.28f, 0.65f, 1) * (0.8f + 0.3f * shade);
      if (q.y > 0.9f - 0.2f * q.x * q.x) f = Color(0.12f, 0.28f, 0.65f, 1) * 0.9f;  // the foot ring
      f.a = 1;
      Blend(t, x, y, f, Cover(d));
    }
}

void DrawNote(Texture2D& t) {
  // A banknote of 100, tilted a little by shearing its rows.
  TexturePtr note = MakeBanknoteTexture(100, false, t.width());
  const int s = t.width();
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      // Each row shifts sideways by 0.18 of its distance from the middle: at 200 pixels, row 100
      // starts at x = 12 and row 140 at about 19.
      const float u = (x - s * 0.06f - (y - s * 0.5f) * 0.18f) / (s * 0.88f);
      const float v = (y - s * 0.27f) / (s * 0.44f);
      // Also keeps the pixel lookup below within the note, since u and v stay under 1.
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      Color c = note->GetPixel(static_cast<int>(u * note->width()), static_cast<int>(v * note->height()));
      Blend(t, x, y, Color(c.r, c.g, c.b, 1), c.a);
    }
}

}  // namespace

TexturePtr MakeAdFaceTexture(int w, int h, float radius, Color from, Color to, Color accent) {
  auto made = Texture2D::Painted(std::max(1, w), std::max(1, h), "AdFace", [=](Texture2D& t) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Vec2 p(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
        // The box is one pixel smaller on each side, leaving room for the softened edge inside the
        // texture.
        const float d = RoundedBoxDistance(p, Vec2(w * 0.5f - 1, h * 0.5f - 1), radius);
        const float u = static_cast<float>(x) / w, v = 1 - static_cast<float>(y) / h;
        const float k = Clamp01(u * 0.55f + v * 0.45f);
        Color c = glm::mix(from, to, k);
        // A soft light from the top left, and a faint diamond lattice.
        c = glm::mix(c, Color(1), 0.16f * Clamp01(1 - glm::length(Vec2(u - 0.2f, v - 0.1f)) * 1.4f));
        // Two families of diagonals repeating every 36 pixels. fmod keeps the sign of its first
        // argument, so the 4000 keeps x - y positive for faces less than 4000 pixels high.
        const float lx = std::abs(std::fmod(x + y + 4000.0f, 36.0f) - 18) / 18;
        const float ly = std::abs(std::fmod(x - y + 4000.0f, 36.0f) - 18) / 18;
        // The eighth power thins the lines: 0.9 falls to 0.43 and 0.5 to 0.004.
        c = glm::mix(c, Color(1), 0.035f * std::pow(std::max(1 - lx, 1 - ly), 8.0f));
        // The rim.
        const float rim = Clamp01(1 - std::abs(d + 3) / 1.5f);
        // The rim is strongest 3 pixels inside the edge and gone 1.5 pixels to either side of
        // that.
        c = glm::mix(c, accent, rim * 0.85f);
        // Set last, replacing whatever the mixes made of it: the alphas of from, to and accent
        // have no effect.
        c.a = Cover(d);
        t.SetPixel(x, y, c);
      }
  });
  // Clamping keeps bilinear sampling at one border from mixing in the opposite border.
  made->wrapMode = TextureWrapMode::Clamp;
  made->filterMode = FilterMode::Bilinear;
  return made;
}

TexturePtr MakeAdEmblemTexture(const std::string& kind, int size, Color accent) {
  auto made = Texture2D::Painted(size, size, "AdEmblem", [=](Texture2D& t) {
    DrawGlow(t, accent);
    if (kind == "bowl") DrawBowl(t, accent);
    else if (kind == "seeds") DrawSeeds(t, accent);
    else if (kind == "notes") DrawNote(t);
    else DrawCoins(t, accent);
  });
  made->wrapMode = TextureWrapMode::Clamp;
  made->filterMode = FilterMode::Bilinear;
  return made;
}

}  // namespace tv
