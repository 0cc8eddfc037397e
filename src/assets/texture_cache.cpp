#include "assets/texture_cache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/log.h"

#ifndef TARVONA_ASSET_STAMP
#define TARVONA_ASSET_STAMP "unstamped"
#endif

namespace tv {

namespace {

constexpr char kMagic[8] = {'T', 'V', 'T', 'E', 'X', '2', '\n', 0};
constexpr char kClipMagic[8] = {'T', 'V', 'S', 'N', 'D', '1', '\n', 0};
constexpr uint64_t kLongestClip = 60ull * 192000 * 2;  // values: a minute of stereo at the highest rate
constexpr int kLargestSide = 8192;
constexpr uint32_t kLongestName = 256;

std::mutex g_folderLock;
std::string g_folder;

std::string Folder() {
  const std::lock_guard<std::mutex> lock(g_folderLock);
  return g_folder;
}

uint64_t Stamp() {
  uint64_t h = 1469598103934665603ull;
  for (const char* p = TARVONA_ASSET_STAMP; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
  return h;
}

bool UsableKey(const std::string& key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

struct Header {
  char magic[8];
  uint64_t stamp;
  int32_t width, height, filter, wrap;
  uint32_t nameLength;
  uint32_t painted;  // 1: made by Texture2D::Painted, so its maker can paint it again
};

/// What a kept picture's header says.
struct Kept {
  int width = 0, height = 0;
  FilterMode filter = FilterMode::Point;
  TextureWrapMode wrap = TextureWrapMode::Repeat;
  std::string name;
  bool painted = false;
  bool Fits(const Texture2D& t) const {
    return width == t.width() && height == t.height() && name == t.name() && filter == t.filterMode &&
           wrap == t.wrapMode;
  }
};

/// Reads a kept picture's header and, given `pixels`, its pixels into it; false for a file that is
/// not a whole kept picture of this build (its pixels are looked at only when read).
bool ReadKept(const std::filesystem::path& path, Kept& k, std::vector<uint8_t>* pixels) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.stamp != Stamp()) return false;
  if (h.width < 1 || h.height < 1 || h.width > kLargestSide || h.height > kLargestSide) return false;
  if (h.filter < 0 || h.filter > static_cast<int>(FilterMode::Trilinear)) return false;
  if (h.wrap < 0 || h.wrap > static_cast<int>(TextureWrapMode::Clamp)) return false;
  if (h.nameLength > kLongestName || h.painted > 1) return false;
  k.name.assign(h.nameLength, '\0');
  if (!in.read(k.name.data(), static_cast<std::streamsize>(k.name.size()))) return false;
  k.width = h.width;
  k.height = h.height;
  k.filter = static_cast<FilterMode>(h.filter);
  k.wrap = static_cast<TextureWrapMode>(h.wrap);
  k.painted = h.painted == 1;
  if (!pixels) return true;
  pixels->resize(static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4);
  if (!in.read(reinterpret_cast<char*>(pixels->data()), static_cast<std::streamsize>(pixels->size()))) return false;
  return in.peek() == std::char_traits<char>::eof();  // longer than it says: not ours
}

TexturePtr Read(const std::filesystem::path& path) {
  Kept k;
  std::vector<uint8_t> px;
  if (!ReadKept(path, k, &px)) return nullptr;
  auto t = std::make_shared<Texture2D>(k.width, k.height, k.name);
  t->pixels() = std::move(px);
  t->filterMode = k.filter;
  t->wrapMode = k.wrap;
  t->Apply();
  return t;
}

/// Writes `parts` one after another beside `path` and renames the result over it, so a reader
/// never sees half a file; nothing is left behind when writing fails.
bool WriteWhole(const std::filesystem::path& path, std::initializer_list<std::pair<const void*, size_t>> parts) {
  std::filesystem::path part = path;
  part += ".part" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    for (const auto& [data, size] : parts) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (!ec) return true;
  std::filesystem::remove(part, ec);
  return false;
}

bool Write(const std::filesystem::path& path, const Texture2D& t) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.stamp = Stamp();
  h.width = t.width();
  h.height = t.height();
  h.filter = static_cast<int32_t>(t.filterMode);
  h.wrap = static_cast<int32_t>(t.wrapMode);
  h.nameLength = static_cast<uint32_t>(std::min<size_t>(t.name().size(), kLongestName));
  h.painted = t.repaintable() ? 1 : 0;
  return WriteWhole(path, {{&h, sizeof h}, {t.name().data(), h.nameLength}, {t.pixels().data(), t.pixels().size()}});
}

struct ClipHeader {
  char magic[8];
  uint64_t stamp;
  int32_t channels, frequency;
  uint64_t values;  // floats, interleaved
  uint32_t nameLength, unused;
};

std::shared_ptr<AudioClip> ReadClip(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  ClipHeader h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  if (std::memcmp(h.magic, kClipMagic, sizeof kClipMagic) != 0 || h.stamp != Stamp()) return nullptr;
  if (h.channels < 1 || h.channels > 2 || h.frequency < 1000 || h.frequency > 192000) return nullptr;
  if (h.values == 0 || h.values > kLongestClip || h.values % static_cast<uint64_t>(h.channels) != 0) return nullptr;
  if (h.nameLength > kLongestName) return nullptr;
  std::string name(h.nameLength, '\0');
  if (!in.read(name.data(), static_cast<std::streamsize>(name.size()))) return nullptr;
  std::vector<float> samples(static_cast<size_t>(h.values));
  if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float))))
    return nullptr;
  if (in.peek() != std::char_traits<char>::eof()) return nullptr;  // longer than it says: not ours
  // Values that are no sound (NaN, too loud) are mended as the clip reads them.
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), h.channels, h.frequency);
}

