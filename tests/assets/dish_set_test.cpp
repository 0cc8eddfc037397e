// The process's dish set holds the chosen style's pictures ready to draw and leaves the other two
// styles' pictures on disk until one of them is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "assets/dish_styles.h"
#include "assets/texture_cache.h"
#include "support/test_dirs.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

TEST(DishSet, OnlyTheChosenStyleHoldsItsPicturesTheOthersPaintTheSameWhenShown) {
  const fs::path dir = tv::testing::MakeTestDir("dish-set") / "cache";  // made by the cache itself
  // The folder has to be set before the set is fetched, so that the pictures made for it have kept
  // copies to come back from.
  SetTextureCacheFolder(dir.string());
  const DishSet& set = GetDishSet();
  SetTextureCacheFolder("");

  for (size_t i = 0; i < kDishPartCount; ++i) {
    ASSERT_TRUE(set.textures[1][i]);
    EXPECT_TRUE(set.textures[1][i]->painted()) << "the default style is drawn on the first frame, part " << i;
    // Compares pointers, not pixels: the material must share the very texture of style index 1.
    EXPECT_EQ(set.materials[i]->mainTexture, set.textures[1][i]);
  }
  const struct {
    size_t style, part;
    std::function<TexturePtr()> make;
  } others[] = {
      {0, kDishPlate, [] { return MakeCeladonPlateTexture(); }},
      {0, kDishBowlOuter, [] { return MakeCeladonBowlTexture(); }},
      {0, kDishBowlInner, [] { return MakeCeladonInnerTexture(); }},
      {2, kDishPlate, [] { return MakeLacquerPlateTexture(); }},
      {2, kDishBowlOuter, [] { return MakeLacquerBowlTexture(); }},
      {2, kDishBowlInner, [] { return MakeLacquerInnerTexture(); }},
  };
  for (const auto& o : others) {
    // Indices count from 0, so index 2 is reported as "style 3".
    SCOPED_TRACE("style " + std::to_string(o.style + 1) + ", part " + std::to_string(o.part));
    const TexturePtr& t = set.textures[o.style][o.part];
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->painted()) << "holds no pixels until it is shown";
    const TexturePtr want = o.make();
    // Read through const, because taking the writable pixels() counts as a change, and
    // ReleasePixels() below would then return false. It would also refuse a picture not yet
    // painted, so this read must come first.
    EXPECT_EQ(std::as_const(*t).pixels(), std::as_const(*want).pixels()) << "the kept copy, read when shown";
    EXPECT_TRUE(t->ReleasePixels()) << "and let go again after its upload";
  }
  // Removed only now: with its kept copy gone a picture is painted by code instead, and the
  // comparison above would pass without reading any file.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tv
