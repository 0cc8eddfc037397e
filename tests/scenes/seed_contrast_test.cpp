// The seeds as the player sees them on the plate, in each of the three dish styles: a table drawn
// offscreen after a turn, its picture read back, and each seed's edge measured against the plate
// round it. A seed is told apart from the plate when its dark rim or the light just inside it
// stands at least 3:1 (relative luminance, as legibility guides measure contrast) from the plate;
// the two faces are told apart from each other by their middles, also at 3:1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/dish_styles.h"
#include "assets/meshes.h"
#include "platform/render/resources.h"
#include "support/table_rig.h"
#include "table/seed_faces.h"

namespace tv::testing {
namespace {

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

float Median(std::vector<float> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

struct Seen {
  Vec2 centre;
  float radius;  // pixels across the screen
  float depth;   // pixels up the screen: the lentil seen at a slant is an ellipse
  bool whiteUp;
};

/// Median luminance of the picture's pixels between `from` and `to` seed radii round the seed,
/// leaving out pixels nearer than 1.15 radii to another seed.
float Ring(const Texture2D& pic, const std::vector<Seen>& seeds, size_t i, float from, float to) {
  const Seen& s = seeds[i];
  std::vector<float> lum;
  const int reach = static_cast<int>(std::ceil(s.radius * to)) + 1;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const Vec2 p = s.centre + Vec2(dx, dy);
      const float r = glm::length(Vec2(dx / s.radius, dy / s.depth));
      if (r < from || r >= to) continue;
      bool other = false;
      for (size_t j = 0; j < seeds.size(); ++j)
        if (j != i && glm::length((p - seeds[j].centre) / Vec2(seeds[j].radius, seeds[j].depth)) < 1.15f) other = true;
      if (!other) lum.push_back(Luminance(pic.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y))));
    }
  return Median(lum);
}

TEST(SeedContrast, EverySeedStandsThreeToOneFromThePlateInEveryDishStyleAndTheFacesFromEachOther) {
  const std::string dir = FreshDataDir("seed-contrast");
  DishSet& dishes = GetDishSet();
  for (int style = 1; style <= 3; ++style) {
    SCOPED_TRACE("dish style " + std::to_string(style));
    for (size_t i = 0; i < dishes.materials.size(); ++i) dishes.materials[i]->mainTexture = dishes.textures[style - 1][i];
    TableRig t;
    TableRig::Options o;
    o.pictures = true;
    o.seed = 5;
    ASSERT_TRUE(t.Load(o)) << t.error();
    t.engine().screen().width = 1280;
    t.engine().screen().height = 800;
    t.Frames(2);
    t.ShakeAndSettle();
    t.OpenBowl();
    ASSERT_TRUE(t.WaitForResult());
    t.Seconds(1.5f);
    const std::string path = dir + "/style" + std::to_string(style) + ".png";
    ASSERT_TRUE(t.Shoot(path, t.engine().time().time + 0.05f));
    // TARVONA_SEED_PICTURES=FOLDER keeps the pictures, to look at.
    if (const char* keep = std::getenv("TARVONA_SEED_PICTURES"))
      std::filesystem::copy_file(path, std::string(keep) + "/seeds-style" + std::to_string(style) + ".png",
                                 std::filesystem::copy_options::overwrite_existing);
    TexturePtr pic = Resources::LoadTextureFromFile(path);
    ASSERT_TRUE(pic);
    GameMain* g = t.game();
    std::vector<Seen> seeds;
    for (GameObject* s : {g->m1Object, g->m2Object, g->m3Object, g->m4Object}) {
      const Vec3 c = s->transform().position();
      const Vec2 at = t.Screen(c);
      const float scale = static_cast<float>(pic->width()) / static_cast<float>(t.engine().screen().width);
      const float across = glm::length(t.Screen(c + Vec3(TableShapes::kSeedRadius, 0, 0)) - at);
      const float up = glm::length(t.Screen(c + Vec3(0, 0, TableShapes::kSeedRadius)) - at);
      seeds.push_back({at * scale, across * scale, up * scale, IsTurnedOver(s->transform().eulerAngles())});
    }
    std::vector<float> redMiddles, whiteMiddles;
    for (size_t i = 0; i < seeds.size(); ++i) {
      const float rim = Ring(*pic, seeds, i, 0.84f, 1.0f);
      const float inner = Ring(*pic, seeds, i, 0.45f, 0.68f);
      const float plate = Ring(*pic, seeds, i, 1.35f, 1.9f);
      const float middle = Ring(*pic, seeds, i, 0, 0.3f);
      (seeds[i].whiteUp ? whiteMiddles : redMiddles).push_back(middle);
      const float best = std::max(Contrast(rim, plate), Contrast(inner, plate));
      std::printf("style %d seed %zu %s-up %.1fx%.1fpx: rim %.3f, inner %.3f, middle %.3f, plate %.3f -> %.2f:1\n", style,
                  i + 1, seeds[i].whiteUp ? "white" : "red", seeds[i].radius, seeds[i].depth, rim, inner, middle, plate, best);
      EXPECT_GE(best, 3.0f) << "seed " << i + 1 << " is hard to tell from the plate";
    }
    if (!redMiddles.empty() && !whiteMiddles.empty()) {
      EXPECT_GE(Contrast(Median(redMiddles), Median(whiteMiddles)), 3.0f) << "the two faces look alike";
    }
  }
  for (size_t i = 0; i < dishes.materials.size(); ++i) dishes.materials[i]->mainTexture = dishes.textures[1][i];
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tv::testing
