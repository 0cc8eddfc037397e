// The shared colour-fade entry points of Modules, beside the fade they drive.
#include "flow/change_page_effect.h"
#include "platform/core/game_object.h"
#include "flow/modules.h"

namespace tv {

namespace {
void StartPageFade(Transform* tran, bool cover) {
  if (!tran) return;
  GameObject* obj = tran->gameObject();
  auto* fade = obj->GetComponent<ChangePageEffect>();
  // The component is added once and then reused, so later fades on this object share its state.
  if (!fade) fade = obj->AddComponent<ChangePageEffect>();
  // Ten colour steps, one every 1 + 1 = 2 physics steps, make a fade of about 20 physics steps.
  fade->StartEffect(Rect{0, 0, Modules::KTCScenes.x, Modules::KTCScenes.y}, cover, Color(0, 0, 0, 1), 1, 10, -1);
}
}  // namespace

void Modules::EffectOpenPage(Transform* tran) { StartPageFade(tran, false); }
void Modules::EffectClosePage(Transform* tran) { StartPageFade(tran, true); }

bool Modules::EffectPageIsDone(Transform* tran) {
  if (!tran) return true;
  const auto* fade = tran->gameObject()->GetComponent<ChangePageEffect>();
  // An object that has never faded counts as done, which lets ChangeScene start its first cover.
  return !fade || fade->IsDone();
}

}  // namespace tv
