/*
 * Answers the consent calls from the stored preference and a region code, and steers the form's
 * input itself. Update, LoadConsentForm and Fail post their completions to the queue, which
 * BeginFrame runs; Show keeps its completion until Answer has stored the choice, and then that is
 * posted too. While a form is open, CaptureInput takes the frame's input away from the scene and
 * EndFrame gives the touches back. A form can be loaded only once an update has completed.
 */
#include "ads/consent/desktop_consent_service.h"

#include <algorithm>
#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

#include "ads/consent/consent_form_view.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "storage/stored_keys.h"

namespace tv {

namespace {

// The 27 member states of the European Union and Iceland, Liechtenstein and Norway. Greece is
// "GR" in locales (ISO 3166); the EU's own "EL" is accepted too.
constexpr std::array<const char*, 31> kEea = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
                                              "GR", "EL", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL",
                                              "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO"};

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

/// A form loaded from this service: shows itself through the service.
class DesktopForm : public ConsentForm {
 public:
  explicit DesktopForm(DesktopConsentService& service) : service_(service) {}
  void Show(ConsentDone done) override {
    if (shown_) {
      // A form is shown once; the caller loads a fresh one for the next time.
      service_.Fail(std::move(done), FormError{3, "this consent form has already been shown"});
      return;
    }
    // Set before the service is asked, so a form counts as used even when the service refuses it
    // because another one is open.
    shown_ = true;
    service_.Show(std::move(done));
  }

 private:
  DesktopConsentService& service_;
  bool shown_ = false;
};

}  // namespace

// Letter case does not matter but the whole code must match: "de" is found, "DE-BY" and an empty
// string are not.
bool IsEeaRegion(const std::string& region) {
  const std::string r = Upper(region);
  return std::find_if(kEea.begin(), kEea.end(), [&](const char* c) { return r == c; }) != kEea.end();
}

DesktopConsentService::DesktopConsentService(Engine& engine, PrefStore& store, std::string region,
                                             std::string deviceHashedId)
    : engine_(engine), store_(store), region_(Upper(std::move(region))), deviceHashedId_(std::move(deviceHashedId)) {}

DesktopConsentService::~DesktopConsentService() = default;

void DesktopConsentService::Step(const std::string& step) {
  steps_.push_back(step);
  Log::Trace("consent " + step);
}

void DesktopConsentService::Update(const ConsentRequestParameters& request, ConsentDone done) {
  Step("update requested");
  bool eea = IsEeaRegion(region_);
  const auto& ids = request.consentDebugSettings.testDeviceHashedIds;
  // An empty identifier never counts as a test device, whatever the list holds; the region alone
  // then decides.
  const bool testDevice = !deviceHashedId_.empty() && std::find(ids.begin(), ids.end(), deviceHashedId_) != ids.end();
  if (testDevice && request.consentDebugSettings.debugGeography != DebugGeography::Disabled)
    eea = request.consentDebugSettings.debugGeography == DebugGeography::EEA;
  // The result is worked out now but applied only when the queue runs, so the status does not
  // change inside the call. Both fields are set before `done` runs, because `done` may ask for the
  // status at once.
  queue_.Post(engine_.time().time, [this, eea, done = std::move(done)] {
    updated_ = true;
    eea_ = eea;
    Step(std::string("updated: ") + ToString(GetConsentStatus()));
    if (done) done(std::nullopt);
  });
}

