#include "app/state_dump.h"

#include "platform/core/engine.h"

namespace tv {

nlohmann::json DumpState(const Engine& engine) {
  nlohmann::json out = nlohmann::json::object();
  out["scene"] = engine.activeScene();
  out["time"] = engine.time().time;
  out["frames"] = engine.time().frameCount;
  for (const auto& obj : engine.objects()) {
    if (obj->destroyRequested() || !obj->activeInHierarchy()) continue;
    for (const auto& c : obj->components())
      if (c->isActiveAndEnabled()) c->DumpState(out);
  }
  return out;
}

}  // namespace tv
