/*
 * Opens font files with FreeType, packs rendered glyphs into atlas textures and looks after one
 * shared default font. A glyph request is looked up by character, size and style; on a miss it is
 * loaded, styled, rendered, placed on a page and copied in, and the page stays dirty until
 * ApplyAtlas. Measuring takes the same load path but stops before rendering. Face sizes and caches
 * change without locks, so one Font belongs to one thread at a time.
 */
#include "platform/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>

#include "platform/core/log.h"

namespace tv {

namespace {
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }

bool IsBold(FontStyle s) { return s == FontStyle::Bold || s == FontStyle::BoldAndItalic; }
bool IsItalic(FontStyle s) { return s == FontStyle::Italic || s == FontStyle::BoldAndItalic; }

// Character in bits 0 to 20, size from bit 21, style from bit 40. Callers clamp the size to 512
// first, so the fields do not overlap: 'A' (65) at 16 pixels, Normal, is 65 + 16 * 2^21 =
// 33554497.
uint64_t GlyphKey(char32_t cp, int size, FontStyle style) {
  return static_cast<uint64_t>(cp) | (static_cast<uint64_t>(size) << 21) |
         (static_cast<uint64_t>(style) << 40);
}

void ClearAlpha(Texture2D& t) { std::fill(t.pixels().begin(), t.pixels().end(), uint8_t{0}); }

std::shared_ptr<Font> g_default;
bool g_defaultTried = false;
std::string g_appPath, g_appBoldPath;
// OpenDefaultInBackground's worker. Declared after the paths it reads: at exit it is waited for
// before they go.
std::future<std::shared_ptr<Font>> g_defaultOpening;
}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  int size = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& boldPath, int pageSize) {
  std::shared_ptr<Font> font(new Font());
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("Font: FreeType could not start");
    return nullptr;
  }
  // Handed over before anything else can fail: on the early returns below, ~Font shuts the library
  // down.
  font->library_ = lib;
  font->face_ = std::make_unique<Face>();
  if (FT_New_Face(lib, path.c_str(), 0, &font->face_->face) != 0) {
    font->face_->face = nullptr;
    Log::Error("Font: cannot open " + path);
    return nullptr;
  }
  if (!boldPath.empty()) {
    auto bold = std::make_unique<Face>();
    if (FT_New_Face(lib, boldPath.c_str(), 0, &bold->face) == 0) {
      font->boldFace_ = std::move(bold);
    } else {
      bold->face = nullptr;
      Log::Warning("Font: cannot open bold face " + boldPath + "; bold is emboldened instead");
    }
  }
  font->path_ = path;
  font->family_ = font->face_->face->family_name ? font->face_->face->family_name : "";
  font->pageSize_ = std::clamp(pageSize, 16, kMaxPageSize);
  return font;
}

// Each call builds a separate Font with its own FreeType library, so a worker can use the result
// without touching the shared one.
std::shared_ptr<Font> Font::LoadDefault() {
  std::shared_ptr<Font> font;
  const char* envPath = std::getenv("TARVONA_FONT");
  const char* envBold = std::getenv("TARVONA_FONT_BOLD");
  if (envPath && *envPath) {
    font = Load(envPath, envBold ? envBold : "");
    if (!font) Log::Warning(std::string("Font: TARVONA_FONT unusable, using ") + kDefaultPath);
  }
  if (!font && !g_appPath.empty()) {
    font = Load(g_appPath, g_appBoldPath);
    if (!font) Log::Warning("Font: " + g_appPath + " unusable, using " + kDefaultPath);
  }
  if (!font) font = Load(kDefaultPath, kDefaultBoldPath);
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // get() blocks until the worker is done and leaves the future invalid, so a background font is
  // taken over once. A null result counts as tried too.
  if (g_defaultOpening.valid()) {
    g_default = g_defaultOpening.get();
    g_defaultTried = true;
  }
  if (g_default || g_defaultTried) return g_default;
  g_defaultTried = true;
  g_default = LoadDefault();
  return g_default;
}

void Font::OpenDefaultInBackground(std::function<void(Font&)> warm) {
  if (g_default || g_defaultTried || g_defaultOpening.valid()) return;
  // The font belongs to the worker until Default() takes it: nothing else can reach it before.
  g_defaultOpening = std::async(std::launch::async, [warm = std::move(warm)] {
    std::shared_ptr<Font> font = LoadDefault();
    if (font && warm) warm(*font);
    return font;
  });
}

void Font::WaitForBackground() {
  if (g_defaultOpening.valid()) g_defaultOpening.wait();
}