ConsentStatus DesktopConsentService::GetConsentStatus() const {
  // An answer given at an earlier launch is known before this launch's update, as a phone's
  // consent service keeps it between launches (a scene opened directly runs no update at all).
  if (!updated_) return accepted() ? ConsentStatus::Obtained : ConsentStatus::Undetermined;
  // Obtained means answered, not agreed. The test asks whether the optional holds a value, so a
  // stored "declined" gives Obtained as well; only with no answer does the region choose between
  // Required and NotRequired.
  if (accepted()) return ConsentStatus::Obtained;
  return eea_ ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

// Any other stored value counts as no answer, so the form may be asked for again.
std::optional<bool> DesktopConsentService::accepted() const {
  const std::string v = store_.GetString(kConsentAnswerKey, "");
  if (v == "accepted") return true;
  if (v == "declined") return false;
  return std::nullopt;
}

void DesktopConsentService::LoadConsentForm(LoadDone done) {
  Step("form load requested");
  queue_.Post(engine_.time().time, [this, done = std::move(done)] {
    // Checked when the queue runs and not at the call: a load requested right after Update still
    // succeeds, since completions run in posting order and the update's comes first.
    if (!updated_) {
      Step("form load failed");
      if (done) done(nullptr, FormError{2, "the consent information has not been updated"});
      return;
    }
    Step("form loaded");
    if (done) done(std::make_shared<DesktopForm>(*this), std::nullopt);
  });
}

// Failures go through the queue as well, so a caller never gets its completion inside its own
// call.
void DesktopConsentService::Fail(ConsentDone done, FormError error) {
  Step("form show failed");
  queue_.Post(engine_.time().time, [done = std::move(done), error] {
    if (done) done(error);
  });
}

void DesktopConsentService::Show(ConsentDone done) {
  // One form at a time: a second one would overwrite showDone_, and the first caller would never
  // hear back.
  if (view_) {
    Fail(std::move(done), FormError{4, "a consent form is already on the screen"});
    return;
  }
  Step("form shown");
  showDone_ = std::move(done);
  const int language = store_.GetInt(stored::kLanguage, 0);
  view_ = ConsentFormView::Open(engine_, language, [this](bool accept) { Answer(accept); })->ref<ConsentFormView>();
}

void DesktopConsentService::Answer(bool accept) {
  // The answer is stored and flushed before the completion is posted, so the caller already sees
  // the status Obtained when it runs.
  store_.SetString(kConsentAnswerKey, accept ? "accepted" : "declined");
  store_.Save();
  Step(accept ? "form accepted" : "form declined");
  if (ConsentFormView* v = view_.get()) v->Close();
  // Dropped at once, although the object lives until the end of the frame; from here on input is
  // no longer captured and another form may be shown.
  view_.reset();
  pressed_ = -1;
  ConsentDone done = std::move(showDone_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  showDone_ = nullptr;
  queue_.Post(engine_.time().time, [done] {
    if (done) done(std::nullopt);
  });
}

void DesktopConsentService::ShowPrivacyOptionsForm(ConsentDone done) {
  Step("privacy options requested");
  if (!PrivacyOptionsRequired()) {
    Fail(std::move(done), FormError{5, "privacy choices do not apply here"});
    return;
  }
  // Goes straight to Show without loading a form first; the new answer replaces the stored one.
  Show(std::move(done));
}

ConsentFormView* DesktopConsentService::openForm() const { return view_.get(); }

void DesktopConsentService::CaptureInput() {
  ConsentFormView* view = view_.get();
  InputState* in = engine_.Get<InputState>();
  if (!view || !in) return;
  // A tap on one of the form's buttons answers it; the scene behind sees nothing of the input.
  UISystem* ui = engine_.Get<UISystem>();
  Button* buttons[2] = {view->accept, view->decline};
  // Gives 0 for Accept, 1 for Decline and -1 for neither. The rectangle is read only after
  // ScreenRect has succeeded and filled it.
  auto hit = [&](Vec2 p) {
    for (int i = 0; i < 2; ++i) {
      Rect r;
      if (ui && buttons[i] && ui->ScreenRect(buttons[i]->gameObject(), r) && r.x <= p.x && p.x <= r.x + r.width &&
          r.y <= p.y && p.y <= r.y + r.height)
        return i;
    }
    return -1;
  };
  if (in->pointerDown) pressed_ = hit(in->pointerPosition);
  // Copied out because the flags are cleared below, before the release is judged.
  const bool release = in->pointerUp;
  const Vec2 at = in->pointerPosition;
  std::vector<std::string> clicks;
  for (const auto& c : in->pendingClicks)
    if (c == kConsentAcceptCommand || c == kConsentDeclineCommand)
      clicks.push_back(c);
    else
      Log::Warning("consent form open: UI command \"" + c + "\" not delivered");
  in->pendingClicks = std::move(clicks);
  // The touches go back at the end of the frame: the input system follows its fingers from frame
  // to frame, and a finger it lost would never be lifted.
  heldTouches_ = std::move(in->touches);
  // Tells EndFrame that touches are to be put back; the pointer flags and the back key stay
  // cleared for this frame.
  hidden_ = true;
  in->touches.clear();
  in->pointerDown = in->pointerUp = in->pointerHeld = false;
  in->backReleased = false;
  if (release) {
    const int i = hit(at);
    const int was = pressed_;
    // Reset before Press, whose handler may close the form.
    pressed_ = -1;
    // A press counts only when it ends on the button it began on: down on Accept (0) and up on
    // Decline (1) does nothing. The test for i >= 0 matters because down and up outside both
    // buttons give -1 twice, which are equal but no valid index.
    if (i >= 0 && i == was) buttons[i]->Press();
  }
}

void DesktopConsentService::BeginFrame(Engine&) {
  // Completions run first, so a form opened by one of them already captures the input of this same
  // frame.
  queue_.Run(engine_.time().time);
  CaptureInput();
}

void DesktopConsentService::EndFrame(Engine&) {
  // Goes by hidden_ and not by the open form, because the form may have been answered since the
  // touches were taken.
  if (!hidden_) return;
  hidden_ = false;
  if (InputState* in = engine_.Get<InputState>()) in->touches = std::move(heldTouches_);
  heldTouches_.clear();
}

void DesktopConsentService::DumpState(nlohmann::json& out) const {
  out["service"] = "desktop";
  out["region"] = region_;
  out["eea"] = eea_;
  out["status"] = ToString(GetConsentStatus());
  const auto a = accepted();
  out["answer"] = a ? (*a ? "accepted" : "declined") : "none";
  out["steps"] = steps_;
  out["formOpen"] = static_cast<bool>(view_);
  if (ConsentFormView* v = view_.get()) out["formLanguage"] = v->language;
}

DesktopConsentService* InstallDesktopConsent(Engine& engine, PrefStore& store, std::string region) {
  auto service = std::make_unique<DesktopConsentService>(engine, store, std::move(region));
  // Taken before the move, after which the engine owns the service. Since no device identifier is
  // passed, a request's debug geography has no effect on this service.
  DesktopConsentService* raw = service.get();
  engine.AddSubsystem(std::move(service));
  engine.Provide<ConsentService>(raw);
  return raw;
}

}  // namespace tv
