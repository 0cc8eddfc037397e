/*
 * Keeps a process-wide map from name to texture and an ordered list of search folders, and reads
 * and writes pictures on disk. A lookup tries the map first, then the folders, and stores what it
 * finds on disk so that the next request for that name stays in memory. Pixel rows run bottom-up
 * in memory and top-down in picture files, so both reading and writing turn them over. Nothing
 * here takes a lock.
 */
#include "platform/render/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include <png.h>
// Private copy of the PNG reader: static, so it never clashes with another part's stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/core/log.h"

namespace tv {

namespace {
struct Store {
  std::map<std::string, TexturePtr> textures;
  std::vector<std::string> searchPaths;
};
// Built on first use, so textures can be added even from another file's static initialisers.
Store& TheStore() {
  static Store s;
  return s;
}
// Compares whole path parts: "a/../b" climbs out, while "a..b/c" does not.
bool ClimbsOut(const std::string& name) {
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return true;
  return false;
}
}  // namespace

void Resources::Add(const std::string& name, TexturePtr texture) {
  if (texture && texture->name().empty()) texture->SetName(name);
  TheStore().textures[name] = std::move(texture);
}

// A null entry in the map counts as not found and falls through to the disk. A failed search is
// not remembered, so each later request for the name probes the folders again.
TexturePtr Resources::LoadTexture(const std::string& name) {
  auto& s = TheStore();
  if (auto it = s.textures.find(name); it != s.textures.end() && it->second) return it->second;
  if (name.empty() || ClimbsOut(name)) return nullptr;
  std::vector<std::filesystem::path> candidates;
  if (std::filesystem::path(name).is_absolute()) candidates.push_back(name);
  // Earlier folders win, and within a folder the exact name comes before the one with ".png": with
  // the folder "assets", "ui/a" tries "assets/ui/a", then "assets/ui/a.png".
  for (const auto& dir : s.searchPaths) {
    candidates.push_back(std::filesystem::path(dir) / name);
    candidates.push_back(std::filesystem::path(dir) / (name + ".png"));
  }
  for (const auto& p : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) {
      // A file that exists but cannot be read does not end the search; the next candidate is
      // tried.
      if (auto t = LoadTextureFromFile(p.string())) {
        s.textures[name] = t;
        return t;
      }
    }
  }
  return nullptr;
}

std::vector<TexturePtr> Resources::LoadAllTextures(const std::string& folder) {
  std::string prefix = folder;
  // The closing slash keeps "Textures/Logo" from matching "Textures/LogoOld/a". An empty folder
  // gives an empty prefix, which matches every name.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<TexturePtr> out;
  for (auto& [name, tex] : TheStore().textures)  // std::map: already in name order
    if (tex && name.compare(0, prefix.size(), prefix) == 0) out.push_back(tex);
  return out;
}

void Resources::RemoveAllUnder(const std::string& folder) {
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  auto& textures = TheStore().textures;
  // Names sharing a prefix stand next to each other in the sorted map, so the walk starts at the
  // first one and stops at the first mismatch. Whoever still holds one of these textures keeps it
  // alive.
  for (auto it = textures.lower_bound(prefix); it != textures.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
    it = textures.erase(it);
}

TexturePtr Resources::LoadTextureFromFile(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);  // our row 0 is the bottom row
  // The final 4 asks for RGBA whatever the file holds, so the buffer is w x h x 4 bytes, just what
  // the default pixel format needs for the copy below.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("cannot read picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    return nullptr;
  }
  auto t = std::make_shared<Texture2D>(w, h, std::filesystem::path(path).stem().string());
  std::memcpy(t->pixels().data(), data, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  t->Apply();
  return t;
}

void Resources::AddSearchPath(const std::string& folder) { TheStore().searchPaths.push_back(folder); }

void Resources::Clear() {
  TheStore().textures.clear();
  TheStore().searchPaths.clear();
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("screenshot: no picture to write to " + path);
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Error("screenshot: cannot open " + path + " for writing");
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns non-zero and enters
  // the clean-up. The null tests come first because png_jmpbuf needs a valid struct.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    Log::Error("screenshot: writing " + path + " failed");
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(width) * 4;
  for (int y = height - 1; y >= 0; --y)  // PNG rows run top-down
    png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * stride));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a failure here also means the picture
  // was not fully written.
  const bool ok = std::fclose(f) == 0;
  if (!ok) Log::Error("screenshot: closing " + path + " failed");
  return ok;
}

}  // namespace tv