void Font::SetDefaultPaths(std::string path, std::string boldPath) {
  g_appPath = std::move(path);
  g_appBoldPath = std::move(boldPath);
}

void Font::ResetDefault() {
  if (g_defaultOpening.valid()) g_defaultOpening.get();  // its worker reads the paths
  g_default.reset();
  g_defaultTried = false;
}

Font::~Font() {
  // Faces go before the library: FT_Done_FreeType destroys any face still open, and ~Face would
  // then release it a second time.
  boldFace_.reset();
  face_.reset();
  if (library_) FT_Done_FreeType(Lib(library_));
}

// Bold without a bold file answers the regular face; GetGlyph and GetAdvance recognise that by
// comparing with face_ and embolden the outline themselves.
Font::Face* Font::FaceFor(FontStyle style) const {
  return IsBold(style) && boldFace_ ? boldFace_.get() : face_.get();
}

bool Font::SetSize(Face* face, int pixelSize) {
  // A face has one active size, shared by measuring and drawing, so each use sets it first; this
  // skips the call when nothing changes.
  if (face->size == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  face->size = pixelSize;
  return true;
}

bool Font::hasKerning() const { return FT_HAS_KERNING(face_->face); }

bool Font::HasGlyph(char32_t cp) const { return FT_Get_Char_Index(face_->face, cp) != 0; }

FontMetrics Font::GetMetrics(int pixelSize, FontStyle style) {
  Face* f = FaceFor(style);
  FontMetrics m;
  if (!SetSize(f, std::clamp(pixelSize, 1, kMaxPixelSize))) return m;
  // FreeType gives these in 1/64 pixel: 1200 becomes 18.75.
  const FT_Size_Metrics& sm = f->face->size->metrics;
  m.ascender = static_cast<float>(sm.ascender) / 64.0f;
  m.descender = static_cast<float>(sm.descender) / 64.0f;
  m.lineHeight = static_cast<float>(sm.height) / 64.0f;
  return m;
}

float Font::GetKerning(char32_t left, char32_t right, int pixelSize, FontStyle style) {
  Face* f = FaceFor(style);
  if (!FT_HAS_KERNING(f->face) || !SetSize(f, std::clamp(pixelSize, 1, kMaxPixelSize))) return 0;
  FT_Vector delta{0, 0};
  const FT_UInt l = FT_Get_Char_Index(f->face, left), r = FT_Get_Char_Index(f->face, right);
  if (l == 0 || r == 0 || FT_Get_Kerning(f->face, l, r, FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return static_cast<float>(delta.x) / 64.0f;
}

float Font::GetAdvance(char32_t cp, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const uint64_t key = GlyphKey(cp, pixelSize, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  // The entry exists from here on with 0, so a failed load is remembered and not tried again.
  float& advance = advances_[key];
  // Loaded as GetGlyph loads it (emboldening widens the advance), without the bitmap.
  Face* f = FaceFor(style);
  if (!SetSize(f, pixelSize)) return advance;
  if (FT_Load_Glyph(f->face, FT_Get_Char_Index(f->face, cp), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return advance;
  FT_GlyphSlot slot = f->face->glyph;
  // Must match GetGlyph, or measured and drawn text would differ in width. The slant is left out
  // because it does not change the advance.
  if (IsBold(style) && f == face_.get()) FT_GlyphSlot_Embolden(slot);
  advance = static_cast<float>(slot->advance.x) / 64.0f;
  return advance;
}

const GlyphInfo& Font::GetGlyph(char32_t cp, int pixelSize, FontStyle style) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const uint64_t key = GlyphKey(cp, pixelSize, style);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Inserted before loading: a failure below leaves a cached entry with valid false and is not
  // repeated. References into an unordered_map survive later insertions, so callers may hold the
  // result while more glyphs are added.
  GlyphInfo& g = glyphs_[key];

  Face* f = FaceFor(style);
  if (!SetSize(f, pixelSize)) return g;
  const FT_UInt index = FT_Get_Char_Index(f->face, cp);
  g.missing = index == 0;
  if (FT_Load_Glyph(f->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = f->face->glyph;
  if (IsBold(style) && f == face_.get()) FT_GlyphSlot_Embolden(slot);
  if (IsItalic(style)) FT_GlyphSlot_Oblique(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;

  const FT_Bitmap& bm = slot->bitmap;
  g.valid = true;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  // A glyph that cannot fit the largest page even alone, say 2047 wide plus 2 of padding against
  // 2048, keeps its advance but takes no atlas room. Place relies on this to finish.
  if (g.width + 2 * kPadding > kMaxPageSize || g.height + 2 * kPadding > kMaxPageSize) g.width = g.height = 0;
  if (g.width == 0 || g.height == 0) return g;

  int pageIndex = 0, px = 0, py = 0;
  Place(g.width + 2 * kPadding, g.height + 2 * kPadding, pageIndex, px, py);
  g.page = pageIndex;
  g.x = px + kPadding;
  g.y = py + kPadding;
  // Looked up only after Place, which may move the elements of pages_ or swap the texture.
  Page& page = pages_[static_cast<size_t>(pageIndex)];
  Texture2D& tex = *page.texture;
  auto& pixels = tex.pixels();
  // FreeType rows run top-down; the texture's row 0 is the bottom one.
  for (int r = 0; r < g.height; ++r) {
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
    // With g.y 5 and height 10, source row 0 lands on row 14 and source row 9 on row 5.
    const int ty = g.y + (g.height - 1 - r);
    for (int c = 0; c < g.width; ++c) {
      pixels[static_cast<size_t>(ty) * static_cast<size_t>(tex.width()) + static_cast<size_t>(g.x + c)] = src[c];
    }
  }
  page.dirty = true;
  return g;
}

void Font::NewPage(int minWidth, int minHeight) {
  Page page;
  int w = pageSize_, h = pageSize_;
  while (w < minWidth && w < kMaxPageSize) w *= 2;
  while (h < minHeight && h < kMaxPageSize) h *= 2;
  page.texture = std::make_shared<Texture2D>(w, h, family_ + " atlas " + std::to_string(pages_.size()),
                                             PixelFormat::Alpha8);
  page.texture->filterMode = FilterMode::Bilinear;
  page.texture->wrapMode = TextureWrapMode::Clamp;
  ClearAlpha(*page.texture);
  page.dirty = true;
  pages_.push_back(std::move(page));
}

bool Font::Grow(Page& page) {
  const Texture2D& old = *page.texture;
  int w = old.width(), h = old.height();
  if (w >= kMaxPageSize && h >= kMaxPageSize) return false;
  // Doubles the smaller side, width first on a tie: 256x256, 512x256, 512x512.
  if ((w <= h && w < kMaxPageSize) || h >= kMaxPageSize) w *= 2;
  else h *= 2;
  auto grown = std::make_shared<Texture2D>(w, h, old.name(), PixelFormat::Alpha8);
  grown->filterMode = old.filterMode;
  grown->wrapMode = old.wrapMode;
  ClearAlpha(*grown);
  const size_t oldRow = static_cast<size_t>(old.width()), newRow = static_cast<size_t>(w);
  // Copied row by row, since a wider page has longer rows. The pixel places of glyphs stay true,
  // but normalised coordinates do not, hence the new generation.
  for (int y = 0; y < old.height(); ++y)
    std::memcpy(&grown->pixels()[static_cast<size_t>(y) * newRow],
                &old.pixels()[static_cast<size_t>(y) * oldRow], oldRow);
  page.texture = std::move(grown);
  page.dirty = true;
  ++generation_;
  return true;
}

// Shelf packing: a glyph goes on the first shelf tall enough (and not much taller) with room
// left; otherwise a new shelf opens above the others; otherwise the last page grows or a new one
// opens.
void Font::Place(int w, int h, int& pageIndex, int& x, int& y) {
  if (pages_.empty()) NewPage(w, h);
  for (;;) {
    for (size_t p = 0; p < pages_.size(); ++p) {
      Page& page = pages_[p];
      const int pw = page.texture->width();
      for (auto& shelf : page.shelves) {
        // The three-quarters rule keeps low glyphs from wasting tall shelves: a shelf 20 high
        // takes heights 15 to 20, while 14 gives 56 against 60 and moves on.
        if (h <= shelf.height && h * 4 >= shelf.height * 3 && shelf.usedWidth + w <= pw) {
          pageIndex = static_cast<int>(p), x = shelf.usedWidth, y = shelf.y;
          shelf.usedWidth += w;
          return;
        }
      }
    }
    Page& last = pages_.back();
    if (last.top + h <= last.texture->height() && w <= last.texture->width()) {
      last.shelves.push_back({last.top, h, w});
      pageIndex = static_cast<int>(pages_.size() - 1), x = 0, y = last.top;
      last.top += h;
      return;
    }
    // The search then starts over, because growth may leave room on existing shelves or above
    // them. NewPage may reallocate pages_, so last must not be used after it.
    if (!Grow(last)) NewPage(w, h);
  }
}

void Font::ApplyAtlas() {
  for (auto& p : pages_)
    if (p.dirty) {
      p.texture->Apply();
      p.dirty = false;
    }
}

}  // namespace tv
