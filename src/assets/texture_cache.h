#pragma once
// Pictures made by code, kept in the data folder after the first launch: reading them back costs
// a few milliseconds where making them costs a few hundred on a slow phone. Each file carries the
// stamp of the code that made it (a hash of the asset sources, taken when the game is built), so
// a new build makes its pictures anew; a damaged or foreign file is made anew and replaced.
#include <functional>
#include <string>

#include "platform/render/texture.h"

namespace tv {

/// Where pictures are kept between launches; empty (the default) keeps none. Set once at start,
/// before the first picture is asked for.
void SetTextureCacheFolder(std::string folder);

/// The picture named `key` (letters, digits, '-' and '_'): read from the cache folder when this
/// build kept it there, else made by `make` and kept. Safe to call from several workers at once
/// for different keys. While Texture2D::paintOnDemand() holds, it is `make`'s picture as it
/// comes (painted when first read) and the folder is left alone.
TexturePtr CachedTexture(const std::string& key, const std::function<TexturePtr()>& make);

}  // namespace tv
