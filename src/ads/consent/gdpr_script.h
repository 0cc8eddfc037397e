#pragma once
// GDPRScript: the consent gate of the first scene. Before its first frame it turns the screen to
// portrait, schedules StartGame one second later, and asks the consent service to update the
// consent information. Two strands then run on their own:
//   timer:  StartGame, 1 s after start: the screen turns to orientationNow, nextScene loads
//   chain:  update -> (form available?) LoadConsentForm -> (status required?) show the form
//           -> (dismissed) LoadConsentForm again, holding the fresh form unshown
// The chain does not wait for the scene and the scene change does not wait for the chain: the
// chain's state lives in a record its callbacks share, so it carries on after the first scene
// (and this component) are gone. Any error is logged at error level and ends the chain.
// From waking to the chain's end the service reports itself gathering; the ad controller requests
// no advertisement before that (the fresh form loaded after a dismissal is outside it).
#include <memory>
#include <optional>
#include <string>

#include "ads/consent/consent.h"
#include "platform/core/component.h"
#include "platform/core/screen.h"

namespace tv {

class GDPRScript : public Component {
  TV_COMPONENT_NOCOPY(GDPRScript)
 public:
  /// The hashed identifier of the one test device the debug geography applies to.
  static constexpr const char* kTestDeviceHashedId = "5D2F8A41C97E0B36E4A1D8F0C3B67925";

  /// The orientation the game turns to when it leaves the first scene (set in the scene).
  ScreenOrientation orientationNow = ScreenOrientation::Portrait;
  /// The scene loaded when leaving.
  std::string nextScene = "Trademark";

  /// The consent chain: what the service's completions work on, shared with them.
  struct Chain {
    ConsentService* service = nullptr;
    /// The last consent form loaded.
    std::shared_ptr<ConsentForm> _consentForm;
  };

  /// Marks the consent gathering as begun, so that advertising set up in this scene waits for it.
  void Awake() override;
  void Start() override;
  void StartGame();
  void OnConsentInfoUpdated(std::optional<FormError> error) { OnConsentInfoUpdated(chain_, error); }
  void LoadConsentForm() { LoadConsentForm(chain_); }
  void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    OnLoadConsentForm(chain_, std::move(form), error);
  }
  void OnShowForm(std::optional<FormError> error) { OnShowForm(chain_, error); }

  /// The last consent form loaded, or nullptr.
  const std::shared_ptr<ConsentForm>& _consentForm() const { return chain_->_consentForm; }
  void DumpState(nlohmann::json& out) const override;

  // The chain's steps, callable after this component is gone.
  static void OnConsentInfoUpdated(const std::shared_ptr<Chain>& chain, std::optional<FormError> error);
  static void LoadConsentForm(const std::shared_ptr<Chain>& chain);
  static void OnLoadConsentForm(const std::shared_ptr<Chain>& chain, std::shared_ptr<ConsentForm> form,
                                std::optional<FormError> error);
  static void OnShowForm(const std::shared_ptr<Chain>& chain, std::optional<FormError> error);
  /// The chain has come to its end: advertising may be requested.
  static void Finish(const std::shared_ptr<Chain>& chain);

 private:
  std::shared_ptr<Chain> chain_ = std::make_shared<Chain>();
};

}  // namespace tv
