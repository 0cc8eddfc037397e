/*
 * Turns a label into screen quads: a font size is chosen, the text is laid out at the matching
 * pixel size, and the glyph quads are moved to the anchor point of the element's rectangle and
 * coloured. Populate and ShownIn share the size, layout and anchor steps, so the reported
 * rectangles agree with what is drawn. The last layout and best-fit answer are kept and compared
 * with the label's current fields on each use, so fields can be written directly without marking
 * anything dirty.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tv {

namespace {

TextAlignment LineAlignment(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter:
      return TextAlignment::Center;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight:
      return TextAlignment::Right;
    default:
      return TextAlignment::Left;
  }
}

// The point of the rectangle that the block's anchor is placed on, snapped to whole pixels.
Vec2 AnchorPoint(const Rect& r, TextAnchor a) {
  // Takes the anchors as numbered row by row from the upper left: 5 gives column 2 and row 1, the
  // middle of the right edge. fy runs from 1 down to 0 because y grows upwards.
  const int i = static_cast<int>(a);
  const float fx[3] = {0, 0.5f, 1}, fy[3] = {1, 0.5f, 0};
  return Vec2(std::round(r.x + r.width * fx[i % 3]), std::round(r.y + r.height * fy[i / 3]));
}

}  // namespace

int Text::PixelSize(const UIFrame& frame, int size) {
  return std::clamp(static_cast<int>(std::lround(size * frame.pixelsPerUnit.y)), 1, Font::kMaxPixelSize);
}

float Text::BoxWidth(const UIFrame& frame) const {
  // 0 is kept for Overflow, so a wrapping label squeezed to no width passes 1 instead.
  return horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.0f, frame.rect.width) : 0;
}

TextSettings Text::Settings(const UIFrame& frame, int size) const {
  TextSettings s;
  s.text = text;
  s.encoding = encoding;
  s.font = font;
  s.fontSize = PixelSize(frame, size);
  s.characterSize = 1;
  s.anchor = alignment;
  s.alignment = LineAlignment(alignment);
  s.fontStyle = fontStyle;
  s.richText = supportRichText;
  s.lineSpacing = lineSpacing;
  s.boxWidth = BoxWidth(frame);
  s.color = Color(1, 1, 1, 1);  // the label's colour is applied per quad so that fading needs no layout
  return s;
}

bool Text::Matches(const TextSettings& s, const UIFrame& frame, int size) const {
  // Each value Settings takes from the label or the frame has to be compared here, or a change to
  // it would leave an old layout on screen; characterSize and color are constants there and need
  // no test.
  return s.text == text && s.font == font && s.fontSize == PixelSize(frame, size) && s.anchor == alignment &&
         s.alignment == LineAlignment(alignment) && s.fontStyle == fontStyle && s.richText == supportRichText &&
         s.lineSpacing == lineSpacing && s.boxWidth == BoxWidth(frame) && s.encoding == encoding;
}

const TextLayoutResult& Text::Layout(const UIFrame& frame, int size) {
  if (!hasCache_ || cached_.Stale() || !Matches(cachedSettings_, frame, size)) {
    cachedSettings_ = Settings(frame, size);
    cached_ = TextLayout::Build(cachedSettings_);
    hasCache_ = true;
  }
  return cached_;
}

int Text::FittedFontSize(const UIFrame& frame) {
  if (!resizeTextForBestFit) return fontSize;
  // Limits given the wrong way round collapse to the maximum: 50 and 40 try only size 40.
  int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
  int hi = std::max(lo, resizeTextMaxSize);
  // Size 100 stands for every size: its pixel size also records the canvas scale.
  if (fitSize_ >= 0 && fitKey_.width == frame.rect.width && fitKey_.height == frame.rect.height &&
      fitKey_.minSize == lo && fitKey_.maxSize == hi && Matches(fitKey_.settings, frame, 100))
    return fitSize_;
  fitKey_ = FitKey{Settings(frame, 100), frame.rect.width, frame.rect.height, lo, hi};
  // Stored before the search so that the early return below also leaves an answer for this key.
  fitSize_ = lo;
  // The block grows with the size: find the largest size whose block fits the rectangle.
  auto fits = [&](int size) {
    const Vec2 m = TextLayout::Measure(Settings(frame, size));
    return m.x <= frame.rect.width + 0.5f && m.y <= frame.rect.height + 0.5f;
  };
  if (!fits(lo)) return lo;
  // lo fits throughout. Rounding mid up is what ends the loop: with 10 and 11 left it tries 11,
  // while rounding down would try 10 again and never move on.
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  fitSize_ = lo;
  return lo;
}

Text::Shown Text::ShownIn(const UIFrame& frame) {
  Shown out;
  if (text.empty()) return out;
  const int size = FittedFontSize(frame);
  const TextLayoutResult& layout = Layout(frame, size);
  const Vec2 origin = AnchorPoint(frame.rect, alignment);
  out.block = Rect{layout.bounds.x + origin.x, layout.bounds.y + origin.y, layout.bounds.width, layout.bounds.height};
  const Rect ink = InkBounds(layout);
  if (ink.width > 0) out.ink = Rect{ink.x + origin.x, ink.y + origin.y, ink.width, ink.height};
  out.pixelSize = PixelSize(frame, size);
  FontPtr f = layout.font ? layout.font : Font::Default();
  if (f) out.capHeight = static_cast<float>(f->GetGlyph(U'H', out.pixelSize, fontStyle).height);
  return out;
}

void Text::Populate(const UIFrame& frame, std::vector<ScreenQuad>& out) {
  if (text.empty()) return;
  const TextLayoutResult& layout = Layout(frame, FittedFontSize(frame));
  const Vec2 origin = AnchorPoint(frame.rect, alignment);
  const Color tint = DrawColor();
  auto emit = [&](Vec2 offset, const Color* fixed, float alpha) {
    for (const GlyphQuad& g : layout.quads) {
      ScreenQuad q;
      q.rect = Rect{g.rect.x + origin.x + offset.x, g.rect.y + origin.y + offset.y, g.rect.width, g.rect.height};
      q.texture = g.texture;
      q.uv = g.uv;
      // Outline copies replace rich-text colours with the effect's colour and keep only the
      // glyph's alpha: 0.5 of the effect, 0.5 of the label and 1 of the glyph give 0.25.
      q.color = fixed ? Color(Vec3(*fixed), fixed->a * alpha * g.color.a) : g.color * tint;
      out.push_back(std::move(q));
    }
  };
  const Outline* outline = gameObject() ? gameObject()->GetComponent<Outline>() : nullptr;
  if (outline && outline->enabled()) {
    const Vec2 d = outline->effectDistance * frame.pixelsPerUnit;
    const float alpha = outline->useGraphicAlpha ? tint.a : 1.0f;
    const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    for (const Vec2& o : offsets) emit(o, &outline->effectColor, alpha);
  }
  emit(Vec2(0, 0), nullptr, 1);
}

}  // namespace tv
