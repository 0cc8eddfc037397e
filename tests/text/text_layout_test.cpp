/*
 * Checks how TextLayout::Build turns a TextSettings into placed glyph quads, line widths and a
 * bounding block, and that TextLayout::Measure finds the same block without drawing. Tests take
 * settings from the fixture, change a few fields and compare the result with another layout or
 * with the font's own metrics, so hardly any pixel sizes are written down. The y axis points up:
 * the first line has the highest y, and upper-left anchoring hangs the block below the origin. The
 * fixture's font is loaded once and shared, so its atlas keeps the glyphs of earlier tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/text_layout.h"

namespace tv {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { font_ = Font::Load(Font::kDefaultPath, Font::kDefaultBoldPath); }
  // A static would otherwise keep the font until the process exits.
  static void TearDownTestSuite() { font_.reset(); }
  TextSettings Settings(std::string text) {
    TextSettings s;
    s.text = std::move(text);
    s.font = font_;
    // Tests that ask the font for metrics or advances pass 32 as well; the two must stay equal.
    s.fontSize = 32;
    return s;
  }
  // Keeps the quads in layout order, so the same index in two layouts of one text means the same
  // glyph.
  static std::vector<GlyphQuad> OnLine(const TextLayoutResult& r, int line) {
    std::vector<GlyphQuad> out;
    for (const auto& q : r.quads)
      if (q.line == line) out.push_back(q);
    return out;
  }
  static FontPtr font_;
};
FontPtr TextLayoutTest::font_;

TEST_F(TextLayoutTest, AnchorPlacesTheBlockAroundTheOrigin) {
  struct Case {
    TextAnchor anchor;
    float fx, fy;  // block corner = -(fx * width, fy * height) from upper-left placement
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 0.5f, 0},  {TextAnchor::UpperRight, 1, 0},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::LowerCenter, 0.5f, 1},  {TextAnchor::LowerRight, 1, 1}};
  TextSettings s = Settings("Chẵn\nLẻ Kỷ lục");
  const TextLayoutResult upperLeft = TextLayout::Build(s);
  const Rect b0 = upperLeft.bounds;
  ASSERT_EQ(upperLeft.lineCount, 2);
  EXPECT_FLOAT_EQ(b0.x, 0);
  EXPECT_FLOAT_EQ(b0.yMax(), 0);
  EXPECT_GT(b0.width, 0);
  EXPECT_GT(b0.height, 0);
  for (const auto& c : cases) {
    s.anchor = c.anchor;
    const TextLayoutResult r = TextLayout::Build(s);
    // For a block 200 wide and 80 high, MiddleCenter gives a left edge of -0.5 * 200 = -100 and a
    // top edge of 0.5 * 80 = 40.
    EXPECT_NEAR(r.bounds.x, -c.fx * b0.width, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_NEAR(r.bounds.yMax(), c.fy * b0.height, 1e-3) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(r.bounds.width, b0.width);
    EXPECT_FLOAT_EQ(r.bounds.height, b0.height);
    // Glyphs move with the block.
    ASSERT_EQ(r.quads.size(), upperLeft.quads.size());
    for (size_t i = 0; i < r.quads.size(); ++i) {
      EXPECT_NEAR(r.quads[i].rect.x - upperLeft.quads[i].rect.x, r.bounds.x - b0.x, 1e-3);
      EXPECT_NEAR(r.quads[i].rect.y - upperLeft.quads[i].rect.y, r.bounds.y - b0.y, 1e-3);
    }
  }
}

TEST_F(TextLayoutTest, AlignmentShiftsShortLinesInsideTheBlock) {
  TextSettings s = Settings("Lẻ\nChẵn Lẻ ĐƯỢC");
  const TextLayoutResult left = TextLayout::Build(s);
  ASSERT_EQ(left.lineWidths.size(), 2u);
  const float blockW = left.bounds.width;
  // With no box width set, the widest line decides the width of the block.
  EXPECT_FLOAT_EQ(blockW, std::max(left.lineWidths[0], left.lineWidths[1]));
  EXPECT_LT(left.lineWidths[0], left.lineWidths[1]);
  const struct {
    TextAlignment alignment;
    float f;
  } cases[] = {{TextAlignment::Left, 0}, {TextAlignment::Center, 0.5f}, {TextAlignment::Right, 1}};
  for (const auto& c : cases) {
    s.alignment = c.alignment;
    const TextLayoutResult r = TextLayout::Build(s);
    EXPECT_FLOAT_EQ(r.bounds.x, left.bounds.x);  // the block stays put; lines move in it
    for (int line = 0; line < 2; ++line) {
      const auto a = OnLine(left, line), b = OnLine(r, line);
      ASSERT_EQ(a.size(), b.size());
      // A line moves by its share of the free space: 60 wide in a block of 200, it shifts by 70
      // when centred and by 140 when right-aligned. The longest line has no free space and stays
      // where it is.
      const float shift = c.f * (blockW - left.lineWidths[static_cast<size_t>(line)]);
      for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i].rect.x - a[i].rect.x, shift, 1e-3);
    }
  }
}

TEST_F(TextLayoutTest, LineBreaksAndSpacing) {
  TextSettings s = Settings("H\nH\nH");
  const TextLayoutResult r1 = TextLayout::Build(s);
  ASSERT_EQ(r1.quads.size(), 3u);
  const FontMetrics m = font_->GetMetrics(32);
  EXPECT_NEAR(r1.quads[0].rect.y - r1.quads[1].rect.y, m.lineHeight, 1e-3);
  // The ascender-to-descender extent counts once and the line height once per break. With an
  // ascender of 30, a descender of -8 and a line height of 37, three lines take 38 + 2 * 37 = 112.
  EXPECT_NEAR(r1.bounds.height, m.ascender - m.descender + 2 * m.lineHeight, 1e-3);
  s.lineSpacing = 2;
  const TextLayoutResult r2 = TextLayout::Build(s);
  // From the first line to the third there are two steps, each twice the line height.
  EXPECT_NEAR(r2.quads[0].rect.y - r2.quads[2].rect.y, 4 * m.lineHeight, 1e-3);
  // Same glyph on each line, same x.
  EXPECT_FLOAT_EQ(r1.quads[0].rect.x, r1.quads[2].rect.x);
  // A trailing line break still opens an (empty) line.
  EXPECT_EQ(TextLayout::Build(Settings("H\n")).lineCount, 2);
  EXPECT_EQ(TextLayout::Build(Settings("")).lineCount, 1);
}

TEST_F(TextLayoutTest, WordWrapBreaksAtSpacesThenInsideLongWords) {
  TextSettings s = Settings("Bạn chỉ có thể đặt tối đa 100 tờ tiền");
  const float oneLine = TextLayout::Build(s).bounds.width;
  s.boxWidth = oneLine * 0.4f;
  const TextLayoutResult r = TextLayout::Build(s);
  // The text is 1 / 0.4 = 2.5 boxes long, so it cannot fit on two lines.
  EXPECT_GE(r.lineCount, 3);
  // Once a box width is set, the block takes that width even if no line fills it.
  EXPECT_FLOAT_EQ(r.bounds.width, s.boxWidth);
  size_t glyphs = 0;
  for (float w : r.lineWidths) EXPECT_LE(w, s.boxWidth + 1e-3);
  // Spaces are left out, so the total does not depend on what becomes of them at a line break.
  for (const auto& q : r.quads) glyphs += q.codepoint != ' ';
  EXPECT_EQ(glyphs, 28u);  // every letter still there, none doubled

  TextSettings word = Settings("ĐƯỢCĐƯỢCĐƯỢC");
  // There is no space to break at, so the word is cut between letters; 2.5 box widths of text need
  // three lines.
  word.boxWidth = TextLayout::Build(word).bounds.width / 2.5f;
  const TextLayoutResult w = TextLayout::Build(word);
  EXPECT_EQ(w.lineCount, 3);
  EXPECT_EQ(w.quads.size(), 12u);
}

TEST_F(TextLayoutTest, RichTextTagsOnlyWhenAsked) {
  struct Case {
    const char* text;
    bool rich;
    size_t quads;
  };
  // The quads field counts the visible characters, since spaces produce none. A tag that is
  // understood adds nothing, while a rejected one is printed: the bad colour tag shows its own 15
  // characters and the r, which makes 16.
  const Case cases[] = {
      {"<b>B</b>", true, 1},          {"<b>B</b>", false, 8},
      {"<i>a</i><b>b</b>", true, 2},  {"<color=#ff0000>r</color>", true, 1},
      {"<size=60>x</size>y", true, 2}, {"<u>x</u>", true, 8},   // unknown tag shown as written
      {"a</b>", true, 5},             {"<color=#zz0000>r", true, 16},
      {"<size=-4>x", true, 10},       {"a < b > c", true, 5},
      {"\xEF\xBB\xBF" "a\x01\rb" "\xE2\x80\x8B", true, 2},  // byte-order mark, control bytes, zero-width space
  };
  for (const auto& c : cases) {
    TextSettings s = Settings(c.text);
    s.richText = c.rich;
    EXPECT_EQ(TextLayout::Build(s).quads.size(), c.quads) << c.text;
  }
}

TEST_F(TextLayoutTest, RichTextStyleColourAndSize) {
  TextSettings s = Settings("<color=#ff8000>a<color=#00ff0080>b</color>c</color>d");
  // Differs from white and from the tag colours, so the last check can tell that the text has gone
  // back to it.
  s.color = {0.2f, 0.2f, 0.2f, 1};
  const auto r = TextLayout::Build(s);
  ASSERT_EQ(r.quads.size(), 4u);
  // Colour tags nest: closing the inner one restores the outer colour, and closing that restores
  // the settings' colour. Each pair of hex digits is divided by 255, so 80 becomes 128 / 255; six
  // digits leave alpha at 1, and a fourth pair sets it.
  EXPECT_EQ(r.quads[0].color, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(r.quads[1].color, Color(0, 1, 0, 128 / 255.0f));
  EXPECT_EQ(r.quads[2].color, Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(r.quads[3].color, s.color);

  const auto sized = TextLayout::Build(Settings("H<size=64>H</size>H"));
  ASSERT_EQ(sized.quads.size(), 3u);
  // The two sizes are rasterised separately and their boxes rounded to pixels, so the ratio is
  // only about 2.
  EXPECT_NEAR(sized.quads[1].rect.height, 2 * sized.quads[0].rect.height, 2);
  EXPECT_FLOAT_EQ(sized.quads[0].rect.y, sized.quads[2].rect.y);
  // An H has no part below the baseline, so the bottom of its box can stand for the baseline at
  // either size.
  EXPECT_FLOAT_EQ(sized.quads[0].rect.y, sized.quads[1].rect.y);  // one baseline

  const auto plain = TextLayout::Build(Settings("H"));
  const auto bold = TextLayout::Build(Settings("<b>H</b>"));
  EXPECT_GT(bold.quads[0].rect.width, plain.quads[0].rect.width);
}

TEST_F(TextLayoutTest, CharacterSizeScalesEverything) {
  TextSettings s = Settings("Kỷ lục\n$25");
  s.anchor = TextAnchor::MiddleCenter;
  const auto px = TextLayout::Build(s);
  s.characterSize = 0.1f;
  const auto world = TextLayout::Build(s);
  ASSERT_EQ(px.quads.size(), world.quads.size());
  EXPECT_NEAR(world.bounds.width, px.bounds.width * 0.1f, 1e-4);
  EXPECT_NEAR(world.bounds.height, px.bounds.height * 0.1f, 1e-4);
  for (size_t i = 0; i < px.quads.size(); ++i) {
    EXPECT_NEAR(world.quads[i].rect.x, px.quads[i].rect.x * 0.1f, 1e-4);
    EXPECT_NEAR(world.quads[i].rect.width, px.quads[i].rect.width * 0.1f, 1e-4);
    // The scale applies to positions and sizes only; the same glyph images are used, so the
    // texture coordinates must not change.
    EXPECT_EQ(world.quads[i].uv, px.quads[i].uv);
  }
}

TEST_F(TextLayoutTest, TabAdvancesByTabSizeSpaces) {
  const float space = font_->GetGlyph(' ', 32, FontStyle::Normal).advance;
  TextSettings s = Settings("a\tb");
  // A tab size of 0 gives the width of the two letters alone, so the difference below is the tab's
  // own advance.
  s.tabSize = 0;
  const float w0 = TextLayout::Build(s).lineWidths[0];
  s.tabSize = 4;
  const float w4 = TextLayout::Build(s).lineWidths[0];
  EXPECT_NEAR(w4 - w0, 4 * space, 1e-3);
}

TEST_F(TextLayoutTest, VniEncodedTextIsDecodedFirst) {
  // In VNI the ü is a mark, breve with tilde, for the a before it, so five characters become four
  // letters.
  TextSettings s = Settings("Chaün");
  s.encoding = TextEncoding::Vni;
  const auto r = TextLayout::Build(s);
  std::u32string shown;
  for (const auto& q : r.quads) shown += q.codepoint;
  EXPECT_EQ(shown, U"Chẵn");
}

TEST_F(TextLayoutTest, QuadUvsPointAtTheGlyphPixels) {
  const auto r = TextLayout::Build(Settings("Lẻ"));
  ASSERT_EQ(r.quads.size(), 2u);
  EXPECT_FALSE(r.Stale());
  for (const auto& q : r.quads) {
    ASSERT_TRUE(q.texture);
    EXPECT_EQ(q.texture, font_->page(q.page));
    // A uv rectangle is a fraction of the page: 0.0625 of a page 256 wide is 16 pixels. At this
    // scale that must equal the quad's size, or the glyph would be stretched.
    EXPECT_NEAR(q.uv.width * q.texture->width(), q.rect.width, 1e-3);
    EXPECT_NEAR(q.uv.height * q.texture->height(), q.rect.height, 1e-3);
    int covered = 0;
    for (int y = 0; y < q.rect.height; ++y)
      for (int x = 0; x < q.rect.width; ++x)
        covered += q.texture->GetPixel(static_cast<int>(q.uv.x * q.texture->width()) + x,
                                       static_cast<int>(q.uv.y * q.texture->height()) + y).a > 0.5f;
    EXPECT_GT(covered, 10);
    EXPECT_EQ(q.texture->GetPixel(0, 0).r, 1.0f);  // white ink, coverage in alpha
  }
}

TEST_F(TextLayoutTest, KerningTightensPairs) {
  if (!font_->hasKerning()) GTEST_SKIP() << "font has no kerning table";
  EXPECT_LT(font_->GetKerning('A', 'V', 32, FontStyle::Normal), 0);
  const float av = TextLayout::Build(Settings("AV")).lineWidths[0];
  const float sum = font_->GetGlyph('A', 32, FontStyle::Normal).advance + font_->GetGlyph('V', 32, FontStyle::Normal).advance;
  // Without kerning the line would be as wide as the two advances together, so a smaller width
  // shows that the layout applies the negative pair value.
  EXPECT_LT(av, sum);
}

TEST_F(TextLayoutTest, MeasuringGivesTheBuiltBlockAndLeavesTheAtlasAlone) {
  // A label fitted to its box is measured at many sizes and drawn at one: measuring must not
  // fill the atlas with glyphs that are never drawn, nor measure other than the layout.
  struct Case {
    const char* text;
    int size;
    FontStyle style;
    float tabSize;
  };
  // The sizes all differ, so each case needs new glyphs even where letters recur, and the last
  // check of the loop can hold.
  const Case cases[] = {
      {"Chẵn Lẻ ĐƯỢC", 23, FontStyle::Normal, 4},  {"AV To\nWAVE", 41, FontStyle::Bold, 4},
      {"Kỷ lục\tHỦY", 37, FontStyle::Italic, 3}, {"$ 1.000.000", 59, FontStyle::BoldAndItalic, 4},
  };
  // The shared font may already hold glyphs from other tests, which would hide any that measuring
  // adds.
  FontPtr fresh = Font::Load(Font::kDefaultPath, Font::kDefaultBoldPath);
  ASSERT_TRUE(fresh);
  for (const Case& c : cases) {
    TextSettings s = Settings(c.text);
    s.font = fresh;
    s.fontSize = c.size;
    s.fontStyle = c.style;
    s.tabSize = c.tabSize;
    // Read again for each case, because building the previous one has added glyphs.
    const size_t glyphs = fresh->glyphCount();
    const uint32_t generation = fresh->atlasGeneration();
    const Vec2 measured = TextLayout::Measure(s);
    EXPECT_EQ(fresh->glyphCount(), glyphs) << c.text << ": measuring rasterised glyphs";
    EXPECT_EQ(fresh->atlasGeneration(), generation) << c.text;
    const Rect built = TextLayout::Build(s).bounds;
    // Compared exactly, not nearly: a size chosen by measuring must still fit when built, so both
    // have to reach the same number.
    EXPECT_EQ(measured.x, built.width) << c.text;
    EXPECT_EQ(measured.y, built.height) << c.text;
    EXPECT_GT(fresh->glyphCount(), glyphs) << c.text << ": drawing it does rasterise";
  }
}

TEST_F(TextLayoutTest, AbsurdSettingsStaySafe) {
  TextSettings s = Settings("Lẻ");
  s.fontSize = 100000;
  s.characterSize = std::numeric_limits<float>::quiet_NaN();
  s.lineSpacing = std::numeric_limits<float>::infinity();
  s.boxWidth = -5;
  const auto r = TextLayout::Build(s);
  EXPECT_EQ(r.quads.size(), 2u);
  // A NaN or an infinity passes through arithmetic into whatever it touches, so one unchecked
  // setting would be enough to spoil these positions.
  for (const auto& q : r.quads) EXPECT_TRUE(std::isfinite(q.rect.x) && std::isfinite(q.rect.y));
  s.boxWidth = 0.001f;  // narrower than any glyph: one glyph a line, no endless loop
  s.characterSize = 1;
  // The font size and line spacing still have their extreme values here; only the box width and
  // character size have changed.
  EXPECT_EQ(TextLayout::Build(s).lineCount, 2);
}

}  // namespace
}  // namespace tv
