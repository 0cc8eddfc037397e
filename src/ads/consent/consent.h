#pragma once
// The user-consent service the consent gate talks to, as a phone's consent SDK offers it: debug
// settings and request parameters, an update of the consent information, whether a form is
// available, the consent status, loading a form and showing it. Completions always arrive later,
// on the main thread, from the service's own turn in the frame loop (never inside the call).
//
// ReadConsent is what the ad controller asks before it requests advertisements.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "storage/stored_keys.h"

namespace tv {

class Engine;

enum class ConsentStatus { Undetermined, NotRequired, Required, Obtained };
const char* ToString(ConsentStatus status);

/// Where the consent service pretends the device is, for the listed test devices only.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  /// Hashed identifiers of the devices the debug geography applies to (32 upper-case hex digits).
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

/// An error reported by the consent service.
struct FormError {
  int ErrorCode = 0;
  std::string Message;
};
std::string ToString(const FormError& error);

using ConsentDone = std::function<void(std::optional<FormError>)>;

/// A loaded consent form; it can be shown once.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  /// Shows the form; `done` runs when the player dismissed it (or it could not be shown).
  virtual void Show(ConsentDone done) = 0;
};

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  virtual void Update(const ConsentRequestParameters& request, ConsentDone done) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
  using LoadDone = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
  virtual void LoadConsentForm(LoadDone done) = 0;

  /// What the player answered on the form, when the service knows it (desktop form).
  virtual std::optional<bool> accepted() const { return std::nullopt; }

  // Privacy choices: where the consent form applies, the player may open it again at any time
  // after the first launch (from Settings) and change the answer.
  /// Whether the form applies here, so the game must offer a way back to it.
  virtual bool PrivacyOptionsRequired() const { return false; }
  /// Shows the form again; `done` runs once the player answered (or with the error when it could
  /// not be shown: none applies here, or a form is already on the screen).
  virtual void ShowPrivacyOptionsForm(ConsentDone done) {
    if (done) done(FormError{5, "privacy choices do not apply here"});
  }
  /// Adds the service's state (status, steps so far, an open form) to the state dump.
  virtual void DumpState(nlohmann::json& out) const = 0;

  // Gathering: the consent gate's chain from its update to its end (an error, no form, a status
  // that needs no form, the form dismissed). As with a phone's ad SDK, no advertisement may be
  // requested while it runs: the ad controller waits for its end.
  void BeginGathering() { gathering_ = true; }
  /// Ends the gathering and runs what waited for it, in the order it came.
  void FinishGathering();
  bool gathering() const { return gathering_; }
  /// Runs `then` at once when no gathering runs, else when it ends.
  void WhenGathered(std::function<void()> then);

 private:
  bool gathering_ = false;
  std::vector<std::function<void()>> waiting_;
};

/// The player's answer as our own form stores it in the preference store.
enum class ConsentAnswer { None, Accepted, Declined };
/// Preference key of the stored answer: "accepted" or "declined".
inline constexpr const char* kConsentAnswerKey = stored::kConsentAnswer.name;

/// What the ad controller needs to know about consent.
struct ConsentInfo {
  ConsentStatus status = ConsentStatus::Undetermined;
  ConsentAnswer answer = ConsentAnswer::None;
  /// Personalised advertisements are allowed: consent is not required, or the player accepted.
  bool personalizedAds = false;
};

/// The consent as known now: from the installed consent service (engine.Get<ConsentService>()),
/// else from the stored answer alone (status Obtained when there is one, else Undetermined).
ConsentInfo ReadConsent(Engine& engine);

/// Whether the installed consent service offers privacy choices (the Settings entry shows).
bool PrivacyChoicesOffered(Engine& engine);
/// Opens the consent form again for the player's privacy choices. No advertisement is asked for
/// while it is open; once answered, the ads loaded under the old answer are loaded again under
/// the new one (so the answer holds from then on), and `done` runs with whether it was shown.
void OpenPrivacyChoices(Engine& engine, std::function<void(bool shown)> done = {});

}  // namespace tv
