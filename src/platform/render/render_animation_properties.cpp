// The renderer's animatable properties: a mesh renderer's visibility and its material's tint.
#include <string>

#include "platform/animation/animation_properties.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"

namespace tv {

// Each setter looks the MeshRenderer up anew when it is called, so an object without one is left
// alone.
void RegisterRenderAnimationProperties() {
  const char* channels = "rgba";
  for (int i = 0; i < 4; ++i)
    AnimationProperties::Register(std::string("MeshRenderer.material.color.") + channels[i],
                                  [i](GameObject* o, float v) {
                                    // material() gives this renderer its own copy first, so
                                    // animating the tint does not recolour other objects sharing
                                    // the material. Only the first slot is tinted.
                                    if (auto* r = o->GetComponent<MeshRenderer>())
                                      if (auto m = r->material()) m->color[i] = v;
                                  });
  // The float track acts as a switch: exactly 0.5 still means off.
  AnimationProperties::Register("MeshRenderer.enabled", [](GameObject* o, float v) {
    if (auto* r = o->GetComponent<MeshRenderer>()) r->SetEnabled(v > 0.5f);
  });
}

}  // namespace tv
