// The UI's animatable properties: image and text tint channels and visibility.
#include <string>

#include "platform/animation/animation_properties.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace tv {

namespace {
// Each setter looks up G when it is called, so an object without that component is left alone.
template <class G>
void RegisterGraphic(const std::string& type) {
  const char* channels = "rgba";
  // Captured by value, i keeps its channel after the loop: "Image.color.g" writes color[1].
  for (int i = 0; i < 4; ++i)
    AnimationProperties::Register(type + ".color." + channels[i], [i](GameObject* o, float v) {
      if (auto* g = o->GetComponent<G>()) g->color[i] = v;
    });
  // The track carries a float, so visibility switches at one half: 0.5 still disables, 0.6
  // enables.
  AnimationProperties::Register(type + ".enabled", [](GameObject* o, float v) {
    if (auto* g = o->GetComponent<G>()) g->SetEnabled(v > 0.5f);
  });
}
}  // namespace

void RegisterUIAnimationProperties() {
  RegisterGraphic<Image>("Image");
  RegisterGraphic<Text>("Text");
}

}  // namespace tv
