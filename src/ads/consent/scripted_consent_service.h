#pragma once
// A consent service whose answers a test chooses: the status it reports, whether a form is
// available, an error at the update, the load or the show, and how long the "user" takes to
// dismiss a shown form. Every call and completion is recorded in steps(), and every completion
// runs on the main thread at this subsystem's turn, `latency` game seconds after the call.
//
// TARVONA_CONSENT_SCRIPT picks it for a whole run (see ParseConsentScript).
#include <optional>
#include <string>
#include <vector>

#include "ads/consent/consent.h"
#include "ads/consent/consent_queue.h"
#include "platform/core/subsystem.h"

namespace tv {

struct ConsentScript {
  ConsentStatus status = ConsentStatus::NotRequired;  ///< reported after a successful update
  bool formAvailable = true;
  bool updateError = false, loadError = false, showError = false;
  float latency = 0;      ///< seconds from a call to its completion
  float userSeconds = 0;  ///< seconds the user keeps a shown form open
  /// Status after the user dismissed a form (the SDK's answer once the user chose).
  ConsentStatus statusAfterShow = ConsentStatus::Obtained;
};

/// Reads a script from words separated by commas: "not-required", "required", "obtained",
/// "undetermined", "no-form", "update-error", "load-error", "show-error", "latency=S", "user=S".
/// False with `error` naming the first word it does not know.
bool ParseConsentScript(const std::string& text, ConsentScript& out, std::string& error);

class ScriptedConsentService : public ConsentService, public Subsystem {
 public:
  ScriptedConsentService(Engine& engine, ConsentScript script) : engine_(engine), script_(script) {}

  void Update(const ConsentRequestParameters& request, ConsentDone done) override;
  bool IsConsentFormAvailable() const override { return updated_ && script_.formAvailable; }
  ConsentStatus GetConsentStatus() const override { return status_; }
  void LoadConsentForm(LoadDone done) override;
  void DumpState(nlohmann::json& out) const override;

  void BeginFrame(Engine&) override;

  const std::vector<std::string>& steps() const { return steps_; }
  /// The request of the last update.
  const std::optional<ConsentRequestParameters>& lastRequest() const { return lastRequest_; }
  /// A shown form has not been dismissed yet.
  bool formOpen() const { return formOpen_; }
  /// Forms loaded so far.
  int formsLoaded() const { return formsLoaded_; }

  void Show(ConsentDone done);

 private:
  void Step(const std::string& s);
  double Later(float seconds) const;

  Engine& engine_;
  ConsentScript script_;
  ConsentStatus status_ = ConsentStatus::Undetermined;
  bool updated_ = false;
  bool formOpen_ = false;
  int formsLoaded_ = 0;
  std::optional<ConsentRequestParameters> lastRequest_;
  ConsentQueue queue_;
  std::vector<std::string> steps_;
};

/// Installs it into the frame loop and offers it as engine.Get<ConsentService>().
ScriptedConsentService* InstallScriptedConsent(Engine& engine, ConsentScript script);

}  // namespace tv
