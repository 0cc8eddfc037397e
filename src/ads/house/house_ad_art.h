#pragma once
// Pictures of the house ads, made by code: the card and strip faces of a promotion and the emblem
// it shows (the bowl, coins, the four seeds or a banknote).
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

/// A rounded face `width` x `height` pixels: a diagonal gradient from `from` (top left) to `to`
/// (bottom right), a soft sheen, a faint lattice and a thin rim of `accent`.
TexturePtr MakeAdFaceTexture(int width, int height, float radius, Color from, Color to, Color accent);
/// The emblem named `kind` ("bowl", "coins", "seeds", "notes"; anything else: "coins"), square,
/// with a soft glow of `accent` behind it.
TexturePtr MakeAdEmblemTexture(const std::string& kind, int size, Color accent);

}  // namespace tv
