// Pictures painted by code when first read: a run that shows no pixels leaves them unpainted,
// and whoever does read one gets exactly the picture painted at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/house/house_ad_art.h"
#include "assets/banknotes.h"
#include "assets/dish_styles.h"
#include "assets/texture_cache.h"
#include "assets/textures.h"
#include "support/test_dirs.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// The paint-on-demand switch is static, so it outlasts the test that set it. Turning it off here,
// which runs even after a failed ASSERT leaves the body early, lets the next test start with
// pictures painted at once.
class PaintedTextureTest : public ::testing::Test {
 protected:
  void TearDown() override { Texture2D::SetPaintOnDemand(false); }
};

TEST_F(PaintedTextureTest, PaintedWhenFirstReadIsThePicturePaintedAtOnce) {
  // Each maker runs twice with the same arguments, so a painter compared here must depend on
  // nothing else: a random or time-based touch would make the two pictures differ.
  const struct {
    const char* what;
    std::function<TexturePtr()> make;
  } makers[] = {
      {"wood", [] { return MakeWoodTexture(48); }},
      {"felt", [] { return MakeFeltMatTexture(64, 40); }},
      {"seed", [] { return MakeSeedFaceTexture(true, 32); }},
      {"panel", [] { return MakePanelTexture(40, 12); }},
      {"sparkle", [] { return MakeSparkleTexture(32); }},
      {"celadon bowl", [] { return MakeCeladonBowlTexture(64, 32); }},
      {"banknote", [] { return MakeBanknoteTexture(50, true, 128); }},
      {"ad face", [] { return MakeAdFaceTexture(90, 60, 12, Color(0.2f, 0.1f, 0.5f, 1), Color(0.9f, 0.3f, 0.1f, 1), Color(1, 0.8f, 0.2f, 1)); }},
      {"ad emblem", [] { return MakeAdEmblemTexture("seeds", 48, Color(1, 0.8f, 0.2f, 1)); }},
  };
  for (const auto& m : makers) {
    Texture2D::SetPaintOnDemand(false);
    const TexturePtr now = m.make();
    // The switch counts when a picture is made, not when it is read: the one made here goes on
    // waiting although the switch is off again two lines later.
    Texture2D::SetPaintOnDemand(true);
    const TexturePtr later = m.make();
    Texture2D::SetPaintOnDemand(false);
    ASSERT_TRUE(now && later) << m.what;
    EXPECT_TRUE(now->painted()) << m.what;
    EXPECT_FALSE(later->painted()) << m.what << ": nothing read it yet";
    // What is known before painting.
    EXPECT_EQ(later->width(), now->width()) << m.what;
    // Size, name, modes and version have to be compared before the first GetPixel, because that
    // call paints the picture and the checks would no longer show what an unpainted one knows.
    EXPECT_EQ(later->height(), now->height()) << m.what;
    EXPECT_EQ(later->name(), now->name()) << m.what;
    EXPECT_EQ(later->wrapMode, now->wrapMode) << m.what;
    EXPECT_EQ(later->filterMode, now->filterMode) << m.what;
    EXPECT_EQ(later->version(), now->version()) << m.what << ": applied either way";
    // The first read paints it.
    EXPECT_EQ(later->GetPixel(3, 2), now->GetPixel(3, 2)) << m.what;
    EXPECT_TRUE(later->painted()) << m.what;
    EXPECT_EQ(later->pixels(), now->pixels()) << m.what;
    EXPECT_EQ(later->version(), now->version()) << m.what << ": painting is not a change to upload again";
  }
}

TEST_F(PaintedTextureTest, AWriteToAWaitingPictureLandsOnThePaintedOne) {
  Texture2D::SetPaintOnDemand(true);
  // The painter fills row 0 and leaves row 1 alone, so a pixel of row 1 shows the colour a picture
  // has before painting.
  const auto t = Texture2D::Painted(4, 2, "Plain", [](Texture2D& p) {
    for (int x = 0; x < 4; ++x) p.SetPixel(x, 0, Color(0, 0, 1, 1));
  });
  // Nothing has read the picture yet, so the write itself must run the painter first. Were the
  // painter run later, its blue would cover this red pixel.
  t->SetPixel(1, 0, Color(1, 0, 0, 1));
  EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 1, 1)) << "painted before the write";
  EXPECT_EQ(t->GetPixel(1, 0), Color(1, 0, 0, 1)) << "the write is not painted over";
  EXPECT_EQ(t->GetPixel(2, 1), Color(1, 1, 1, 1)) << "unpainted pixels start opaque white";
  // Four bytes a pixel, so 4 * 2 * 4 = 32 bytes.
  EXPECT_EQ(t->pixels().size(), 4u * 2u * 4u);
}

