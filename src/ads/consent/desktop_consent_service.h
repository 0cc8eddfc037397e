#pragma once
// The desktop's consent service: our own consent form, drawn by the game.
//
//   status     undetermined until the first update; then obtained when the preference store holds
//              an answer ("consentAnswer"), required when the player's region lies in the
//              European Economic Area, else not required
//   region     TARVONA_REGION (two letters, e.g. "DE") when set, else the system locale's country;
//              a request's debug geography applies only when this device is one of its listed
//              test devices, and a desktop has no advertising identifier, so it never is
//   form       a modal panel over whatever scene is up, in the stored language ("strLang"): a
//              short privacy text with Accept and Decline. While it is open the scene receives no
//              pointer, touch, back key or UI command. The answer is stored and flushed at once.
//
// Completions run on the main thread, at this subsystem's turn (the frame after the call).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/consent/consent.h"
#include "ads/consent/consent_queue.h"
#include "platform/core/ref.h"
#include "platform/core/subsystem.h"
#include "platform/input/input.h"

namespace tv {

class ConsentFormView;
class PrefStore;

/// True for the two-letter codes of the European Economic Area (the EU, Iceland, Liechtenstein,
/// Norway).
bool IsEeaRegion(const std::string& region);

class DesktopConsentService : public ConsentService, public Subsystem {
 public:
  /// `region` as the setting gives it ("" to ask the system); `deviceHashedId` is this device's
  /// advertising identifier hashed, "" when it has none (desktops).
  DesktopConsentService(Engine& engine, PrefStore& store, std::string region, std::string deviceHashedId = "");
  ~DesktopConsentService() override;

  void Update(const ConsentRequestParameters& request, ConsentDone done) override;
  bool IsConsentFormAvailable() const override { return updated_; }
  ConsentStatus GetConsentStatus() const override;
  void LoadConsentForm(LoadDone done) override;
  std::optional<bool> accepted() const override;
  /// Where the form applies: in the European Economic Area (as the last update found, or the
  /// region before any update).
  bool PrivacyOptionsRequired() const override { return updated_ ? eea_ : IsEeaRegion(region_); }
  void ShowPrivacyOptionsForm(ConsentDone done) override;
  void DumpState(nlohmann::json& out) const override;

  void BeginFrame(Engine& engine) override;
  void EndFrame(Engine& engine) override;

  /// The form on the screen now, or nullptr.
  ConsentFormView* openForm() const;
  const std::string& region() const { return region_; }

  // Called by the form.
  void Show(ConsentDone done);
  void Answer(bool accept);
  void Fail(ConsentDone done, FormError error);

 private:
  void Step(const std::string& step);
  void CaptureInput();

  Engine& engine_;
  PrefStore& store_;
  std::string region_;
  std::string deviceHashedId_;
  bool updated_ = false;
  bool eea_ = false;
  ConsentQueue queue_;
  ConsentDone showDone_;
  Ref<ConsentFormView> view_;
  std::vector<std::string> steps_;
  int pressed_ = -1;  ///< index of the form button the pointer went down on
  std::vector<Touch> heldTouches_;  ///< this frame's touches, kept from the scene
  bool hidden_ = false;
};

/// Installs the desktop consent service into the engine's frame loop (after input) and offers it
/// as engine.Get<ConsentService>(). `region` as above.
DesktopConsentService* InstallDesktopConsent(Engine& engine, PrefStore& store, std::string region);

}  // namespace tv
