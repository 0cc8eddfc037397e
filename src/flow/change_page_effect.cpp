/*
 * Fades a single-colour, one-pixel texture in or out over a screen rectangle. StartEffect sets up
 * the run and FixedUpdate moves the alpha in steps, repainting the pixel each time. OnGUI keeps
 * drawing the last colour after the fade ends.
 */
#include "flow/change_page_effect.h"

#include "platform/render/gui.h"
#include "flow/modules.h"

namespace tv {

void ChangePageEffect::StartEffect(Rect loca, bool typeRun, Color color, int speed, int dura, int depth) {
  // A call made during a running fade is dropped, arguments and all.
  if (runEffect) return;
  location = Modules::SetPercentageRect(loca);
  runOpen = typeRun;
  colorChange = color;
  runColor = typeRun ? 0 : color.a;
  ChangeColor(Color(color.r, color.g, color.b, runColor));
  runTime = 0;
  duraEffect = dura;
  depthGui = depth;
  speedChange = speed;
  // With dura 0 the whole alpha goes in one step, without dividing by zero.
  stepColorA = dura != 0 ? colorChange.a / static_cast<float>(dura) : colorChange.a;
  runEffect = true;
}

void ChangePageEffect::ChangeColor(Color newColor) {
  if (!textureColor) textureColor = std::make_shared<Texture2D>(1, 1, "ChangePageEffect");
  textureColor->SetPixel(0, 0, newColor);
  textureColor->Apply();
}

void ChangePageEffect::FixedUpdate() {
  if (!runEffect) return;
  // Steps come every speedChange + 1 ticks: at 2, two ticks only count and the third moves the
  // alpha.
  if (runTime < speedChange) {
    ++runTime;
    return;
  }
  runTime = 0;
  // The step after the alpha has reached or passed its target clamps it there and ends the fade.
  if (runOpen) {
    if (runColor >= colorChange.a) {
      runColor = colorChange.a;
      runEffect = false;
    } else {
      runColor += stepColorA;
    }
  } else {
    if (runColor <= 0) {
      runColor = 0;
      runEffect = false;
    } else {
      runColor -= stepColorA;
    }
  }
  ChangeColor(Color(colorChange.r, colorChange.g, colorChange.b, runColor));
}

void ChangePageEffect::OnGUI() {
  GUI::depth = depthGui;
  // The texture is null until the first ChangeColor.
  if (textureColor) GUI::DrawTexture(location, textureColor);
}

}  // namespace tv
