/*
 * Runs the consent steps alongside a delayed change to the next scene. Awake opens the gathering,
 * Start requests the update, and each completion starts the next step: load the form, show it if
 * required, finish. The steps are static and share a Chain that the callbacks keep alive, so they
 * can go on after this component is gone with its scene.
 */
#include "ads/consent/gdpr_script.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/device.h"

namespace tv {

void GDPRScript::Awake() {
  // Opened before Start, so that advertisement requests already wait when the update is asked for.
  if (ConsentService* service = engine().Get<ConsentService>()) service->BeginGathering();
}

void GDPRScript::Start() {
  engine().screen().orientation = ScreenOrientation::Portrait;
  Bind("StartGame", [this] { StartGame(); });
  // Scheduled before the consent steps and independent of them: the next scene loads even while
  // the form is open or when there is no service.
  Invoke("StartGame", 1);

  ConsentDebugSettings debug;
  debug.debugGeography = DebugGeography::EEA;
  debug.testDeviceHashedIds = {kTestDeviceHashedId};
  ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.consentDebugSettings = debug;

  chain_->service = engine().Get<ConsentService>();
  if (!chain_->service) {
    Log::Warning("GDPRScript: no consent service on this device; the consent step is skipped");
    return;
  }
  std::shared_ptr<Chain> chain = chain_;
  chain->service->Update(request, [chain](std::optional<FormError> error) { OnConsentInfoUpdated(chain, error); });
}

void GDPRScript::StartGame() {
  engine().screen().orientation = orientationNow;
  engine().LoadScene(nextScene);
}

void GDPRScript::OnConsentInfoUpdated(const std::shared_ptr<Chain>& chain, std::optional<FormError> error) {
  if (error) {
    Log::Error("GDPRScript: updating the consent information failed: " + ToString(*error));
    return Finish(chain);
  }
  if (chain->service->IsConsentFormAvailable()) LoadConsentForm(chain);
  else Finish(chain);
}

// May be called more than once per chain; the check on gathering() makes later calls do nothing.
void GDPRScript::Finish(const std::shared_ptr<Chain>& chain) {
  if (chain->service && chain->service->gathering()) chain->service->FinishGathering();
}

void GDPRScript::LoadConsentForm(const std::shared_ptr<Chain>& chain) {
  if (!chain->service) return;
  chain->service->LoadConsentForm([chain](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    OnLoadConsentForm(chain, std::move(form), error);
  });
}

void GDPRScript::OnLoadConsentForm(const std::shared_ptr<Chain>& chain, std::shared_ptr<ConsentForm> form,
                                   std::optional<FormError> error) {
  if (error) {
    Log::Error("GDPRScript: loading the consent form failed: " + ToString(*error));
    return Finish(chain);
  }
  chain->_consentForm = std::move(form);
  // At a first launch in the region the status is Required and the form is shown. After the answer
  // it is Obtained, so the form loaded next is only held, which ends the cycle.
  if (chain->service->GetConsentStatus() == ConsentStatus::Required && chain->_consentForm)
    chain->_consentForm->Show([chain](std::optional<FormError> e) { OnShowForm(chain, e); });
  else
    Finish(chain);
}

void GDPRScript::OnShowForm(const std::shared_ptr<Chain>& chain, std::optional<FormError> error) {
  // Comes before the reload, so waiting requests are not held up by the spare form. After an error
  // nothing is reloaded: the status could still be Required, and the new form would be shown
  // straight away.
  Finish(chain);
  if (error) {
    Log::Error("GDPRScript: showing the consent form failed: " + ToString(*error));
    return;
  }
  // A fresh form is loaded and held for later, not shown.
  LoadConsentForm(chain);
}

void GDPRScript::DumpState(nlohmann::json& out) const {
  auto& g = out["gdpr"];
  g["orientationNow"] = ToString(orientationNow);
  g["nextScene"] = nextScene;
  g["holdsForm"] = static_cast<bool>(chain_->_consentForm);
}

}  // namespace tv
