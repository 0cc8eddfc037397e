#pragma once
// The resource store: textures the game asks for by name ("Textures/OrvikLogo/logo_01"). Assets
// made by code at start-up are added under their names; a name that is not registered is looked
// for as a PNG file under the search folders.
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace tv {

class Resources {
 public:
  /// Registers (or replaces) a texture under `name`.
  static void Add(const std::string& name, TexturePtr texture);
  /// The texture registered under `name`; else `name` or `name`.png under a search folder; else
  /// nullptr. Names climbing out of a folder ("..") are never looked up on disk.
  static TexturePtr LoadTexture(const std::string& name);
  /// Every registered texture whose name lies under `folder` ("Textures/OrvikLogo"), by name.
  static std::vector<TexturePtr> LoadAllTextures(const std::string& folder);
  /// Reads a PNG file into a new texture (named after the file); nullptr with a logged error
  /// when the file is missing or not a readable PNG.
  static TexturePtr LoadTextureFromFile(const std::string& path);
  static void AddSearchPath(const std::string& folder);
  /// Forgets the registered textures under `folder` (as LoadAllTextures finds them).
  static void RemoveAllUnder(const std::string& folder);
  /// Forgets every registered texture and search folder.
  static void Clear();
};

/// Writes 8-bit RGBA pixels (row 0 at the bottom, as GL reads them) as a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace tv
