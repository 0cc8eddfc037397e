/*
 * Fires named triggers on the overlay's state machine and changes scenes behind it. Leaving takes
 * two steps: the three-argument ChangePage starts a coroutine, which after its wait calls the
 * one-argument form that loads or quits. Without an animator the triggers are dropped, yet the
 * scene still changes.
 */
#include "flow/change_effect.h"

#include "flow/page_protocol.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace tv {

namespace {
/// The wait between the closing animation's start and the scene change, in game seconds.
constexpr float kLeaveDelay = 0.25f;
}  // namespace

void ChangeEffect::Fire(const char* trigger) {
  if (EffectAni) EffectAni->SetTrigger(trigger);
}

void ChangeEffect::OpenPage() { Fire(page::kOpenPage); }
void ChangeEffect::ClosePage(bool) { Fire(page::kClosePage); }
void ChangeEffect::OpenBlur() { Fire(page::kBlurOpen); }
void ChangeEffect::CloseBlur() { Fire(page::kBlurClose); }

void ChangeEffect::ChangePage(const std::string& nameLevel, bool, bool alowFade) {
  // Nothing waits for this animation to end: the fixed delay alone times the load, with or without
  // the fade.
  if (alowFade) ClosePage(false);
  StartCoroutine(WaitClosedADS(nameLevel));
}

void ChangeEffect::ChangePage(const std::string& nameLevel) {
  if (nameLevel.empty())
    engine().Quit();
  else
    engine().LoadScene(nameLevel);
}

// The name is taken by value because the coroutine still needs it after the caller's string may be
// gone.
Routine ChangeEffect::WaitClosedADS(std::string nameLevel) {
  co_await WaitForSeconds{kLeaveDelay};
  ChangePage(nameLevel);
}

Routine ChangeEffect::WaitClosedADS() {
  co_await WaitForSeconds{kLeaveDelay};
  OpenPage();
}

bool ChangeEffect::IsDone() {
  const Image* image = gameObject()->GetComponent<Image>();
  if (image && !image->enabled()) return true;
  return EffectAni && EffectAni->GetCurrentStateName() == page::kChangePageBlurOpenIdle;
}

}  // namespace tv
