/*
 * Runs a scene exit in two stages linked by activeClick: ChangeLevel starts the cover, then
 * FixedUpdate polls the fade and requests the load once it no longer runs. The delayed call set up
 * in Start and a pointer press seen in Update both lead to ChangeLevel, so whichever comes second
 * finds activeClick set and returns.
 */
#include "flow/change_scene.h"

#include <nlohmann/json.hpp>

#include "flow/change_page_effect.h"
#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "flow/modules.h"

namespace tv {

void ChangeScene::Start() {
  Bind("ChangeLevel", [this] { ChangeLevel(); });
  ani = gameObject()->GetComponent<Animation>();
  if (!ani || !aniRun) return;
  // The clip holds its last pose while the scene waits.
  if (AnimationState* s = ani->GetState(aniRun->name)) s->wrapMode = WrapMode::ClampForever;
  aniRun->wrapMode = WrapMode::ClampForever;
  time = aniRun->length;
  Invoke("ChangeLevel", time + timeMore);
}

void ChangeScene::Update() {
  const InputState* in = engine().Get<InputState>();
  if (!activeClick && in && in->pointerDown) ChangeLevel();
}

void ChangeScene::ChangeLevel() {
  // While another fade runs the request is dropped, not queued; activeClick stays false, so a
  // later tap can still get through.
  if (activeClick || !Modules::EffectPageIsDone(&transform())) return;
  Modules::EffectClosePage(&transform());
  activeClick = true;
  Log::Trace("ChangeScene cover started");
}

void ChangeScene::FixedUpdate() {
  if (!activeClick || loading_) return;
  const auto* fade = gameObject()->GetComponent<ChangePageEffect>();
  if (!fade || !fade->runEffect) {
    // Once: the load replaces this scene at the end of the frame.
    loading_ = true;
    engine().LoadScene(Modules::nameNextScene);
  }
}

void ChangeScene::DumpState(nlohmann::json& out) const {
  auto& s = out["changeScene"];
  s["time"] = time;
  s["timeMore"] = timeMore;
  s["activeClick"] = activeClick;
}

}  // namespace tv
