#include "assets/orvik_logo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/noise_internal.h"
#include "assets/sounds.h"
#include "platform/render/resources.h"

namespace tv {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int W = kOrvikLogoWidth, H = kOrvikLogoHeight;

const Color kGold(0.90f, 0.71f, 0.37f, 1);
const Color kLightGold(1.0f, 0.90f, 0.64f, 1);
const Color kCream(0.97f, 0.94f, 0.88f, 1);

// Emblem and wordmark geometry, in frame pixels (origin bottom-left).
const Vec2 kEmblem(240, 186);
constexpr float kRingRadius = 58, kRingHalf = 3.2f;
constexpr float kInnerRadius = 48, kInnerHalf = 0.8f;
constexpr float kBaseline = 60, kCap = 42, kStroke = 7;
constexpr float kRuleY = 42;

float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }
float Smooth(float a, float b, float x) {
  const float t = Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}
float EaseOutBack(float t) {
  const float c = 1.7f;
  t = Clamp01(t) - 1;
  return 1 + (c + 1) * t * t * t + c * t * t;
}
/// Anti-aliased coverage of a signed distance (pixels, negative inside).
float Cover(float d) { return Clamp01(0.5f - d); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h);
}

// The right half of a circle (a letter's bowl), as a stroke centre line.
float RightArcDistance(Vec2 p, Vec2 c, float r) {
  if (p.x >= c.x) return std::abs(glm::length(p - c) - r);
  return std::min(glm::length(p - Vec2(c.x, c.y + r)), glm::length(p - Vec2(c.x, c.y - r)));
}

/// Distance to the centre lines of one letter's strokes.
struct Letter {
  float left = 0, right = 0;  ///< extent in x, for the per-letter animation
  std::vector<std::pair<Vec2, Vec2>> segments;
  bool ring = false;
  Vec2 ringCentre{0, 0};
  float ringRadius = 0;
  bool bowl = false;
  Vec2 bowlCentre{0, 0};
  float bowlRadius = 0;

  float Distance(Vec2 p) const {
    float d = 1e9f;
    for (const auto& [a, b] : segments) d = std::min(d, SegmentDistance(p, a, b));
    if (ring) d = std::min(d, std::abs(glm::length(p - ringCentre) - ringRadius));
    if (bowl) d = std::min(d, RightArcDistance(p, bowlCentre, bowlRadius));
    return d - kStroke / 2;
  }
};

std::vector<Letter> Wordmark() {
  const float s = kStroke / 2, gap = 16;
  const float y0 = kBaseline + s, y1 = kBaseline + kCap - s, mid = kBaseline + kCap * 0.47f;
  std::vector<Letter> out;
  float x = 0;
  {  // O
    Letter l;
    l.ring = true;
    l.ringCentre = Vec2(x + kCap / 2, kBaseline + kCap / 2);
    l.ringRadius = kCap / 2 - s;
    l.left = x;
    l.right = x + kCap;
    out.push_back(l);
    x += kCap + gap;
  }
  {  // R
    Letter l;
    const float rb = (y1 - mid) / 2, xb = x + 30 - s - rb;
    l.segments = {{{x + s, y0}, {x + s, y1}}, {{x + s, y1}, {xb, y1}}, {{x + s, mid}, {xb, mid}},
                  {{x + 14, mid}, {x + 30 - s, y0}}};
    l.bowl = true;
    l.bowlCentre = Vec2(xb, (y1 + mid) / 2);
    l.bowlRadius = rb;
    l.left = x;
    l.right = x + 30;
    out.push_back(l);
    x += 30 + gap;
  }
  {  // V
    Letter l;
    l.segments = {{{x + s, y1}, {x + 17, y0}}, {{x + 17, y0}, {x + 34 - s, y1}}};
    l.left = x;
    l.right = x + 34;
    out.push_back(l);
    x += 34 + gap;
  }
  {  // I
    Letter l;
    l.segments = {{{x + s, y0}, {x + s, y1}}};
    l.left = x;
    l.right = x + kStroke;
    out.push_back(l);
    x += kStroke + gap;
  }
  {  // K
    Letter l;
    l.segments = {{{x + s, y0}, {x + s, y1}}, {{x + s + 2, mid - 1}, {x + 30 - s, y1}}, {{x + 13, mid + 4}, {x + 30 - s, y0}}};
    l.left = x;
    l.right = x + 30;
    out.push_back(l);
    x += 30;
  }
  // Centre the word under the emblem.
  const float shift = W / 2.0f - x / 2;
  for (Letter& l : out) {
    for (auto& [a, b] : l.segments) {
      a.x += shift;
      b.x += shift;
    }
    l.ringCentre.x += shift;
    l.bowlCentre.x += shift;
    l.left += shift;
    l.right += shift;
  }
  return out;
}

