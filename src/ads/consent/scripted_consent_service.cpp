/*
 * Answers consent requests from a script. Update, LoadConsentForm and Show each record a step and
 * post their answer to queue_ with a due time on the game clock, and BeginFrame runs the queue
 * against that clock. An answer changes updated_, status_ or formOpen_ before it calls back, so a
 * callback that asks the service sees the new state. A load succeeds only after an update has, and
 * the form it hands out leads back to Show on the same service.
 */
#include "ads/consent/scripted_consent_service.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {

namespace {

// Holds a plain reference: callers may share the form for as long as they like, but must not show
// it once the service is gone.
class ScriptedForm : public ConsentForm {
 public:
  explicit ScriptedForm(ScriptedConsentService& s) : service_(s) {}
  void Show(ConsentDone done) override { service_.Show(std::move(done)); }

 private:
  ScriptedConsentService& service_;
};

bool ParseSeconds(const std::string& word, const std::string& name, float& out) {
  if (word.rfind(name + "=", 0) != 0) return false;
  try {
    size_t used = 0;
    const std::string v = word.substr(name.size() + 1);
    // stof throws on "abc", hence the catch, and stops early on "2s", where used is 1 of 2
    // characters and the word is refused.
    out = std::stof(v, &used);
    return used == v.size() && out >= 0 && out < 3600;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Fills a local script first, so out keeps its old value when a word is refused. Empty words are
// skipped and a later status word replaces an earlier one.
bool ParseConsentScript(const std::string& text, ConsentScript& out, std::string& error) {
  ConsentScript s;
  std::stringstream in(text);
  std::string word;
  while (std::getline(in, word, ',')) {
    if (word.empty()) continue;
    if (word == "not-required") s.status = ConsentStatus::NotRequired;
    else if (word == "required") s.status = ConsentStatus::Required;
    else if (word == "obtained") s.status = ConsentStatus::Obtained;
    else if (word == "undetermined") s.status = ConsentStatus::Undetermined;
    else if (word == "no-form") s.formAvailable = false;
    else if (word == "update-error") s.updateError = true;
    else if (word == "load-error") s.loadError = true;
    else if (word == "show-error") s.showError = true;
    else if (ParseSeconds(word, "latency", s.latency) || ParseSeconds(word, "user", s.userSeconds)) continue;
    else {
      error = "unknown consent script word \"" + word + "\"";
      return false;
    }
  }
  out = s;
  return true;
}

void ScriptedConsentService::BeginFrame(Engine&) { queue_.Run(engine_.time().time); }

double ScriptedConsentService::Later(float seconds) const { return engine_.time().time + seconds; }

void ScriptedConsentService::Step(const std::string& s) {
  steps_.push_back(s);
  Log::Trace("consent " + s);
}

void ScriptedConsentService::Update(const ConsentRequestParameters& request, ConsentDone done) {
  Step("update requested");
  lastRequest_ = request;
  queue_.Post(Later(script_.latency), [this, done = std::move(done)] {
    if (script_.updateError) {
      Step("update failed");
      if (done) done(FormError{1, "scripted update error"});
      return;
    }
    // Set only on success: after a failed first update no form is available and a load fails too.
    updated_ = true;
    status_ = script_.status;
    Step(std::string("updated: ") + ToString(status_));
    if (done) done(std::nullopt);
  });
}

void ScriptedConsentService::LoadConsentForm(LoadDone done) {
  Step("form load requested");
  queue_.Post(Later(script_.latency), [this, done = std::move(done)] {
    if (script_.loadError || !updated_) {
      Step("form load failed");
      if (done) done(nullptr, FormError{2, "scripted load error"});
      return;
    }
    ++formsLoaded_;
    Step("form loaded");
    if (done) done(std::make_shared<ScriptedForm>(*this), std::nullopt);
  });
}

void ScriptedConsentService::Show(ConsentDone done) {
  Step("form show requested");
  if (script_.showError) {
    queue_.Post(Later(script_.latency), [this, done = std::move(done)] {
      Step("form show failed");
      if (done) done(FormError{3, "scripted show error"});
    });
    return;
  }
  // Open from the call itself, without waiting for the latency; the scripted show error returns
  // above and leaves both this and the status as they were.
  formOpen_ = true;
  queue_.Post(Later(script_.userSeconds), [this, done = std::move(done)] {
    formOpen_ = false;
    status_ = script_.statusAfterShow;
    Step("form dismissed");
    if (done) done(std::nullopt);
  });
}

void ScriptedConsentService::DumpState(nlohmann::json& out) const {
  out["service"] = "scripted";
  out["status"] = ToString(status_);
  out["steps"] = steps_;
  out["formOpen"] = formOpen_;
  out["formsLoaded"] = formsLoaded_;
}

ScriptedConsentService* InstallScriptedConsent(Engine& engine, ConsentScript script) {
  auto service = std::make_unique<ScriptedConsentService>(engine, script);
  // Taken before the move, which leaves service empty; the engine owns the object from then on.
  ScriptedConsentService* raw = service.get();
  engine.AddSubsystem(std::move(service));
  engine.Provide<ConsentService>(raw);
  return raw;
}

}  // namespace tv
