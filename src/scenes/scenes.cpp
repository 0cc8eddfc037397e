#include "scenes/scenes.h"

#include "platform/core/engine.h"

namespace tv {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("GameMain", BuildGameMainScene);
  engine.RegisterScene("GameMenu", BuildGameMenuScene);
  engine.RegisterScene("ListApp", BuildListAppScene);
  engine.RegisterScene("RenderDemo", BuildRenderDemoWithText);
}

}  // namespace tv
