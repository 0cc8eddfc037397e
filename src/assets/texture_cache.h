#pragma once
// Pictures and sounds made by code, kept in the data folder after the first launch: reading them
// back costs a few milliseconds where making them costs a few hundred on a slow phone. Each file
// carries the stamp of the code that made it (a hash of the asset sources, taken when the game is
// built), so a new build makes them anew; a damaged or foreign file is made anew and replaced.
#include <functional>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/render/texture.h"

namespace tv {

/// Where pictures and sounds are kept between launches; empty (the default) keeps none. Set once at start,
/// before the first picture is asked for.
void SetTextureCacheFolder(std::string folder);

/// When a kept copy of a picture painted by code is read: at once, or when the picture is first
/// painted (uploaded or read), so that pictures shown late take no memory until then.
enum class KeptRead { Now, WhenPainted };

/// The picture named `key` (letters, digits, '-' and '_'): read from the cache folder when this
/// build kept it there, else made by `make` and kept. Safe to call from several workers at once
/// for different keys. While Texture2D::paintOnDemand() holds, it is `make`'s picture as it
/// comes (painted when first read) and the folder is left alone. A picture `make` paints by code
/// (Texture2D::Painted) keeps its painting: after ReleasePixels it reads the kept copy again, or
/// paints itself if the copy has gone.
TexturePtr CachedTexture(const std::string& key, const std::function<TexturePtr()>& make,
                         KeptRead when = KeptRead::Now);

/// The sound named `key`, kept the same way as the pictures (its own file kind, so a picture and
/// a sound may share a key). A kept sound can let its samples go (AudioClip::ReleaseSamples, once
/// the sound device holds its own copy): it reads them back from the kept file, or from `make`
/// if the file has gone.
std::shared_ptr<AudioClip> CachedClip(const std::string& key, const std::function<std::shared_ptr<AudioClip>()>& make);

}  // namespace tv
