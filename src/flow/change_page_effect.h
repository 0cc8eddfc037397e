#pragma once
// ChangePageEffect: a plain colour fade drawn in the GUI pass over a rectangle of the screen, its
// alpha stepped in physics steps: one colour step every speedChange + 1 steps.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

class ChangePageEffect : public Component {
  TV_COMPONENT_NOCOPY(ChangePageEffect)
 public:
  Rect location{0, 0, 800, 480};  ///< screen pixels once a fade has started
  Color colorChange{0, 0, 0, 1};  ///< its alpha is the cover's full strength
  float runColor = 0;             ///< alpha drawn now
  int speedChange = 10;           ///< physics steps between two colour steps
  int runTime = 0;
  int duraEffect = 300;           ///< colour steps a fade is divided into
  float stepColorA = 1;           ///< alpha per colour step
  TexturePtr textureColor;        ///< the colour drawn, made on first use
  bool runEffect = false;
  int depthGui = 1;
  bool runOpen = true;            ///< true covers (alpha rises), false reveals (alpha falls)

  /// Starts a fade; ignored while one runs. `loca` is in reference units.
  void StartEffect(Rect loca, bool typeRun, Color color, int speed, int dura, int depth);
  void ChangeColor(Color newColor);
  bool IsDone() const { return !runEffect; }

  void FixedUpdate() override;
  void OnGUI() override;
};

}  // namespace tv
