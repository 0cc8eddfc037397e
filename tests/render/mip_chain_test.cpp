// Mipmap levels made on the CPU: sizes as GL counts them, averages in linear light, flat colours
// kept exactly.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/mip_chain.h"
#include "platform/render/texture.h"

namespace tv {
namespace {

std::vector<uint8_t> Flat(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
  return px;
}

TEST(MipChain, SizesHalveRoundingDownToOne) {
  struct Case {
    int w, h, ew, eh;
  } cases[] = {{8, 4, 4, 2}, {1024, 600, 512, 300}, {5, 3, 2, 1}, {1, 4, 1, 2}, {4, 1, 2, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> src = Flat(c.w, c.h, 10, 20, 30, 40);
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    NextMipLevel(src.data(), c.w, c.h, out, w, h);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
    EXPECT_EQ(out.size(), static_cast<size_t>(c.ew * c.eh * 4));
  }
}

TEST(MipChain, EveryFlatColourStaysExactly) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<uint8_t>(v);
    const std::vector<uint8_t> src = Flat(4, 4, b, b, b, b);
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    NextMipLevel(src.data(), 4, 4, out, w, h);
    for (uint8_t o : out) ASSERT_EQ(o, b) << "value " << v;
  }
}

TEST(MipChain, BlackAndWhiteAverageInLinearLight) {
  // A 2x2 checker of black and white is half the light: sRGB 188, not the byte average 128.
  const std::vector<uint8_t> src{0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0};
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  NextMipLevel(src.data(), 2, 2, out, w, h);
  ASSERT_EQ(out.size(), 4u);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[static_cast<size_t>(c)], 188, 1);
  EXPECT_NEAR(out[3], 128, 1) << "alpha averages as it stands";
}

TEST(MipChain, OddLastColumnAndRowAreLeftOut) {
  // 3x3: only the top-left 2x2 block (white) feeds the single pixel; the black edge does not.
  std::vector<uint8_t> src = Flat(3, 3, 0, 0, 0, 255);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 3; ++c) src[static_cast<size_t>((y * 3 + x) * 4 + c)] = 255;
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  NextMipLevel(src.data(), 3, 3, out, w, h);
  ASSERT_EQ(w * h, 1);
  EXPECT_EQ(out[0], 255);
}

// Levels made ahead of the upload (on the loading thread) are the chain the upload would make,
// handed over once, and only for the pixels they were made from.
TEST(MipChain, LevelsMadeAheadAreTheUploadsChainForThosePixelsOnly) {
  Texture2D t(6, 3, "ahead");
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) t.SetPixel(x, y, Color(x / 5.0f, y / 2.0f, 0.5f, 1));
  t.Apply();
  t.PrepareMipLevels();
  const std::vector<Texture2D::MipLevel> made = t.TakeMipLevels();
  ASSERT_EQ(made.size(), 2u);  // 3x1, then 1x1
  std::vector<uint8_t> level = t.pixels(), next;
  int w = 6, h = 3;
  for (const Texture2D::MipLevel& m : made) {
    NextMipLevel(level.data(), w, h, next, w, h);
    EXPECT_EQ(m.width, w);
    EXPECT_EQ(m.height, h);
    EXPECT_EQ(m.rgba, next);
    level = next;
  }
  EXPECT_TRUE(t.TakeMipLevels().empty()) << "handed over once";

  t.PrepareMipLevels();
  t.SetPixel(0, 0, Color(1, 0, 0, 1));
  t.Apply();
  EXPECT_TRUE(t.TakeMipLevels().empty()) << "made from pixels applied over since";

  // A picture still waiting to be painted is not painted for its levels.
  Texture2D::SetPaintOnDemand(true);
  bool painted = false;
  auto waiting = Texture2D::Painted(4, 4, "waiting", [&](Texture2D&) { painted = true; });
  Texture2D::SetPaintOnDemand(false);
  waiting->PrepareMipLevels();
  EXPECT_FALSE(painted);
  EXPECT_TRUE(waiting->TakeMipLevels().empty());
}

}  // namespace
}  // namespace tv
