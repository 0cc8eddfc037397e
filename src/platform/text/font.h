#pragma once
// A TrueType font read with FreeType, its glyphs rasterised on demand into shared atlas pages.
//
// Atlas: each page is an Alpha8 Texture2D (white, the glyph coverage in alpha), packed in shelves
// from the bottom row up. A full page first grows (doubling its smaller side, up to kMaxPageSize,
// keeping every glyph at its pixel place); a page at the largest size is left as it is and a new page
// opens. Growing replaces the page's Texture2D, so whoever keeps texture coordinates compares
// atlasGeneration() and lays its text out again when it changed. Pages touched since the last
// Apply() are applied by ApplyAtlas() (TextLayout calls it after each layout).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

/// One rasterised glyph: where it sits on its page and how it sits on the baseline.
struct GlyphInfo {
  bool valid = false;        ///< false when the font could not load it
  bool missing = false;      ///< the font has no glyph for this character (drawn as its box)
  int page = 0;              ///< atlas page
  int x = 0, y = 0;          ///< bottom-left pixel on the page (row 0 at the bottom)
  int width = 0, height = 0; ///< bitmap size in pixels (0 for blanks such as space)
  int bearingX = 0;          ///< pen to left edge, pixels
  int bearingY = 0;          ///< baseline to top edge, pixels (up)
  float advance = 0;         ///< pen advance, pixels
};

/// Line metrics at one pixel size, in pixels (y up: descender is negative).
struct FontMetrics {
  float ascender = 0;
  float descender = 0;
  float lineHeight = 0;  ///< baseline-to-baseline distance the font asks for
};

class Font {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  /// Pixel size used when a label asks for size 0.
  static constexpr int kDefaultSize = 16;
  static constexpr int kMaxPixelSize = 512;
  static constexpr int kMaxPageSize = 2048;

  /// Opens a font file (and, optionally, a bold face; without one bold is emboldened from the
  /// regular face). Italic is an oblique slant of the upright face. nullptr, with a logged error,
  /// when the regular file cannot be read.
  static std::shared_ptr<Font> Load(const std::string& path, const std::string& boldPath = "",
                                    int pageSize = 256);
  /// The shared game font (main thread only), the first that opens of: TARVONA_FONT (with TARVONA_FONT_BOLD), the
  /// paths given to SetDefaultPaths, DejaVu Sans. nullptr if no font can be opened at all.
  static std::shared_ptr<Font> Default();
  /// A font of its own opened from the files Default() would choose: the same letters for work
  /// off the main thread (pictures made on workers), which must not touch the shared one.
  static std::shared_ptr<Font> LoadDefault();
  /// Opens the shared game font on a worker and runs `warm` there on it (rasterising the glyphs the
  /// first frames will show), so a launch finds them ready while its window and GL were starting.
  /// The next Default() takes that font, waiting for the worker if it is not done. Does nothing
  /// when the shared font is already open or being opened. Main thread only, like Default(); set
  /// the paths (SetDefaultPaths) before.
  static void OpenDefaultInBackground(std::function<void(Font&)> warm);
  /// Waits until a background opening (and its warm-up) is done: before the program ends, while
  /// what the warm-up uses still stands. The font stays for Default() to take.
  static void WaitForBackground();
  /// Where the application keeps its own font (a phone build points at the font it ships with).
  /// Takes effect at the next Default() after ResetDefault() (or before the first one).
  static void SetDefaultPaths(std::string path, std::string boldPath = "");
  /// Drops the shared font so the next Default() reads the settings again.
  static void ResetDefault();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  const std::string& familyName() const { return family_; }
  bool hasBoldFace() const { return boldFace_ != nullptr; }
  bool hasKerning() const;

  /// True when the regular face maps this character to a real glyph.
  bool HasGlyph(char32_t cp) const;
  /// The glyph at a pixel size and style, rasterised into the atlas the first time it is asked for.
  const GlyphInfo& GetGlyph(char32_t cp, int pixelSize, FontStyle style);
  /// The pen advance GetGlyph would report, without rasterising the glyph into the atlas when it
  /// is not there yet: measuring a text at sizes it is never drawn at (a label fitted to its box
  /// tries several) fills no atlas room.
  float GetAdvance(char32_t cp, int pixelSize, FontStyle style);
  /// Kerning between two characters at a pixel size, in pixels (0 if the font has none).
  float GetKerning(char32_t left, char32_t right, int pixelSize, FontStyle style);
  FontMetrics GetMetrics(int pixelSize, FontStyle style = FontStyle::Normal);

  // Atlas.
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const TexturePtr& page(int i) const { return pages_.at(static_cast<size_t>(i)).texture; }
  /// Counts page replacements (growth): texture coordinates taken before a change are stale.
  uint32_t atlasGeneration() const { return generation_; }
  /// Calls Apply() on every page changed since the last call.
  void ApplyAtlas();
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  struct Page {
    TexturePtr texture;
    struct Shelf {
      int y, height, usedWidth;
    };
    std::vector<Shelf> shelves;
    int top = 0;  // first free row above the shelves
    bool dirty = false;
  };

  Font() = default;
  Face* FaceFor(FontStyle style) const;
  bool SetSize(Face* face, int pixelSize);
  void NewPage(int minWidth, int minHeight);
  bool Grow(Page& page);
  /// Finds room for a w x h bitmap (padding included); returns page and corner.
  void Place(int w, int h, int& pageIndex, int& x, int& y);

  std::string path_;
  std::string family_;
  void* library_ = nullptr;  // FT_Library
  std::unique_ptr<Face> face_;
  std::unique_ptr<Face> boldFace_;
  int pageSize_ = 256;
  std::vector<Page> pages_;
  uint32_t generation_ = 0;
  std::unordered_map<uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<uint64_t, float> advances_;  // measured only, not (yet) in the atlas
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace tv
