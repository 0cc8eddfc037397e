#include "scenes/scenes.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tv {

void RegisterScenes(Engine& engine) {
  engine.RegisterScene("GameMain", BuildGameMainScene);
  // Temporary: replaced by the real menu scene when it is built.
  engine.RegisterScene("GameMenu", BuildGameMenuPlaceholderScene);
  engine.RegisterScene("RenderDemo", BuildRenderDemoWithText);
}

void BuildGameMenuPlaceholderScene(Engine& e) {
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = Color(0.1f, 0.07f, 0.06f, 1);
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = e.CreateObject("Title", &canvas->transform());
  UIRect::Stretch(*label->AddComponent<UIRect>());
  auto* t = label->AddComponent<Text>();
  t->text = "GameMenu";
  t->fontSize = 48;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
}

}  // namespace tv
