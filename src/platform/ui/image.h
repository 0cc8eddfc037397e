#pragma once
// A UI picture: a texture (or plain colour) stretched over the element's rectangle.
//   Simple  the whole texture over the rectangle (or fitted inside it with preserveAspect)
//   Sliced  nine-slice: the corners keep their size (texture pixels = reference units), the edges
//           stretch along one axis and the centre along both; used with MakeRoundedRectTexture
//           for panels and buttons with rounded corners.
// Disabling the component (SetEnabled(false)) hides the picture and takes it out of the ray cast.
#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace tv {

enum class ImageType { Simple, Sliced };

/// Left, bottom, right, top border widths in texture pixels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
  TV_COMPONENT(Image)
 public:
  /// nullptr draws plain colour.
  TexturePtr sprite;
  ImageType type = ImageType::Simple;
  /// Nine-slice borders (Sliced only).
  SliceBorder border;
  /// Sliced only: texture pixels per reference unit of border (2 draws the borders half size).
  float pixelsPerUnitMultiplier = 1;
  /// Simple only: fit the texture inside the rectangle keeping its width-to-height ratio.
  bool preserveAspect = false;

  void Populate(const UIFrame& frame, std::vector<ScreenQuad>& out) override;
};

/// A panel is an image (usually sliced rounded corners under other elements).
using Panel = Image;

/// A white rounded rectangle of `size` x `size` pixels with corner radius `radius`, anti-aliased
/// in alpha: tint it through Image::color. Use it Sliced with border = radius on every side.
TexturePtr MakeRoundedRectTexture(int size, int radius);

/// Sets an image up as a rounded-corner panel of this corner radius in reference units.
void MakeRoundedPanel(Image& image, float radius);

}  // namespace tv
