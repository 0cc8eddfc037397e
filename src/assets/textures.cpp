#include "assets/textures.h"

#include <algorithm>
#include <cmath>

#include "assets/banknotes.h"
#include "assets/noise_internal.h"

namespace tv {

using assets::Fbm;
using assets::Hash;
using assets::Noise;
using assets::Rgb;
using assets::Smoothstep;

namespace {

constexpr float kPi = 3.14159265f;

// Sizes below 1 become 1, so the texture has at least one pixel even when the caller's own loops
// over w and h run zero times.
TexturePtr NewTexture(int w, int h, const char* name) {
  auto t = std::make_shared<Texture2D>(std::max(1, w), std::max(1, h), name);
  return t;
}

// Shading multiplies whole colours, alpha included, and can push a channel past 1. Clamping and
// then resetting alpha keeps such a pixel in range and solid.
Color Opaque(Color c) {
  c = glm::clamp(c, Color(0), Color(1));
  c.a = 1;
  return c;
}

// Distance from p to the nearest point of a rounded rectangle's outline (negative inside).
float RoundedBoxDistance(Vec2 p, Vec2 halfSize, float radius) {
  // q is measured from the centre of the nearest corner's arc. With halfSize (10, 10) and radius
  // 2, the point (10, 0) gives q = (2, -8).
  const Vec2 q = glm::abs(p) - halfSize + Vec2(radius);
  // The first term measures points beyond the arc centres, the second is non-zero only deeper
  // inside. For q = (2, -8) that is 2 + 0 - 2 = 0, on the outline; at the centre q = (-8, -8)
  // gives 0 - 8 - 2 = -10.
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

}  // namespace

TexturePtr MakeWoodTexture(int size) {
  return Texture2D::Painted(size, size, "TableWood", [=](Texture2D& t) {
    const Color light = Rgb(186, 122, 70), dark = Rgb(110, 60, 30);
    const int planks = 6;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
        // v stays below 1, so plank runs from 0 to 5 and pv is the position within it: v = 0.25
        // gives 1.5, which is plank 1 at pv 0.5.
        const int plank = static_cast<int>(v * planks);
        const float pv = v * planks - plank;
        // Grain runs along u and drifts gently; noise sampled on a circle in u so the texture tiles.
        const float cu = std::cos(u * 2 * kPi), su = std::sin(u * 2 * kPi);
        // The plank offset moves each plank to another stretch of the noise, so neighbours do not
        // repeat the same grain.
        const float drift = (Fbm(cu * 0.8f + plank * 5.1f, su * 0.8f, 3) - 0.5f) * 0.9f;
        const float lines = 0.5f + 0.5f * std::sin((pv * 7 + drift + plank * 0.37f) * 2 * kPi);
        const float streak = Fbm(cu * 0.6f + plank * 3, pv * 60 + su * 0.6f, 9);
        const float pores = Hash(x, y, 17) * 0.5f + Noise(u * 300, v * 12, 11) * 0.5f;
        // The sixth power keeps only the crests of the sine dark: lines = 0.5 gives about 0.016,
        // while 0.9 gives about 0.53. This turns even waves into thin grain lines.
        float k = 0.2f + 0.4f * std::pow(lines, 6.0f) + 0.3f * streak + 0.12f * pores;
        Color c = glm::mix(light, dark, std::clamp(k, 0.0f, 1.0f));
        c *= 0.9f + 0.18f * Hash(plank, 7);                          // each plank its own shade
        const float joint = std::min(pv, 1 - pv);
        // joint is the distance to the nearer plank edge in plank heights. Brightness climbs from
        // half at the edge to full at 1.5 % of the plank.
        c *= 0.5f + 0.5f * Smoothstep(0.0f, 0.015f, joint);          // the dark seam between planks
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeFeltMatTexture(int w, int h) {
  return Texture2D::Painted(w, h, "FeltMat", [=](Texture2D& t) {
    const Color red = Rgb(138, 18, 26), teal = Rgb(10, 84, 92);
    const Color gold = Rgb(226, 180, 84), goldDark = Rgb(150, 104, 38);
    // The cast avoids integer division. Scaling x by the aspect keeps circles round: a mat twice
    // as wide as high runs from -2 to 2 in x.
    const float aspect = static_cast<float>(w) / h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // p in mat units: x -aspect..aspect, y -1..1
        const Vec2 p((2.0f * x / w - 1) * aspect, 2.0f * y / h - 1);
        const bool left = p.x < 0;
        Color base = left ? red : teal;
        // Felt fuzz and a woven diamond lattice.
        const float fuzz = 0.9f + 0.12f * Noise(x * 0.6f, y * 0.6f, 1) + 0.06f * Hash(x, y, 2);
        // Sines along the two diagonals multiply to a peak in the middle of each diamond. Only
        // products above 0.85 lighten the cloth, from 0.96 towards 1.02.
        const float lat = std::abs(std::sin((p.x + p.y) * 14)) * std::abs(std::sin((p.x - p.y) * 14));
        base *= fuzz * (0.96f + 0.06f * Smoothstep(0.85f, 1.0f, lat));
        // Light falls off toward the mat's edges.
        const float vignette = 1 - 0.28f * Smoothstep(0.4f, 1.5f, glm::length(p * Vec2(0.8f / aspect, 1.0f)));
        // x is scaled so that the falloff follows the mat's shape: a corner becomes (0.8, 1),
        // about 1.28 from the centre, and keeps roughly 75 % of its light.
        base *= vignette;
        Color c = base;
        // Gold borders: the outer frame, an inner thin line, and the divider down the middle.
        const float outer = std::abs(RoundedBoxDistance(p, Vec2(aspect - 0.06f, 0.94f), 0.12f));
        const float inner = std::abs(RoundedBoxDistance(p, Vec2(aspect - 0.13f, 0.87f), 0.08f));
        const float divider = std::abs(p.x);
        float g = 0;
        // The absolute value of the signed distance makes a line that straddles the outline: full
        // gold within 0.012 of it, gone by 0.022.
        g = std::max(g, 1 - Smoothstep(0.012f, 0.022f, outer));
        g = std::max(g, 1 - Smoothstep(0.004f, 0.009f, inner));
        // The second factor fades the divider out between |y| 0.8 and 0.87, so it ends where the
        // inner frame runs.
        g = std::max(g, (1 - Smoothstep(0.006f, 0.012f, divider)) * (1 - Smoothstep(0.8f, 0.87f, std::abs(p.y))));
        // A ring round the plate and corner ornaments (small diamonds).
        const float ring = std::abs(glm::length(p) - 0.62f);
        g = std::max(g, 1 - Smoothstep(0.006f, 0.012f, ring));
        const float ring2 = std::abs(glm::length(p) - 0.66f);
        g = std::max(g, 0.8f * (1 - Smoothstep(0.002f, 0.006f, ring2)));
        for (int cx = -1; cx <= 1; cx += 2)
          for (int cy = -1; cy <= 1; cy += 2) {
            const Vec2 corner((aspect - 0.25f) * cx, 0.75f * cy);
            // The sum of the absolute offsets is constant along a diamond's sides, which gives the
            // ornament its shape without a rotation.
            const Vec2 d = glm::abs(p - corner);
            const float diamond = d.x + d.y;
            g = std::max(g, 1 - Smoothstep(0.07f, 0.08f, diamond));
            // Halving has to follow the max above, which would otherwise restore full gold. The
            // middle drops from 1 to 0.5 and lets the felt show through.
            if (diamond < 0.05f) g *= 0.5f;
          }
        if (g > 0) {
          const float shade = 0.5f + 0.5f * Noise(x * 0.2f, y * 0.2f, 4);
          c = glm::mix(c, glm::mix(goldDark, gold, shade), std::clamp(g, 0.0f, 1.0f));
        }
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakePlateTexture(int size) {
  return Texture2D::Painted(size, size, "PlatePorcelain", [=](Texture2D& t) {
    const Color white = Rgb(236, 241, 248), cobalt = Rgb(28, 64, 150), pale = Rgb(120, 150, 205);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // The corners of the square lie beyond r = 1, up to about 1.41.
        const Vec2 p(2.0f * x / size - 1, 2.0f * y / size - 1);  // -1..1 over the plate's radius
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        Color c = white * (0.97f + 0.03f * Noise(x * 0.05f, y * 0.05f, 5));
        // The rim band (outer 15 %): scalloped waves between two cobalt lines.
        const float band0 = 0.84f, band1 = 0.96f;
        float ink = 0;
        ink = std::max(ink, 1 - Smoothstep(0.004f, 0.01f, std::abs(r - band0)));
        ink = std::max(ink, 1 - Smoothstep(0.004f, 0.01f, std::abs(r - band1)));
        if (r > band0 && r < band1) {
          const float k = (r - band0) / (band1 - band0);
          // A whole number of waves (24) makes the ends meet where atan2 jumps from pi to -pi. The
          // centre line stays between 0.15 and 0.85 of the band, clear of both border lines.
          const float wave = 0.5f + 0.35f * std::sin(a * 24);
          ink = std::max(ink, 0.85f * (1 - Smoothstep(0.05f, 0.12f, std::abs(k - wave))));
          // The angle term runs from -12 to 12; adding 100 keeps fmod's argument positive, since
          // fmod of a negative number is negative. The extra 0.25 centres each dot under a crest:
          // where the sine is 1 the term is 0.25, so the fraction is 0.5 and the offset 0.
          const float dot = glm::length(Vec2(std::fmod(a * 24 / (2 * kPi) + 100.25f, 1.0f) - 0.5f, k - 0.2f));
          ink = std::max(ink, 0.7f * (1 - Smoothstep(0.08f, 0.12f, dot)));
        }
        // A thin ring inside the floor and a lotus medallion in the middle, lightly painted.
        ink = std::max(ink, 0.6f * (1 - Smoothstep(0.003f, 0.008f, std::abs(r - 0.74f))));
        // |cos(4a)| peaks eight times a turn, so the outline has eight petals reaching from radius
        // 0.16 out to 0.22.
        const float petals = 0.16f + 0.06f * std::abs(std::cos(a * 4));
        ink = std::max(ink, 0.35f * (1 - Smoothstep(0.0f, 0.015f, std::abs(r - petals))));
        if (r < 0.07f) ink = std::max(ink, 0.3f);
        // Glaze pools a little bluer near the rim.
        c = glm::mix(c, pale, 0.12f * Smoothstep(0.8f, 1.0f, r));
        c = glm::mix(c, cobalt * (0.85f + 0.3f * Noise(x * 0.3f, y * 0.3f, 6)), std::clamp(ink, 0.0f, 1.0f));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeBowlOuterTexture(int w, int h) {
  return Texture2D::Painted(w, h, "BowlGlaze", [=](Texture2D& t) {
    const Color white = Rgb(240, 242, 246), cobalt = Rgb(26, 58, 140), sky = Rgb(196, 212, 236);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;  // v: 0 rim, 1 top
        Color c = glm::mix(white, sky, 0.25f + 0.15f * Fbm(std::cos(u * 2 * kPi) * 2, std::sin(u * 2 * kPi) * 2 + v * 3, 7));
        float ink = 0;
        // Two lines hugging the rim, a band of rolling waves, one line above it.
        ink = std::max(ink, 1 - Smoothstep(0.006f, 0.014f, std::abs(v - 0.04f)));
        ink = std::max(ink, 1 - Smoothstep(0.004f, 0.01f, std::abs(v - 0.08f)));
        ink = std::max(ink, 1 - Smoothstep(0.004f, 0.01f, std::abs(v - 0.36f)));
        if (v > 0.1f && v < 0.34f) {
          // Rolling waves: a filled cobalt sea under curling crests.
          const float k = (v - 0.1f) / 0.24f;
          // Twenty whole waves go round the bowl, so the pattern closes where u wraps.
          const float phase = u * 20;
          const float f = phase - std::floor(phase);
          // f lies in 0..1, so the sine is not negative and the fractional power is defined. The
          // crest height runs from 0.3 to 0.75 of the band.
          const float crest = 0.3f + 0.45f * std::pow(std::sin(f * kPi), 0.7f);
          ink = std::max(ink, 0.95f * (1 - Smoothstep(0.0f, 0.04f, k - crest)));
          // Taking the min cuts a pale line into the sea 0.14 below the crest, with ink capped at
          // 0.35. It must come after the fill, which it thins.
          ink = std::min(ink, 0.35f + 0.65f * Smoothstep(0.02f, 0.06f, std::abs(k - crest + 0.14f)));
          ink = std::max(ink, 0.9f * (1 - Smoothstep(0.02f, 0.05f, std::abs(k - crest - 0.08f))));
        }
        // Sparse cloud scrolls over the upper body.
        if (v > 0.45f && v < 0.8f) {
          // Six cells go round the bowl, with cu from -0.5 to 0.5 in each. The widest curl fades
          // out at d = 0.46, or cu of about 0.21, so no scroll is cut at a cell border.
          const float cu = u * 6 - std::floor(u * 6) - 0.5f;
          const float cv = (v - 0.62f) * 5;
          const float d = glm::length(Vec2(cu * 2.2f, cv));
          // The sine of three times the angle gives the outline three bulges around radius 0.35.
          const float curl = std::abs(d - 0.35f - 0.06f * std::sin(std::atan2(cv, cu) * 3));
          ink = std::max(ink, 0.75f * (1 - Smoothstep(0.02f, 0.05f, curl)) * (d < 0.55f ? 1.0f : 0.0f));
        }
        // The foot ring at the top of the upturned bowl.
        if (v > 0.9f) ink = std::max(ink, 0.9f);
        c = glm::mix(c, cobalt * (0.85f + 0.3f * Noise(x * 0.2f, y * 0.2f, 8)), std::clamp(ink, 0.0f, 1.0f));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeBowlInnerTexture(int size) {
  return Texture2D::Painted(size, size, "BowlInside", [=](Texture2D& t) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float n = Fbm(x * 0.05f, y * 0.05f, 12);
        t.SetPixel(x, y, Opaque(Rgb(214, 204, 184) * (0.92f + 0.1f * n)));
      }
  });
}

TexturePtr MakeSeedFaceTexture(bool red, int size) {
  return Texture2D::Painted(size, size, red ? "SeedRed" : "SeedWhite", [=](Texture2D& t) {
    // Each face is told apart from every plate, light or dark, by its edge: a dark rim round the
    // outside, and inside it something light (the white face's own ivory; on the red face a cream
    // ring), so one of the two stands out against whatever the plate is (white porcelain, jade or
    // red lacquer).
    const Color face = red ? Rgb(196, 26, 30) : Rgb(244, 230, 196);
    const Color edge = red ? Rgb(150, 16, 22) : Rgb(226, 208, 170);
    const Color mark = red ? Rgb(236, 180, 70) : Rgb(168, 140, 100);
    const Color cream = Rgb(250, 230, 176);
    const Color rim = red ? Rgb(14, 4, 4) : Rgb(14, 8, 4);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p(2.0f * x / size - 1, 2.0f * y / size - 1);
        const float r = glm::length(p);
        Color c = glm::mix(face, edge, Smoothstep(0.35f, 0.6f, r));
        c *= 0.95f + 0.08f * Noise(x * 0.25f, y * 0.25f, red ? 13u : 14u);
        // A thin ring marks the face so it reads at a glance even in shadow.
        const float ring = 1 - Smoothstep(0.02f, 0.05f, std::abs(r - 0.36f));
        c = glm::mix(c, mark, 0.8f * ring);
        if (red) c = glm::mix(c, cream, 1 - Smoothstep(0.1f, 0.14f, std::abs(r - 0.6f)));
        c = glm::mix(c, rim, Smoothstep(0.74f, 0.8f, r));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeSkinTexture(int size) {
  return Texture2D::Painted(size, size, "HandSkin", [=](Texture2D& t) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const float n = Fbm(x * 0.08f, y * 0.08f, 21);
        const Color c = glm::mix(Rgb(226, 176, 140), Rgb(204, 146, 112), n);
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakePanelTexture(int size, int radius) {
  auto made = Texture2D::Painted(size, size, "RoundedPanel", [=](Texture2D& t) {
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Half a pixel is added to measure from pixel centres, which keeps the shape symmetric.
        const Vec2 p(x + 0.5f - half, y + 0.5f - half);
        const float d = RoundedBoxDistance(p, Vec2(half - 1), static_cast<float>(radius));
        // Coverage falls over one pixel across the outline: d = -0.5 is solid, 0 is half, 0.5 is
        // clear. The box is one pixel smaller on each side, leaving room for that soft edge.
        const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
        // A light rim just inside the edge and a soft light from the top.
        const float rim = 1 - Smoothstep(1.5f, 3.5f, std::abs(d + 2.5f));
        const float top = 0.9f + 0.1f * (static_cast<float>(y) / size);
        // The rim light adds up to 0.1 and the sum is capped at 1, so the rim shows most at low y,
        // where the base is 0.9.
        float k = std::min(1.0f, top + 0.1f * rim);
        t.SetPixel(x, y, Color(k, k, k, alpha));
      }
  });
  // Set on the picture itself, not inside the painting: CachedTexture compares the wrap mode with
  // the kept copy's while the picture is still unpainted. Clamping also stops filtering from
  // blending opposite edges.
  made->wrapMode = TextureWrapMode::Clamp;
  return made;
}

TexturePtr MakeRadialTexture(int size) {
  auto made = Texture2D::Painted(size, size, "SoftGlow", [=](Texture2D& t) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p(2.0f * (x + 0.5f) / size - 1, 2.0f * (y + 0.5f) / size - 1);
        const float r = glm::length(p);
        // Squaring gives a soft tail: r = 0.5 leaves an alpha of 0.25, and from r = 1 outwards it
        // is 0, so the corners are clear.
        const float a = std::pow(std::clamp(1 - r, 0.0f, 1.0f), 2.0f);
        t.SetPixel(x, y, Color(1, 1, 1, a));
      }
  });
  made->wrapMode = TextureWrapMode::Clamp;
  return made;
}

TexturePtr MakeSparkleTexture(int size) {
  auto made = Texture2D::Painted(size, size, "Sparkle", [=](Texture2D& t) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p(2.0f * (x + 0.5f) / size - 1, 2.0f * (y + 0.5f) / size - 1);
        const float r = glm::length(p);
        // The two terms are a vertical and a horizontal ray, each about 0.08 wide to either side
        // at the centre and about 0.91 long. The max with 0 stops one ray's negative values from
        // erasing the other.
        const float rays = std::max(0.0f, 1 - std::abs(p.x) * 12 - std::abs(p.y) * 1.1f) +
                           std::max(0.0f, 1 - std::abs(p.y) * 12 - std::abs(p.x) * 1.1f);
        const float core = std::pow(std::clamp(1 - r * 2.2f, 0.0f, 1.0f), 1.5f);
        // Rays and core add up to 2.8 at the centre, hence the clamp. The last factor fades the
        // ray tips out before the picture's border.
        const float a = std::clamp(rays * 0.9f + core, 0.0f, 1.0f) * (1 - Smoothstep(0.8f, 1.0f, r));
        t.SetPixel(x, y, Color(1, 1, 1, a));
      }
  });
  made->wrapMode = TextureWrapMode::Clamp;
  return made;
}

}  // namespace tv

namespace tv {

TexturePtr MakeCaptionTexture(const std::string& caption, Color fill, int w, int h) {
  auto t = NewTexture(w, h, "Caption");
  t->wrapMode = TextureWrapMode::Clamp;
  // The radius also limits the text: for h = 100 it is 27, so the caption gets a size of at most
  // 34 and a width of w - 32.4.
  const float radius = h * 0.27f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Vec2 p(x + 0.5f - w * 0.5f, y + 0.5f - h * 0.5f);
      const float d = RoundedBoxDistance(p, Vec2(w * 0.5f - 1, h * 0.5f - 1), radius);
      const float shade = 0.9f + 0.15f * (static_cast<float>(y) / h);
      Color c = fill * shade;
      // The shading above scaled alpha too, so alpha is set afresh from the edge coverage and the
      // fill's own transparency.
      c.a = std::clamp(0.5f - d, 0.0f, 1.0f) * fill.a;
      t->SetPixel(x, y, c);
    }
  // A long caption gets smaller rather than running over the rounded ends.
  const int size = FitTextSize(caption, static_cast<int>(h * 0.34f), w - 1.2f * radius);
  // Stamped after the loop, which writes each pixel of the panel and would paint over the letters.
  StampText(*t, caption, Vec2(w * 0.5f, h * 0.5f), size, Color(0.98f, 0.95f, 0.88f, 1));
  t->Apply();
  return t;
}

}  // namespace tv
