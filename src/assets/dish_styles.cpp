#include "assets/dish_styles.h"

#include <algorithm>
#include <cmath>

#include "assets/noise_internal.h"
#include "assets/parallel_jobs_internal.h"
#include "assets/texture_cache.h"
#include "assets/table_assets.h"

namespace tv {

using assets::Fbm;
using assets::Noise;
using assets::Rgb;
using assets::Smoothstep;

namespace {

constexpr float kPi = 3.14159265f;

// Scaling a colour also scales its alpha and may push a channel past 1, so both are put right
// before a pixel is written.
Color Opaque(Color c) {
  c = glm::clamp(c, Color(0), Color(1));
  c.a = 1;
  return c;
}

/// 1 on a thin line at distance `at`, fading over `soft`.
float Line(float d, float at, float width, float soft = 0.006f) {
  // The width is measured to each side of the line: Line(r, 0.86, 0.004) is full from 0.856 to
  // 0.864 and gone at 0.85 and 0.87.
  return 1 - Smoothstep(width, width + soft, std::abs(d - at));
}

/// Crackle: thin dark veins along the edges of a cellular pattern.
float Crackle(float x, float y, uint32_t seed) {
  // The veins are the contour where the noise crosses 0.5, full on the contour and gone once the
  // noise is 0.018 away from it.
  const float n = Fbm(x, y, seed);
  const float v = std::abs(n - 0.5f);
  return 1 - Smoothstep(0.0f, 0.018f, v);
}

// Leaves the main texture unset; GetDishSet assigns it once the textures exist.
MaterialPtr Glaze(float smoothness, float specular, const char* name) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, Color(1));
  m->smoothness = smoothness;
  m->specular = specular;
  m->name = name;
  return m;
}

}  // namespace

