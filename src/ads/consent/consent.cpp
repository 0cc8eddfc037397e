#include "ads/consent/consent.h"

#include "platform/core/engine.h"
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
  gathering_ = false;
  std::vector<std::function<void()>> waiting;
  waiting.swap(waiting_);
  for (auto& then : waiting) then();
}

void ConsentService::WhenGathered(std::function<void()> then) {
  if (gathering_) waiting_.push_back(std::move(then));
  else then();
}

namespace {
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
    if (auto a = service->accepted()) info.answer = *a ? ConsentAnswer::Accepted : ConsentAnswer::Declined;
  } else if (info.answer != ConsentAnswer::None) {
    info.status = ConsentStatus::Obtained;
  }
  info.personalizedAds = info.status == ConsentStatus::NotRequired ||
                         (info.status == ConsentStatus::Obtained && info.answer != ConsentAnswer::Declined);
  return info;
}

}  // namespace tv