/// Signed distance to a four-pointed star of `scale`, turned by `angle` radians.
float StarDistance(Vec2 p, float scale, float angle) {
  if (scale <= 0.001f) return 1e9f;
  const float c = std::cos(angle), s = std::sin(angle);
  Vec2 q((p.x * c + p.y * s) / scale, (-p.x * s + p.y * c) / scale);
  q = glm::abs(q);
  // Union of a tall and a wide rhombus, with a round core.
  auto rhombus = [](Vec2 v, float a, float b) { return (v.x / a + v.y / b - 1) * (a * b / std::sqrt(a * a + b * b)); };
  const float d = std::min({rhombus(q, 9, 40), rhombus(q, 30, 7.5f), glm::length(q) - 9.5f});
  return d * scale;
}

// Straight-alpha "over": paints colour c with coverage a over the pixel (rgb, alpha).
void Over(Color& dst, Color c, float a) {
  if (a <= 0) return;
  const float outA = a + dst.a * (1 - a);
  if (outA <= 0) return;
  const Vec3 rgb = (Vec3(c) * a + Vec3(dst) * dst.a * (1 - a)) / outA;
  dst = Color(rgb, outA);
}

}  // namespace

TexturePtr MakeOrvikLogoFrame(int index) {
  static const std::vector<Letter> letters = Wordmark();
  const int last = kOrvikLogoFrames - 1;
  const float f = static_cast<float>(std::clamp(index, 0, last));

  char name[32];
  std::snprintf(name, sizeof name, "OrvikLogo%02d", index);
  auto tex = std::make_shared<Texture2D>(W, H, name);
  tex->filterMode = FilterMode::Bilinear;
  tex->wrapMode = TextureWrapMode::Clamp;

  // Timeline, in frames.
  const float ringSweep = Smooth(0, 12, f) * 2 * kPi;        // the ring draws on clockwise from the top
  const float starGrow = EaseOutBack((f - 6) / 10);           // the star springs out
  const float starTurn = (1 - Smooth(6, 17, f)) * -0.8f;
  const float glow = Smooth(4, 18, f);
  const float rules = Smooth(19, 28, f);
  const float shineAt = -60 + (f - 22) / 8 * 420;             // a diagonal band crossing the logo
  const bool shine = f >= 22 && f <= 30;

  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const Vec2 p(x + 0.5f, y + 0.5f);
      // Transparent pixels carry the gold, so filtering never pulls in a dark fringe.
      Color px(kGold.r, kGold.g, kGold.b, 0);
      float ink = 0;  // how much of the pixel is logo (for the shine)

      const Vec2 e = p - kEmblem;
      const float r = glm::length(e);
      if (r < 100) {
        // Halo behind the emblem.
        const float halo = glow * 0.24f * std::exp(-(r * r) / (2 * 34.0f * 34.0f)) * (1 - Smooth(64, 98, r));
        Over(px, kLightGold, halo);
        // Thin inner ring, fading in with the star.
        Over(px, kGold, 0.6f * Clamp01(starGrow) * Cover(std::abs(r - kInnerRadius) - kInnerHalf));
        // Outer ring up to the sweep angle, measured clockwise from straight up.
        float a = std::atan2(e.x, e.y);
        if (a < 0) a += 2 * kPi;
        const float ring = Cover(std::abs(r - kRingRadius) - kRingHalf);
        const float drawn = Clamp01((ringSweep - a) * kRingRadius + 0.5f);
        Over(px, kGold, ring * drawn);
        ink = std::max(ink, ring * drawn);
        // The glint at the tip of the drawing ring.
        if (f < 13) {
          const Vec2 tip = kEmblem + Vec2(std::sin(ringSweep), std::cos(ringSweep)) * kRingRadius;
          const float g = std::exp(-glm::dot(p - tip, p - tip) / (2 * 5.0f * 5.0f));
          Over(px, Color(1, 0.98f, 0.9f, 1), g * (1 - Smooth(10, 13, f)));
        }
        // The star: cream at the core, gold towards the points.
        const float star = Cover(StarDistance(e, std::max(0.0f, starGrow), starTurn));
        if (star > 0) {
          const Color c = glm::mix(kCream, kGold, Smooth(6, 36, r));
          Over(px, c, star);
          ink = std::max(ink, star);
        }
      }

      // The wordmark: each letter rises 10 px and fades in, two frames after the one before.
      if (y < kBaseline + kCap + 14 && y > kBaseline - 14)
        for (size_t i = 0; i < letters.size(); ++i) {
          const Letter& l = letters[i];
          if (p.x < l.left - 6 || p.x > l.right + 6) continue;
          const float k = Smooth(12 + 2.0f * i, 18 + 2.0f * i, f);
          if (k <= 0) continue;
          const float cov = Cover(l.Distance(p - Vec2(0, -10 * (1 - k))));
          Over(px, kCream, cov * k);
          ink = std::max(ink, cov * k);
        }

      // Two rules opening outwards from a small diamond under the word.
      if (std::abs(p.y - kRuleY) < 6 && rules > 0) {
        const float dx = std::abs(p.x - W / 2.0f);
        const float len = 14 + 96 * rules;
        const float rule = Cover(std::abs(p.y - kRuleY) - 0.8f) * Clamp01(len - dx) * Clamp01(dx - 11) *
                           (1 - 0.6f * Clamp01((dx - 14) / std::max(1.0f, len - 14)));
        Over(px, kGold, rule);
        const float diamond = Cover((std::abs(p.x - W / 2.0f) + std::abs(p.y - kRuleY) - 4.5f * rules) * 0.7071f);
        Over(px, kLightGold, diamond);
      }

      // The shine brightens what is already drawn.
      if (shine && ink > 0) {
        const float band = p.x + 0.55f * p.y - shineAt;
        const float s = std::exp(-(band * band) / (2 * 12.0f * 12.0f)) * 0.75f * ink;
        px = Color(glm::mix(Vec3(px), Vec3(1, 1, 0.96f), s), px.a);
      }
      tex->SetPixel(x, y, px);
    }
  tex->Apply();
  return tex;
}

