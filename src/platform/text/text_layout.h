#pragma once
// Lays UTF-8 text out into glyph quads, for screen labels (units = pixels) and 3D text (units =
// world units through characterSize).
//
// Outline of Build:
//   1. decode the text (VNI when asked), split it into runs of one style, size and colour (rich-text
//      tags when richText is on; otherwise tags are ordinary characters);
//   2. break it into lines at "\n" and, with a box width, at the last space that fits (a word wider
//      than the box breaks between characters);
//   3. measure each line (pen advances plus kerning) and the block (widest line or the box width,
//      height from the first line's ascender to the last line's descender);
//   4. place the lines by alignment inside the block and the block by its anchor around (0, 0);
//   5. emit one quad per visible glyph, y up, and apply the atlas pages.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/texture.h"
#include "platform/text/font.h"
#include "platform/text/vni.h"

namespace tv {

/// Which point of the text block sits at the layout origin.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

/// How lines line up with each other inside the block.
enum class TextAlignment { Left, Center, Right };

struct TextSettings {
  std::string text;
  FontPtr font;                           ///< nullptr uses Font::Default()
  int fontSize = 0;                       ///< pixels; 0 = Font::kDefaultSize
  float characterSize = 1;                ///< units per font pixel (1 for screen labels)
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;                   ///< <b>, <i>, <color=#rrggbb[aa]>, <size=n> and their closings
  float tabSize = 4;                      ///< a tab advances this many space widths
  float lineSpacing = 1;                  ///< multiple of the font's line height
  float boxWidth = 0;                     ///< word-wrap width in units; 0 = no wrapping
  Color color{1, 1, 1, 1};                ///< colour of text outside colour tags
  TextEncoding encoding = TextEncoding::Unicode;

  bool operator==(const TextSettings&) const = default;
};

struct GlyphQuad {
  Rect rect;             ///< layout units, y up
  Rect uv;               ///< part of the atlas page, 0..1, origin bottom-left
  Color color;
  int page = 0;          ///< atlas page index
  TexturePtr texture;    ///< that page's texture
  char32_t codepoint = 0;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  Rect bounds;                      ///< the laid-out block (layout box, not ink), layout units
  std::vector<float> lineWidths;    ///< units, one per line
  int lineCount = 0;
  FontPtr font;                     ///< font used
  uint32_t atlasGeneration = 0;     ///< font's atlas generation after the layout
  /// True when the font's atlas grew since this layout (the uvs must be recomputed).
  bool Stale() const { return font && font->atlasGeneration() != atlasGeneration; }
};

/// The rectangle round the laid-out glyphs' quads (layout units): where ink may lie. Empty (zero
/// size) when the layout has no glyphs.
Rect InkBounds(const TextLayoutResult& layout);


class TextLayout {
 public:
  static TextLayoutResult Build(const TextSettings& settings);
  /// The width and height of the block Build would make.
  static Vec2 Measure(const TextSettings& settings);
};

}  // namespace tv
