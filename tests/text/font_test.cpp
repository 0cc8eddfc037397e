/*
 * Checks font loading, glyph drawing and the atlas pages that hold the glyphs. Some tests load a
 * font of their own, so their glyph counts, pages and versions start fresh. Others work on the one
 * default font that the whole process shares: Default() hands out the same font until
 * ResetDefault() drops it, so a changed environment variable or default path shows only after a
 * reset. Those tests also reset at their end, leaving no opened font to the next one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/text/font.h"
#include "platform/text/utf8.h"

namespace tv {
namespace {

const char* kVietnamese = "Chẵn Lẻ ĐƯỢC HỦY Kỷ lục";

TEST(Font, EveryVietnameseGlyphIsInBothFacesAndStyles) {
  auto font = Font::Load(Font::kDefaultPath, Font::kDefaultBoldPath);
  ASSERT_TRUE(font);
  ASSERT_TRUE(font->hasBoldFace());
  for (FontStyle style : {FontStyle::Normal, FontStyle::Bold, FontStyle::Italic, FontStyle::BoldAndItalic}) {
    for (char32_t cp : DecodeUtf8(kVietnamese)) {
      // A space leaves no ink, so the width check below would fail on it.
      if (cp == ' ') continue;
      EXPECT_TRUE(font->HasGlyph(cp)) << "U+" << std::hex << static_cast<uint32_t>(cp);
      const GlyphInfo& g = font->GetGlyph(cp, 32, style);
      EXPECT_TRUE(g.valid);
      // HasGlyph takes no style, so only this flag, read in the bold rounds, tells whether a
      // letter was lacking there.
      EXPECT_FALSE(g.missing) << "U+" << std::hex << static_cast<uint32_t>(cp) << " style " << static_cast<int>(style);
      EXPECT_GT(g.width, 0);
      EXPECT_GT(g.advance, 0);
    }
  }
}

TEST(Font, MissingGlyphIsFlaggedAndStillDrawn) {
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->HasGlyph(0xE000));  // private use: no font has it
  const GlyphInfo& g = font->GetGlyph(0xE000, 24, FontStyle::Normal);
  EXPECT_TRUE(g.missing);
  EXPECT_TRUE(g.valid);
}

TEST(Font, StylesRasteriseDifferently) {
  auto font = Font::Load(Font::kDefaultPath);  // no bold face: bold is emboldened
  ASSERT_TRUE(font);
  EXPECT_FALSE(font->hasBoldFace());
  const GlyphInfo& normal = font->GetGlyph('H', 40, FontStyle::Normal);
  const GlyphInfo& bold = font->GetGlyph('H', 40, FontStyle::Bold);
  const GlyphInfo& italic = font->GetGlyph('H', 40, FontStyle::Italic);
  // All three references are read after the last GetGlyph call, so adding glyphs must not
  // invalidate references returned earlier.
  EXPECT_GT(bold.width, normal.width);
  EXPECT_GT(italic.width, normal.width);  // the slant widens the box
}

TEST(Font, UnreadableFileGivesNoFont) {
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
  // Where this file does not exist the check still holds, as the line above shows for a missing
  // path.
  EXPECT_EQ(Font::Load("/etc/hostname"), nullptr);  // not a font at all
}

TEST(Font, DefaultFollowsTheSettingAndFallsBack) {
  setenv("TARVONA_FONT", Font::kDefaultBoldPath, 1);
  Font::ResetDefault();
  ASSERT_TRUE(Font::Default());
  EXPECT_EQ(Font::Default()->path(), Font::kDefaultBoldPath);
  setenv("TARVONA_FONT", "/nonexistent/font.ttf", 1);
  Font::ResetDefault();
  ASSERT_TRUE(Font::Default());
  EXPECT_EQ(Font::Default()->path(), Font::kDefaultPath);
  unsetenv("TARVONA_FONT");
  Font::SetDefaultPaths(Font::kDefaultBoldPath);
  Font::ResetDefault();
  ASSERT_TRUE(Font::Default());
  EXPECT_EQ(Font::Default()->path(), Font::kDefaultBoldPath);
  Font::SetDefaultPaths("");
  Font::ResetDefault();
  ASSERT_TRUE(Font::Default());
  EXPECT_EQ(Font::Default()->path(), Font::kDefaultPath);
  // path() names one file only, so the bold face needs a check of its own.
  EXPECT_TRUE(Font::Default()->hasBoldFace());
  Font::ResetDefault();
}

TEST(Font, TheDefaultOpenedInBackgroundComesWithItsWarmedGlyphs) {
  Font::ResetDefault();
  // The worker raises this count while the test thread may read it, hence atomic; warmedOn is
  // plain and is read only after Default() has returned.
  std::atomic<int> warmed{0};
  std::thread::id warmedOn;
  Font::OpenDefaultInBackground([&](Font& f) {
    warmedOn = std::this_thread::get_id();
    f.GetGlyph(U'ẵ', 72, FontStyle::Bold);  // ẵ
    f.GetGlyph('7', 72, FontStyle::Bold);
    ++warmed;
  });
  const FontPtr font = Font::Default();
  ASSERT_TRUE(font);
  // Holds only if Default() waits for the callback to finish, not just for the file to open.
  EXPECT_EQ(warmed, 1);
  EXPECT_NE(warmedOn, std::this_thread::get_id());
  EXPECT_EQ(font->path(), Font::kDefaultPath);
  EXPECT_EQ(font->glyphCount(), 2u);
  const GlyphInfo& g = font->GetGlyph('7', 72, FontStyle::Bold);  // found, not drawn again
  EXPECT_TRUE(g.valid);
  EXPECT_GT(g.width, 0);
  EXPECT_EQ(font->glyphCount(), 2u);
  EXPECT_EQ(Font::Default(), font);

  // Once the shared font is open, a second background opening changes nothing.
  Font::OpenDefaultInBackground([&](Font&) { ++warmed; });
  EXPECT_EQ(Font::Default(), font);
  EXPECT_EQ(warmed, 1);

  // Dropping the shared font while its worker still runs waits for it; the next one is new.
  Font::ResetDefault();
  Font::OpenDefaultInBackground([&](Font&) {
    // The sleep keeps the worker busy when ResetDefault() is called. Without the wait the count
    // would still be 1 there, and the callback could touch this test's locals after they are gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ++warmed;
  });
  Font::ResetDefault();
  EXPECT_EQ(warmed, 2);
  ASSERT_TRUE(Font::Default());
  EXPECT_NE(Font::Default(), font);
  EXPECT_EQ(Font::Default()->glyphCount(), 0u);
  Font::ResetDefault();
}

// Alpha bytes of one glyph's rectangle on its page.
std::vector<uint8_t> GlyphAlpha(const Font& font, const GlyphInfo& g) {
  std::vector<uint8_t> out;
  const Texture2D& t = *font.page(g.page);
  for (int y = g.y; y < g.y + g.height; ++y)
    for (int x = g.x; x < g.x + g.width; ++x)
      out.push_back(static_cast<uint8_t>(std::lround(t.GetPixel(x, y).a * 255)));
  return out;
}

// Edges that merely touch do not count: with a at x 0, width 10, and b at x 10, the test 10 < 10
// fails.
bool Overlap(const GlyphInfo& a, const GlyphInfo& b) {
  return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(Font, AtlasGrowsKeepingGlyphsThenOpensPages) {
  // A first page of 64 x 64 is too small for the letters below, which forces it to grow.
  auto font = Font::Load(Font::kDefaultPath, "", 64);
  ASSERT_TRUE(font);
  // A copy, not a reference, so the rectangle compared later is the one from before the growth.
  const GlyphInfo first = font->GetGlyph(U'Ẵ', 30, FontStyle::Normal);
  const std::vector<uint8_t> before = GlyphAlpha(*font, first);
  // A blank glyph would make the later pixel comparison pass without proving anything.
  ASSERT_GT(std::count_if(before.begin(), before.end(), [](uint8_t a) { return a > 0; }), 0);
  EXPECT_EQ(font->atlasGeneration(), 0u);

  std::vector<GlyphInfo> placed{first};
  for (char32_t cp : DecodeUtf8("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzđĐươƯƠ0123456789"))
    placed.push_back(font->GetGlyph(cp, 30, FontStyle::Normal));
  EXPECT_GT(font->atlasGeneration(), 0u);
  EXPECT_EQ(font->pageCount(), 1);
  EXPECT_GT(font->page(0)->width() * font->page(0)->height(), 64 * 64);
  EXPECT_EQ(GlyphAlpha(*font, first), before);  // the first glyph kept its pixels and place

  // Big glyphs fill the largest page and spill onto a second one.
  for (char32_t cp : DecodeUtf8("WMBHQÐ@%&#ẴẪỖỮ"))
    placed.push_back(font->GetGlyph(cp, Font::kMaxPixelSize, FontStyle::Normal));
  EXPECT_GE(font->pageCount(), 2);
  EXPECT_EQ(font->page(0)->width(), Font::kMaxPageSize);
  // The rectangles were noted at different page sizes, yet each must fit its page as it is now and
  // overlap no other.
  for (size_t i = 0; i < placed.size(); ++i) {
    const Texture2D& t = *font->page(placed[i].page);
    EXPECT_LE(placed[i].x + placed[i].width, t.width());
    EXPECT_LE(placed[i].y + placed[i].height, t.height());
    for (size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[i].width > 0 && placed[j].width > 0) {
        EXPECT_FALSE(Overlap(placed[i], placed[j])) << i << " " << j;
      }
    }
  }
}

TEST(Font, ApplyAtlasMarksChangedPagesOnly) {
  auto font = Font::Load(Font::kDefaultPath);
  ASSERT_TRUE(font);
  font->GetGlyph('x', 20, FontStyle::Normal);
  const uint32_t v = font->page(0)->version();
  font->ApplyAtlas();
  // One new glyph and one apply raise the version by one; the second apply finds nothing new and
  // leaves it.
  EXPECT_EQ(font->page(0)->version(), v + 1);
  font->GetGlyph('x', 20, FontStyle::Normal);  // cached: nothing new drawn
  font->ApplyAtlas();
  EXPECT_EQ(font->page(0)->version(), v + 1);
}

}  // namespace
}  // namespace tv
