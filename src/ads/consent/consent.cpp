/*
 * Queues work until the player's consent answer is in, and merges the consent service's state with
 * the stored answer into one ConsentInfo. OpenPrivacyChoices reopens the same gathering phase
 * around the options form, then tells the ad controller to reload.
 */
#include "ads/consent/consent.h"

#include "ads/ad_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace tv {

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Undetermined: return "undetermined";
    case ConsentStatus::NotRequired: return "not required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "undetermined";
}

std::string ToString(const FormError& error) {
  return "consent error " + std::to_string(error.ErrorCode) + ": " + error.Message;
}

void ConsentService::FinishGathering() {
  // Cleared before the callbacks run, so one that calls WhenGathered again is served at once, not
  // queued.
  gathering_ = false;
  std::vector<std::function<void()>> waiting;
  // Moving the list to a local lets a callback add new waiters without disturbing this loop.
  waiting.swap(waiting_);
  for (auto& then : waiting) then();
}

void ConsentService::WhenGathered(std::function<void()> then) {
  if (gathering_) waiting_.push_back(std::move(then));
  else then();
}

namespace {
// Text other than the two known answers counts as no answer.
ConsentAnswer StoredAnswer(PrefStore* store) {
  if (!store) return ConsentAnswer::None;
  const std::string v = store->GetString(kConsentAnswerKey, "");
  if (v == "accepted") return ConsentAnswer::Accepted;
  if (v == "declined") return ConsentAnswer::Declined;
  return ConsentAnswer::None;
}
}  // namespace

ConsentInfo ReadConsent(Engine& engine) {
  ConsentInfo info;
  info.answer = StoredAnswer(engine.Get<PrefStore>());
  if (const ConsentService* service = engine.Get<ConsentService>()) {
    info.status = service->GetConsentStatus();
    // The service's own answer overrides the stored one; if it has none, the stored answer stands.
    if (auto a = service->accepted()) info.answer = *a ? ConsentAnswer::Accepted : ConsentAnswer::Declined;
  } else if (info.answer != ConsentAnswer::None) {
    info.status = ConsentStatus::Obtained;
  }
  // NotRequired allows personalised ads even with a declined answer. Obtained with no recorded
  // answer allows them too, while Required and Undetermined do not.
  info.personalizedAds = info.status == ConsentStatus::NotRequired ||
                         (info.status == ConsentStatus::Obtained && info.answer != ConsentAnswer::Declined);
  return info;
}

bool PrivacyChoicesOffered(Engine& engine) {
  const ConsentService* service = engine.Get<ConsentService>();
  return service && service->PrivacyOptionsRequired();
}

void OpenPrivacyChoices(Engine& engine, std::function<void(bool shown)> done) {
  ConsentService* service = engine.Get<ConsentService>();
  if (!service || service->gathering()) {
    if (done) done(false);
    return;
  }
  // As while the first answer is asked for, no advertisement is requested until it is given.
  service->BeginGathering();
  service->ShowPrivacyOptionsForm([service, done = std::move(done)](std::optional<FormError> error) {
    // Comes before the error check so that a failed form also releases whatever waits on
    // gathering.
    service->FinishGathering();
    if (error) {
      Log::Warning("privacy choices: " + ToString(*error));
    } else if (AdController::instance) {
      AdController::instance->ConsentChanged();
    }
    if (done) done(!error);
  });
}

}  // namespace tv