TexturePtr MakeCeladonPlateTexture(int size) {
  return Texture2D::Painted(size, size, "CeladonPlate", [=](Texture2D& t) {
    const Color jade = Rgb(150, 190, 160), deep = Rgb(96, 142, 116), pale = Rgb(186, 214, 190);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p(2.0f * x / size - 1, 2.0f * y / size - 1);
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        // The glaze pools a little deeper in the well and thins to pale on the rim; the well stays
        // light enough that a seed's dark rim stands out on it.
        const Color pool = Rgb(130, 174, 146);
        Color c = glm::mix(pool, jade, Smoothstep(0.0f, 0.6f, r));
        c = glm::mix(c, pale, Smoothstep(0.82f, 1.0f, r));
        c *= 0.96f + 0.06f * Fbm(x * 0.02f, y * 0.02f, 31);
        // Incised rings and a lotus of twelve petals, a shade darker than the glaze round them.
        float cut = std::max({Line(r, 0.86f, 0.004f), Line(r, 0.93f, 0.003f), Line(r, 0.62f, 0.003f)});
        const float petal = 0.3f + 0.14f * std::abs(std::cos(a * 6));
        cut = std::max(cut, 0.8f * Line(r, petal, 0.004f));
        cut = std::max(cut, 0.5f * Line(r, 0.14f, 0.003f));
        c = glm::mix(c, deep * 0.8f, 0.55f * cut);
        // The fine crackle of the glaze.
        c = glm::mix(c, Rgb(70, 96, 80), 0.35f * Crackle(x * 0.03f, y * 0.03f, 33));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeCeladonBowlTexture(int w, int h) {
  return Texture2D::Painted(w, h, "CeladonBowl", [=](Texture2D& t) {
    const Color jade = Rgb(148, 188, 158), deep = Rgb(90, 136, 110), pale = Rgb(190, 216, 194);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;  // v: 0 rim, 1 top
        // Noise is read along a circle instead of along u, so the pattern meets itself where u
        // wraps from 1 to 0. Adding v below slides that circle through the noise, so the pattern
        // changes with height.
        const float cu = std::cos(u * 2 * kPi) * 3, su = std::sin(u * 2 * kPi) * 3;
        Color c = glm::mix(pale, jade, Smoothstep(0.0f, 0.3f, v));
        c = glm::mix(c, deep, 0.35f * Smoothstep(0.5f, 1.0f, v));
        c *= 0.95f + 0.08f * Fbm(cu, su + v * 4, 35);
        // Vertical fluting: soft ribs that catch the light, 28 of them round the bowl.
        const float rib = 0.5f + 0.5f * std::cos(u * 28 * 2 * kPi);
        if (v > 0.12f && v < 0.86f) c *= 0.93f + 0.09f * rib;
        float cut = std::max({Line(v, 0.1f, 0.004f), Line(v, 0.88f, 0.005f), Line(v, 0.05f, 0.003f)});
        c = glm::mix(c, deep * 0.78f, 0.6f * cut);
        c = glm::mix(c, Rgb(68, 94, 78), 0.3f * Crackle(cu * 1.3f, su * 1.3f + v * 6, 37));
        // The unglazed foot ring at the top of the upturned bowl.
        if (v > 0.92f) c = Rgb(196, 168, 128) * (0.9f + 0.1f * Noise(x * 0.3f, y * 0.3f, 38));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeCeladonInnerTexture(int size) {
  return Texture2D::Painted(size, size, "CeladonInside", [=](Texture2D& t) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        t.SetPixel(x, y, Opaque(Rgb(164, 198, 170) * (0.92f + 0.1f * Fbm(x * 0.05f, y * 0.05f, 39))));
  });
}

TexturePtr MakeLacquerPlateTexture(int size) {
  return Texture2D::Painted(size, size, "LacquerPlate", [=](Texture2D& t) {
    const Color red = Rgb(168, 24, 22), dark = Rgb(104, 10, 12), gold = Rgb(232, 184, 82);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Vec2 p(2.0f * x / size - 1, 2.0f * y / size - 1);
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        // The halved weight stops the darkening midway between the two reds at the rim.
        Color c = glm::mix(red, dark, Smoothstep(0.2f, 1.0f, r) * 0.5f);
        c *= 0.95f + 0.07f * Fbm(x * 0.015f, y * 0.015f, 41);
        float g = std::max({Line(r, 0.95f, 0.012f), Line(r, 0.85f, 0.006f), Line(r, 0.74f, 0.004f)});
        // Gold blossoms round the rim band, one every 30 degrees.
        if (r > 0.86f && r < 0.94f) {
          // Gives the position within a blossom's sector, from -0.5 to 0.5. The angle term spans
          // -6 to 6, so adding 100.5 keeps fmod's input positive and puts blossoms at whole
          // multiples of 30 degrees: angle 0 gives 100.5, then 0.5, then 0.
          const float k = std::fmod(a / (2 * kPi) * 12 + 100.5f, 1.0f) - 0.5f;
          // Both axes are distances on the plate enlarged 12 times, which keeps the blossoms
          // round; the other 12 is the number of sectors. The band reaches 0.48 either way in
          // these units and petals reach 0.40, so they are not cut off.
          const Vec2 q(k * 2 * kPi * 0.9f / 12 * 12, (r - 0.9f) * 12);
          const float d = glm::length(q);
          const float petals = 0.28f + 0.12f * std::cos(std::atan2(q.y, q.x) * 5);
          g = std::max(g, 1 - Smoothstep(petals - 0.04f, petals, d));
        }
        // A gold medallion of a "double happiness" style lattice in the middle.
        if (r < 0.22f) {
          const float ring = Line(r, 0.2f, 0.008f);
          // The absolute values mirror one line in each direction into two, giving four crossing
          // strokes that end at the 0.12 square.
          const float lattice = (std::abs(p.x) < 0.12f && std::abs(p.y) < 0.12f)
                                    ? std::max(Line(std::abs(p.x), 0.06f, 0.01f), Line(std::abs(p.y), 0.06f, 0.01f))
                                    : 0.0f;
          g = std::max({g, ring, 0.9f * lattice});
        }
        const Color leaf = gold * (0.85f + 0.25f * Noise(x * 0.4f, y * 0.4f, 43));
        // The masks were joined by maximum, not by sum, so overlapping ornaments do not build up
        // extra gold.
        c = glm::mix(c, leaf, std::clamp(g, 0.0f, 1.0f));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeLacquerBowlTexture(int w, int h) {
  return Texture2D::Painted(w, h, "LacquerBowl", [=](Texture2D& t) {
    const Color red = Rgb(172, 26, 22), dark = Rgb(100, 8, 10), gold = Rgb(236, 188, 86);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
        // The same circular path through the noise as on the celadon bowl, to hide the wrap in u.
        const float cu = std::cos(u * 2 * kPi) * 2, su = std::sin(u * 2 * kPi) * 2;
        Color c = glm::mix(red, dark, 0.45f * Smoothstep(0.3f, 1.0f, v));
        c *= 0.95f + 0.07f * Fbm(cu, su + v * 3, 45);
        float g = std::max({Line(v, 0.035f, 0.015f), Line(v, 0.1f, 0.005f), Line(v, 0.4f, 0.005f), Line(v, 0.46f, 0.004f)});
        // A key-fret band between the two lower lines.
        if (v > 0.14f && v < 0.36f) {
          const float k = (v - 0.14f) / 0.22f;
          // The position within one of 24 equal key cells; a whole number of cells lets the band
          // close on itself.
          const float f = u * 24 - std::floor(u * 24);
          // Four strokes make the key: a long bar, an upright at its end, a shorter bar back, and
          // a short return. All stop by f = 0.8, which leaves a gap before the next cell.
          const bool bar = (k > 0.15f && k < 0.3f && f < 0.8f) || (f > 0.65f && f < 0.8f && k > 0.15f && k < 0.85f) ||
                           (k > 0.7f && k < 0.85f && f > 0.3f && f < 0.8f) ||
                           (f > 0.3f && f < 0.45f && k > 0.45f && k < 0.85f);
          g = std::max(g, bar ? 1.0f : 0.0f);
        }
        // Scattered gold blossoms over the upper body.
        if (v > 0.5f && v < 0.86f) {
          // Ten cells round the bowl in two rows; v = 0.68 gives exactly 1, the border between the
          // rows. The offsets below are measured from each cell's middle.
          const float cellU = u * 10, cellV = (v - 0.5f) / 0.36f * 2;
          const float fu = cellU - std::floor(cellU) - 0.5f, fv = cellV - std::floor(cellV) - 0.5f;
          const float d = glm::length(Vec2(fu * 1.6f, fv));
          // Petals reach at most 0.30, within the cell's half size of 0.5, so no blossom is cut at
          // a cell border.
          const float petals = 0.22f + 0.08f * std::cos(std::atan2(fv, fu) * 5);
          g = std::max(g, 1 - Smoothstep(petals - 0.03f, petals, d));
          // Must follow the maximum above, since it lowers gold already laid: at most 0.4 remains
          // within 0.04 of the middle, and beyond 0.07 nothing changes.
          g = std::min(g, 0.4f + 0.6f * Smoothstep(0.04f, 0.07f, d));  // a red heart in each blossom
        }
        if (v > 0.9f) g = std::max(g, 0.95f);  // the gilded foot ring
        const Color leaf = gold * (0.85f + 0.25f * Noise(x * 0.3f, y * 0.3f, 47));
        c = glm::mix(c, leaf, std::clamp(g, 0.0f, 1.0f));
        t.SetPixel(x, y, Opaque(c));
      }
  });
}

TexturePtr MakeLacquerInnerTexture(int size) {
  return Texture2D::Painted(size, size, "LacquerInside", [=](Texture2D& t) {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        t.SetPixel(x, y, Opaque(Rgb(40, 14, 12) * (0.9f + 0.15f * Fbm(x * 0.05f, y * 0.05f, 49))));
  });
}

DishSet& GetDishSet() {
  static DishSet set = [] {
    const TableAssets& a = GetTableAssets();
    DishSet s;
    s.materials = {Glaze(0.82f, 0.55f, "DishPlate"), Glaze(0.85f, 0.6f, "DishBowlOuter"),
                   Glaze(0.7f, 0.35f, "DishBowlInner")};
    s.textures[1] = {a.plate, a.bowlOuter, a.bowlInner};
    auto& celadon = s.textures[0];
    auto& lacquer = s.textures[2];
    celadon.resize(3);
    lacquer.resize(3);
    // Only the chosen style is drawn: the other two keep their pictures on disk until a player
    // picks one (3 MB less for the whole run).
    constexpr KeptRead kLate = KeptRead::WhenPainted;
    RunJobs({[&] { celadon[0] = CachedTexture("celadon-plate", [] { return MakeCeladonPlateTexture(); }, kLate); },
             [&] { celadon[1] = CachedTexture("celadon-bowl", [] { return MakeCeladonBowlTexture(); }, kLate); },
             [&] { celadon[2] = CachedTexture("celadon-inner", [] { return MakeCeladonInnerTexture(); }, kLate); },
             [&] { lacquer[0] = CachedTexture("lacquer-plate", [] { return MakeLacquerPlateTexture(); }, kLate); },
             [&] { lacquer[1] = CachedTexture("lacquer-bowl", [] { return MakeLacquerBowlTexture(); }, kLate); },
             [&] { lacquer[2] = CachedTexture("lacquer-inner", [] { return MakeLacquerInnerTexture(); }, kLate); }});
    for (size_t i = 0; i < s.materials.size(); ++i) s.materials[i]->mainTexture = s.textures[1][i];
    return s;
  }();
  return set;
}

}  // namespace tv