// The renderer keeps its own copy of an uploaded picture; one painted by code may let the CPU
// copy go and paint it again, the same, when something reads it. Pictures written since they were
// painted, or never painted by code, keep theirs.
TEST_F(PaintedTextureTest, OnlyAnUntouchedPaintedPictureLetsItsPixelsGoAndPaintsThemAgainTheSame) {
  int paints = 0;
  auto painted = [&paints] {
    return Texture2D::Painted(4, 2, "Stripes", [&paints](Texture2D& p) {
      ++paints;
      for (int x = 0; x < 4; ++x) p.SetPixel(x, 1, Color(x / 4.0f, 0.5f, 0.25f, 1));
    });
  };
  const struct {
    const char* what;
    std::function<TexturePtr()> make;
    bool lets;
  } cases[] = {
      {"painted, untouched", painted, true},
      {"painted, then read", [&] { auto t = painted(); t->GetPixel(0, 0); std::as_const(*t).pixels(); return t; }, true},
      {"painted, then a pixel set", [&] { auto t = painted(); t->SetPixel(0, 0, Color(1, 0, 0, 1)); return t; }, false},
      {"painted, then its bytes taken to write", [&] { auto t = painted(); t->pixels()[0] = 7; return t; }, false},
      {"made plainly", [] { return Texture2D::Solid(Color(0, 1, 0, 1)); }, false},
  };
  for (const auto& c : cases) {
    const TexturePtr t = c.make();
    const std::vector<uint8_t> before = std::as_const(*t).pixels();
    paints = 0;
    EXPECT_EQ(t->ReleasePixels(), c.lets) << c.what;
    EXPECT_EQ(t->painted(), !c.lets) << c.what;
    EXPECT_EQ(std::as_const(*t).pixels(), before) << c.what << ": read back as it was";
    EXPECT_EQ(paints, c.lets ? 1 : 0) << c.what;
    if (!c.lets) {
      EXPECT_FALSE(t->ReleasePixels()) << c.what << ": still";
    }
  }
  // Waiting to be painted, there is nothing to let go; painted again, it may let go again.
  Texture2D::SetPaintOnDemand(true);
  const TexturePtr waiting = painted();
  Texture2D::SetPaintOnDemand(false);
  EXPECT_FALSE(waiting->ReleasePixels());
  waiting->GetPixel(0, 0);
  EXPECT_TRUE(waiting->ReleasePixels());
}

TEST_F(PaintedTextureTest, APictureNobodyReadsLeavesTheKeptCopiesAlone) {
  const fs::path dir = tv::testing::MakeTestDir("painted") / "cache";  // made by the cache itself
  SetTextureCacheFolder(dir.string());
  int made = 0;
  auto make = [&] {
    ++made;
    return MakeRadialTexture(16);
  };
  CachedTexture("glow", make);  // painted at once and kept
  ASSERT_TRUE(fs::exists(dir / "glow.tvtex"));
  const auto kept = fs::last_write_time(dir / "glow.tvtex");

  Texture2D::SetPaintOnDemand(true);
  made = 0;
  const TexturePtr waiting = CachedTexture("glow", make);
  EXPECT_EQ(made, 1) << "made (unpainted) rather than read back";
  EXPECT_FALSE(waiting->painted());
  const TexturePtr other = CachedTexture("glow-2", make);
  EXPECT_FALSE(fs::exists(dir / "glow-2.tvtex")) << "an unpainted picture is not kept";
  EXPECT_EQ(fs::last_write_time(dir / "glow.tvtex"), kept);
  Texture2D::SetPaintOnDemand(false);
  EXPECT_EQ(waiting->pixels(), CachedTexture("glow", make)->pixels());

  SetTextureCacheFolder("");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tv