TexturePtr MakeSplashBackdropTexture(int width, int height) {
  auto tex = std::make_shared<Texture2D>(width, height, "SplashBackdrop");
  tex->filterMode = FilterMode::Bilinear;
  tex->wrapMode = TextureWrapMode::Clamp;
  const Color edge(0.040f, 0.045f, 0.065f, 1), centre(0.105f, 0.088f, 0.075f, 1);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = (x + 0.5f) / width - 0.5f, v = (y + 0.5f) / height - 0.6f;
      const float k = std::exp(-(u * u * 2.2f + v * v * 3.2f) * 4.0f);
      Color c = glm::mix(edge, centre, k);
      // A little noise under one step of 8-bit colour keeps the dark gradient from banding.
      const float n = (assets::Hash(x, y, 41) - 0.5f) * 1.5f / 255.0f;
      c = Color(c.r + n, c.g + n, c.b + n, 1);
      tex->SetPixel(x, y, c);
    }
  tex->Apply();
  return tex;
}

TexturePtr MakeSplashBandTexture(int width, int height) {
  return Texture2D::Painted(width, height, "SplashBand", [](Texture2D& tex) {
    tex.filterMode = FilterMode::Bilinear;
    tex.wrapMode = TextureWrapMode::Clamp;
    const int w = tex.width(), h = tex.height();
    const Color body(0.22f, 0.16f, 0.10f, 1);
    const float lineHalf = 0.9f;  // pixels
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // d: 0 at the middle, 1 at either end; the middle half is what an 800 x 480 screen shows.
        const float d = std::abs((x + 0.5f) / w - 0.5f) * 2;
        const float along = std::exp(-d * d * 2.5f) * (1 - Smooth(0.7f, 1.0f, d));
        // t: -1 at the bottom edge, 1 at the top; the light thins out towards both edges.
        const float t = ((y + 0.5f) / h - 0.5f) * 2;
        const float glow = 0.24f * std::exp(-t * t * 3.0f) * (1 - Smooth(0.8f, 1.0f, std::abs(t)));
        // A gold hairline near each edge, above the ring and under the rules.
        const float fromLine = std::abs(std::abs(t) - kSplashBandLine) * h / 2;
        const float line = 0.42f * Cover(fromLine - lineHalf);
        Color px(kGold.r, kGold.g, kGold.b, 0);
        Over(px, body, glow * along);
        Over(px, kGold, line * along);
        tex.SetPixel(x, y, px);
      }
    tex.Apply();
  });
}

OrvikLogo GetOrvikLogo() {
  // The sounds are small and kept. The frames (32 pictures) live only while someone holds them:
  // the splash shows once a launch, and its store entries go with it (TrademarkPlay).
  static const std::shared_ptr<AudioClip> rise = MakeLogoRiseSound(), chime = MakeLogoChimeSound();
  static std::vector<std::weak_ptr<Texture2D>> made(kOrvikLogoFrames);
  OrvikLogo l;
  l.rise = rise;
  l.chime = chime;
  for (int i = 0; i < kOrvikLogoFrames; ++i) {
    TexturePtr frame = made[static_cast<size_t>(i)].lock();
    if (!frame) {
      frame = MakeOrvikLogoFrame(i);
      made[static_cast<size_t>(i)] = frame;
    }
    l.frames.push_back(frame);
    char name[64];
    std::snprintf(name, sizeof name, "%s/logo_%02d", kOrvikLogoPath, i);
    Resources::Add(name, frame);
  }
  return l;
}

}  // namespace tv
