#pragma once
// A UI label: text laid out by the font atlas inside the element's rectangle.
//   alignment   where the block sits in the rectangle and how its lines line up (UpperLeft ...
//               LowerRight; the column gives the line alignment)
//   fontSize    in reference units: the label is rasterised at fontSize x the canvas scale, so it
//               stays sharp on every screen
//   encoding    Vni texts are decoded to Unicode before layout ("Leû" shows as "Lẻ")
//   best fit    the largest whole size from resizeTextMinSize to resizeTextMaxSize that fits
// An Outline on the same object draws the text four more times, offset diagonally by
// effectDistance in the effect colour, under the main text.
#include <string>

#include "platform/text/text_layout.h"
#include "platform/ui/graphic.h"

namespace tv {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
  TV_COMPONENT(Text)
 public:
  std::string text;
  /// nullptr uses the game font (Font::Default()).
  FontPtr font;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  TextEncoding encoding = TextEncoding::Unicode;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// The text as shown (decoded when the label is in VNI).
  std::string DisplayText() const { return ToDisplayText(text, encoding); }
  /// The size in reference units the label is drawn at inside a rectangle of `frame`.
  int FittedFontSize(const UIFrame& frame);

  void Populate(const UIFrame& frame, std::vector<ScreenQuad>& out) override;

  /// Where the laid-out text lies inside a rectangle of `frame` (pixels, origin bottom-left), and
  /// the height of its capitals ("H") in pixels: what a player reads of the label.
  struct Shown {
    Rect block;
    Rect ink;  ///< round the glyphs themselves (empty for a text of spaces)
    int pixelSize = 0;
    float capHeight = 0;
  };
  Shown ShownIn(const UIFrame& frame);

 private:
  static int PixelSize(const UIFrame& frame, int size);
  float BoxWidth(const UIFrame& frame) const;
  TextSettings Settings(const UIFrame& frame, int size) const;
  /// Whether `s` is what Settings(frame, size) gives now, told without building it (that copies
  /// the text).
  bool Matches(const TextSettings& s, const UIFrame& frame, int size) const;
  /// Layout of the current settings, laid out again only when something changed.
  const TextLayoutResult& Layout(const UIFrame& frame, int size);

  TextSettings cachedSettings_;
  TextLayoutResult cached_;
  bool hasCache_ = false;
  // Best fit searches sizes by laying the text out: its answer is kept for the same inputs.
  struct FitKey {
    TextSettings settings;  // at size 100
    float width = 0, height = 0;
    int minSize = 0, maxSize = 0;
  };
  FitKey fitKey_;
  int fitSize_ = -1;
};

class Outline : public Component {
  TV_COMPONENT(Outline)
 public:
  Color effectColor{0, 0, 0, 0.5f};
  /// Reference units; the copies go to (+x, +y), (+x, -y), (-x, +y), (-x, -y).
  Vec2 effectDistance{1, -1};
  /// The copies fade with the label's own alpha.
  bool useGraphicAlpha = true;
};

}  // namespace tv
