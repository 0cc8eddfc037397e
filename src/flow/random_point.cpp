// The placing and screen-fitting decorations: RandomPoint, ResizeAllUI, ResetAspect.
#include "flow/random_point.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "platform/ui/ui_rect.h"

namespace tv {

void RandomPoint::Start() {
  transform().SetLocalPosition(Vec3(Random::Range(pointA.x, pointB.x), Random::Range(pointA.y, pointB.y),
                                    Random::Range(pointA.z, pointB.z)));
}

float ResizeAllUI::ResizedX(float x, int w, int h) {
  // Fixed to the 800 x 480 design screen, whatever the reference size in Modules says.
  const float ratio = (static_cast<float>(h) / 480.0f) / (static_cast<float>(w) / 800.0f);
  return x - (ratio - 1) * x;
}

void ResizeAllUI::Start() {
  // The UI rectangle and the transform share the object's scale here.
  Vec3 s = transform().localScale();
  s.x = ResizedX(s.x, engine().screen().width, engine().screen().height);
  transform().SetLocalScale(s);
}

void ResetAspect::Awake() {
  if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->SetAspect(kAspect);
}

}  // namespace tv
