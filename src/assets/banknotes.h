#pragma once
// Banknote pictures: five values (1, 2, 5, 10, 100), each with a front ("Before") and a back
// ("After"). Every value has its own colour; the value is printed large with the game font, inside
// an ornamented frame with a portrait medallion (front) or a rosette (back).
#include "assets/note_values.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

/// The main colour of a note value (a value outside kNoteValues gets a neutral grey).
Color BanknoteColor(int value);
/// A note picture, 2:1, `width` pixels wide. `back` selects the "After" side. The default is as
/// wide as a note is ever seen: even the one held close in the hand is under 160 pixels wide on a
/// 1920 x 1080 screen (a wider picture only fills memory with mipmap levels never drawn).
TexturePtr MakeBanknoteTexture(int value, bool back, int width = 256);
/// Draws `text` in the game font, centred on `center` (pixels, origin bottom-left), `pixelSize`
/// high, blended over `texture` in `color`. False when no font could be opened. Pictures made on
/// several workers at once may call it together (they take turns with the font), but nothing
/// else may lay text out meanwhile.
bool StampText(Texture2D& texture, const std::string& text, Vec2 center, int pixelSize, Color color, bool bold = true);
/// The largest size up to `pixelSize` at which `text` is at most `maxWidth` pixels wide (never
/// below a third of `pixelSize`).
int FitTextSize(const std::string& text, int pixelSize, float maxWidth, bool bold = true);

}  // namespace tv
