#pragma once
// Pictures of the table made by code at start-up: wood, the felt betting mat, porcelain glazes,
// the two faces of a seed, the hand's skin, panels and a soft glow for particles.
#include <string>

#include "platform/render/texture.h"

namespace tv {

/// Warm wooden planks with wavy grain, for the table top (tiles seamlessly along both axes).
TexturePtr MakeWoodTexture(int size = 512);
/// The felt betting mat: deep red EVEN half on the left, deep teal ODD half on the right, each
/// with a woven lattice, a gold border and corner ornaments, and a gold ring round the plate.
TexturePtr MakeFeltMatTexture(int width = 1024, int height = 600);
/// The plate seen from above (planar coordinates over its radius): white glaze, cobalt rim band.
TexturePtr MakePlateTexture(int size = 512);
/// The bowl's outer glaze laid round its axis (u around, v from the rim up): white-blue with a
/// painted band of waves near the rim and a cobalt foot ring at the top.
TexturePtr MakeBowlOuterTexture(int width = 512, int height = 256);
/// The bowl's inside: a slightly darker cream glaze.
TexturePtr MakeBowlInnerTexture(int size = 128);
/// A seed's face seen from above (planar): lacquer red (red = true) or ivory white.
TexturePtr MakeSeedFaceTexture(bool red, int size = 128);
/// Skin for the hand, with soft shading.
TexturePtr MakeSkinTexture(int size = 128);
/// A rounded panel: white with an anti-aliased rounded edge, a soft top light and a thin rim;
/// use it nine-sliced with `radius` borders and tint it.
TexturePtr MakePanelTexture(int size = 64, int radius = 20);
/// A soft round glow, white with alpha falling from the centre (particles, sparkles).
TexturePtr MakeRadialTexture(int size = 64);
/// A four-pointed sparkle star with a soft core (result effects).
TexturePtr MakeSparkleTexture(int size = 64);

}  // namespace tv

namespace tv {
/// A rounded button face of `fill` with `caption` printed in the game font, `width` x `height`
/// pixels (for buttons whose label must fold away with them).
TexturePtr MakeCaptionTexture(const std::string& caption, Color fill, int width = 300, int height = 104);
}  // namespace tv
