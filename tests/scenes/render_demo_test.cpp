// The demonstration table drawn offscreen by the real renderer: the outlined Vietnamese labels,
// the VNI words and the 3D title show where they should, in their colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/headless_env.h"
#include "platform/core/engine.h"
#include "platform/input/script_source.h"
#include "platform/render/resources.h"
#include "platform/render/texture.h"
#include "support/test_dirs.h"

namespace tv {
namespace {

// How many pixels of a band (screen rows from the top) are close to a colour.
int CountNear(const Texture2D& img, int top, int bottom, Color c, float tolerance) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < img.width(); ++x) {
      const Color p = img.GetPixel(x, img.height() - 1 - y);
      if (std::abs(p.r - c.r) < tolerance && std::abs(p.g - c.g) < tolerance && std::abs(p.b - c.b) < tolerance) ++n;
    }
  return n;
}

TEST(RenderDemo, LabelsWithOutlinesVniWordsAndA3DTitleShow) {
  PrepareHeadlessEnvironment(true);
  const auto dir = tv::testing::MakeTestDir("demo");
  AppOptions o;
  o.headless = true;
  o.dataDir = dir.string();
  o.scene = "RenderDemo";
  o.screenshot = (dir / "demo.png").string();
  o.frames = 3;
  o.seedGiven = true;
  std::string error;
  {
    auto rt = CreateRuntime(o, std::make_unique<ScriptSource>(Script{}), error);
    ASSERT_TRUE(rt) << error;
    for (int i = 0; i < 3; ++i) rt->engine->RunFrame(1.0f / 60);
  }
  TexturePtr img = Resources::LoadTextureFromFile(o.screenshot);
  ASSERT_TRUE(img) << "no screenshot";
  ASSERT_EQ(img->width(), 800);
  // Top label: white letters with a dark blue outline, on the dark background.
  EXPECT_GT(CountNear(*img, 55, 105, Color(1, 1, 1, 1), 0.08f), 800);
  EXPECT_GT(CountNear(*img, 55, 105, Color(0.05f, 0.1f, 0.35f, 1), 0.12f), 300);
  // The VNI words below it, gold with a brown outline.
  EXPECT_GT(CountNear(*img, 110, 160, Color(1, 0.86f, 0.42f, 1), 0.1f), 400);
  EXPECT_GT(CountNear(*img, 110, 160, Color(0.51f, 0.18f, 0, 1), 0.12f), 100);
  // Neither colour appears where there is only background.
  EXPECT_EQ(CountNear(*img, 0, 12, Color(1, 1, 1, 1), 0.08f), 0);
  // The 3D title on the front of the table: bright gold over the wood.
  EXPECT_GT(CountNear(*img, 360, 440, Color(1.0f, 0.86f, 0.5f, 1), 0.12f), 1000);
}

}  // namespace
}  // namespace tv