bool WriteClip(const std::filesystem::path& path, const AudioClip& c) {
  ClipHeader h{};
  std::memcpy(h.magic, kClipMagic, sizeof kClipMagic);
  h.stamp = Stamp();
  h.channels = c.channels();
  h.frequency = c.frequency();
  const std::vector<float> samples = c.ToFloat();
  h.values = samples.size();
  h.nameLength = static_cast<uint32_t>(std::min<size_t>(c.name().size(), kLongestName));
  return WriteWhole(path,
                    {{&h, sizeof h}, {c.name().data(), h.nameLength}, {samples.data(), samples.size() * sizeof(float)}});
}

// A kept sound may let its samples go once the sound device holds its own copy: it reads them
// back from the kept file, or makes them anew if the file has gone.
std::shared_ptr<AudioClip> ReadsTheCopy(std::shared_ptr<AudioClip> clip, const std::filesystem::path& path,
                                        std::function<std::shared_ptr<AudioClip>()> make) {
  clip->SetReadAgain([path, make = std::move(make)]() -> std::vector<int16_t> {
    if (std::shared_ptr<AudioClip> kept = ReadClip(path)) return kept->pcm();
    if (std::shared_ptr<AudioClip> made = make ? make() : nullptr) return made->pcm();
    return {};
  });
  return clip;
}

}  // namespace

void SetTextureCacheFolder(std::string folder) {
  const std::lock_guard<std::mutex> lock(g_folderLock);
  g_folder = std::move(folder);
}

TexturePtr CachedTexture(const std::string& key, const std::function<TexturePtr()>& make, KeptRead when) {
  const std::string folder = Folder();
  // A run that shows no pixels has its pictures painted only if something reads them; it
  // neither reads the kept copies nor writes new ones.
  if (folder.empty() || !UsableKey(key) || Texture2D::paintOnDemand()) return make();
  const std::filesystem::path path = std::filesystem::path(folder) / (key + ".tvtex");
  Kept k;
  std::vector<uint8_t> px;
  const bool lazy = when == KeptRead::WhenPainted;
  const bool have = ReadKept(path, k, lazy ? nullptr : &px);
  if (have && !k.painted)
    if (TexturePtr plain = Read(path)) return plain;  // a picture made plainly: the kept copy as it is
  // A painted picture is made waiting and the kept copy stands in for its painting; painted again
  // (after the renderer let the copy go), it reads the copy again, or paints by code if it must.
  TexturePtr made;
  {
    const Texture2D::DeferPainting waits;
    made = make();
  }
  auto readsTheCopy = [&] {
    made->PaintQuicklyWith([path, k = Kept{made->width(), made->height(), made->filterMode, made->wrapMode,
                                         made->name(), true}](Texture2D& t) {
      Kept again;
      std::vector<uint8_t>& pixels = t.pixels();
      return ReadKept(path, again, &pixels) && again.Fits(t) && again.painted;
    });
  };
  if (have && made && !made->painted() && k.Fits(*made)) {
    readsTheCopy();
    if (lazy || made->SetPaintedPixels(std::move(px))) return made;
  }
  // Painted here and now if it waits (a copy that does not fit this maker is replaced).
  if (!made || std::as_const(*made).pixels().size() != static_cast<size_t>(made->width()) * made->height() * 4)
    return made;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && Write(path, *made) && made->repaintable() && lazy) {
    readsTheCopy();
    made->ReleasePixels();  // kept on disk until it is first drawn
  }
  return made;
}

std::shared_ptr<AudioClip> CachedClip(const std::string& key, const std::function<std::shared_ptr<AudioClip>()>& make) {
  const std::string folder = Folder();
  if (folder.empty() || !UsableKey(key)) return make();
  const std::filesystem::path path = std::filesystem::path(folder) / (key + ".tvsnd");
  if (std::shared_ptr<AudioClip> kept = ReadClip(path)) return ReadsTheCopy(std::move(kept), path, make);
  std::shared_ptr<AudioClip> made = make();
  if (!made || made->pcm().empty() || made->pcm().size() > kLongestClip) return made;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!ec && WriteClip(path, *made)) return ReadsTheCopy(std::move(made), path, make);
  return made;
}

}  // namespace tv
