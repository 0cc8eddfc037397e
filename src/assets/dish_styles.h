#pragma once
// The three dish styles the player chooses between in the menu's settings, and the dish materials
// that the menu's prop and the table share for the whole process. The menu puts the chosen
// style's textures on these materials; the table draws its plate and bowl with them, so the style
// chosen in the menu is the one at the table.
//
//   style 1  celadon: jade-green glaze with a fine crackle and incised lotus rings
//   style 2  blue-and-white: cobalt waves on white porcelain (the house style and the default)
//   style 3  red-and-gold: lacquer red with gold bands and scattered gold blossoms
#include <array>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace tv {

/// Index of each dish material in DishSet::materials, and of its texture in every style's list.
enum DishPart { kDishPlate = 0, kDishBowlOuter = 1, kDishBowlInner = 2, kDishPartCount = 3 };

struct DishSet {
  /// The plate's porcelain, the bowl's outer glaze, the bowl's inside.
  std::vector<MaterialPtr> materials;
  /// textures[s - 1] holds style s's textures, one per material, in the order of `materials`.
  std::array<std::vector<TexturePtr>, 3> textures;
};

/// The process's dish set, made on the first call with the default style on the materials.
DishSet& GetDishSet();

// The textures of the two styles the table does not make itself.
TexturePtr MakeCeladonPlateTexture(int size = 512);
TexturePtr MakeCeladonBowlTexture(int width = 512, int height = 256);
TexturePtr MakeCeladonInnerTexture(int size = 128);
TexturePtr MakeLacquerPlateTexture(int size = 512);
TexturePtr MakeLacquerBowlTexture(int width = 512, int height = 256);
TexturePtr MakeLacquerInnerTexture(int size = 128);

}  // namespace tv
