/*
 * Takes one banner, one interstitial and one rewarded ad through loading, showing and reloading
 * over an AdNetwork. Awake resolves the services and identifiers that Start needs; Start then runs
 * LoadAll, at once or when consent gathering ends. Network results come back later through lambdas
 * that test their reference to the controller before use, and the Handle methods update the held
 * ads, loading counts and shown flags that DumpState reports. An earned reward takes its own path:
 * HandleUserEarnedReward arms a delayed call by name, and RewardVideo chooses who is paid.
 */
#include "ads/ad_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/consent/consent.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "storage/stored_keys.h"

namespace tv {

Ref<AdController> AdController::instance;

namespace {

/// Decimal text of an amount as the log shows it: whole amounts without a fraction.
std::string AmountText(double amount) {
  // A whole amount survives the trip through long long unchanged, so 10.0 gives "10"; 2.5 comes
  // back as 2 and goes on to the decimal text below.
  if (amount == static_cast<double>(static_cast<long long>(amount))) return std::to_string(static_cast<long long>(amount));
  // std::to_string writes six decimals, so 2.5 starts as "2.500000" and the loop trims it to
  // "2.5".
  std::string s = std::to_string(amount);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

std::string ErrorText(const AdError* error) { return error ? error->ToString() : std::string(); }

// Returns void so that a guard can trace and leave in one statement. With a reason the line reads,
// for example, "ad loadInterstitial skipped: RemoveAd".
void TraceCall(const char* operation, const char* skipped = nullptr) {
  if (!Log::Tracing()) return;
  Log::Trace(std::string("ad ") + operation + (skipped ? std::string(" skipped: ") + skipped : std::string()));
}

}  // namespace

// --- Lifecycle -------------------------------------------------------------------------------

void AdController::Awake() {
  // 1. Frame pacing: every display refresh, 60 frames a second.
  engine().screen().vSync = true;
  engine().screen().targetFrameRate = 60;
  // 2. A copy from a scene entered again leaves at once; the first controller stays in charge.
  if (instance && instance.get() != this) {
    Log::Trace("ad controller copy removed; the first one stays");
    // Returning here leaves instance untouched and this copy's network_ and prefs_ null, so it
    // binds nothing and requests nothing from the network.
    engine().Destroy(gameObject());
    return;
  }
  // 3. This one is the controller for the rest of the process.
  instance = ref<AdController>();
  gameObject()->SetDontDestroyOnLoad(true);
  network_ = engine().Get<AdNetwork>();
  // Without a preference store RemoveAd answers false, so banner and interstitial stay on.
  prefs_ = engine().Get<PrefStore>();
  if (!network_) Log::Error("AdController: no advertising network is installed; every ad operation fails");
  // The name must match the one used by Invoke, CancelInvoke and IsInvoking elsewhere in this
  // class, or the delayed credit would not reach RewardVideo.
  Bind("RewardVideo", [this] { RewardVideo(); });
  // The completion is empty: no load waits for initialisation to finish.
  if (network_) network_->Initialize([] {});
  // 4. The active identifiers are the Android ones.
  bannerAdId = bannerAndroid;
  // Load requests pass these active fields, so they must be filled before Start; anything the
  // scene put in them is overwritten.
  interstitialAdId = interAnroid;
  rewardVideoAdId = rewardAndroid;
}

void AdController::Start() {
  ConsentService* consent = engine().Get<ConsentService>();
  if (!blockAds && consent && consent->gathering()) {
    Log::Trace("ads wait for the consent answer");
    // Set before registering the callback. WhenGathered can run its function at once, and setting
    // the flag after that would leave every load waiting.
    waitingForConsent_ = true;
    Ref<AdController> self = ref<AdController>();
    consent->WhenGathered([self] {
      if (!self) return;
      // Must be cleared before LoadAll, since each load asks Waits and would otherwise be skipped.
      self->waitingForConsent_ = false;
      Log::Trace("consent answered; ads load");
      self->LoadAll();
    });
    return;
  }
  LoadAll();
}

// The banner's visibility is settled last because show and hide can act only on an existing view.
// A newly created view counts as shown, so hiding is an explicit step when bannerWanted_ is false.
void AdController::LoadAll() {
  loadRewardVideo();
  loadInterstitial();
  if (useBanner) loadBannerAd();
  // The banner is loaded hidden; the menu shows it (or showed it while consent was being asked).
  if (bannerWanted_) showBannerAd();
  else hideBannerAd();
}

void AdController::ConsentChanged() {
  if (blockAds || waitingForConsent_) return;  // nothing loaded yet: the first load reads the answer
  Log::Info("privacy choice changed; ads load again");
  // The full-screen loads drop the ads they hold, while an existing banner view is kept and only
  // asked for a new ad; bannerWanted_ then restores its visibility.
  LoadAll();
}

// Guards the load methods only. showInterstitial meets it through loadInterstitial when it has
// nothing to show.
bool AdController::Waits(const char* operation) const {
  if (!waitingForConsent_) return false;
  TraceCall(operation, "waits for the consent answer");
  return true;
}

// Read from the store at each call, not cached, so a changed value counts from the next operation.
// A missing key reads as 0, which means not removed.
bool AdController::RemoveAd() const { return prefs_ && prefs_->GetInt(stored::kRemoveAd, 0) != 0; }

AdRequest AdController::BuildRequest() const {
  AdRequest request;
  request.AddKeyword(kSampleKeyword);
  return request;
}

// --- Loading ---------------------------------------------------------------------------------

void AdController::loadRewardVideo() {
  if (blockAds) return TraceCall("loadRewardVideo", "blockAds");
  if (Waits("loadRewardVideo")) return;
  TraceCall("loadRewardVideo");
  // The old ad is released before the new one is requested, so HaveRewardVideo answers false until
  // the load succeeds.
  if (rewardBasedVideo) {
    rewardBasedVideo->Destroy();
    rewardBasedVideo.reset();
  }
  Log::Info("Loading the rewarded ad.");
  if (!network_) return;
  // Counted only once a network is known to exist, because HandleRewardedLoaded lowers it again.
  // It is a count, not a flag, since loads can overlap: with two under way, the first completion
  // leaves 1 and the format still reads as loading.
  ++rewardedLoading_;
  Ref<AdController> self = ref<AdController>();
  network_->LoadRewarded(rewardVideoAdId, BuildRequest(), [self](std::shared_ptr<RewardedAd> ad, const AdError* error) {
    if (self) self->HandleRewardedLoaded(std::move(ad), error);
  });
}

void AdController::loadInterstitial() {
  if (blockAds) return TraceCall("loadInterstitial", "blockAds");
  if (Waits("loadInterstitial")) return;
  if (RemoveAd()) return TraceCall("loadInterstitial", "RemoveAd");
  TraceCall("loadInterstitial");
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  Log::Info("Loading the interstitial ad.");
  if (!network_) return;
  // Raised after the null check: without a network no completion would come to lower it.
  ++interstitialLoading_;
  Ref<AdController> self = ref<AdController>();
  network_->LoadInterstitial(interstitialAdId, BuildRequest(),
                             [self](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
                               if (self) self->HandleInterstitialLoaded(std::move(ad), error);
                             });
}

void AdController::loadBannerAd() {
  if (blockAds) return TraceCall("loadBannerAd", "blockAds");
  if (Waits("loadBannerAd")) return;
  if (RemoveAd()) return TraceCall("loadBannerAd", "RemoveAd");
  TraceCall("loadBannerAd");
  // The view is created once and reused, so isOnTop and bannerAdId are read only here. A change to
  // either needs removeBannerAd before the next load.
  if (!bannerView) {
    Log::Info("Creating banner view");
    if (network_)
      bannerView = network_->CreateBanner(bannerAdId, AdSize::Banner(), isOnTop ? AdPosition::Top : AdPosition::Bottom);
    // As on phones, a banner appears once loaded until it is hidden.
    bannerShown_ = bannerView != nullptr;
  }
  Log::Info("Loading banner ad.");
  // Still null when there is no network or it returned no view; then nothing is requested.
  if (bannerView) bannerView->LoadAd(BuildRequest());
}

// --- Banner ----------------------------------------------------------------------------------

void AdController::showBannerAd() {
  if (blockAds) return TraceCall("showBannerAd", "blockAds");
  bannerWanted_ = true;
  // The wish is already recorded in bannerWanted_, so a call made before the view exists takes
  // effect in LoadAll.
  if (!bannerView) return TraceCall("showBannerAd", "no banner");
  TraceCall("showBannerAd");
  bannerView->Show();
  bannerShown_ = true;
}

void AdController::hideBannerAd() {
  if (blockAds) return TraceCall("hideBannerAd", "blockAds");
  bannerWanted_ = false;
  if (!bannerView) return TraceCall("hideBannerAd", "no banner");
  TraceCall("hideBannerAd");
  bannerView->Hide();
  bannerShown_ = false;
}

void AdController::removeBannerAd() {
  if (blockAds) return TraceCall("removeBannerAd", "blockAds");
  if (!bannerView) return TraceCall("removeBannerAd", "no banner");
  TraceCall("removeBannerAd");
  Log::Info("Destroying banner ad.");
  bannerView->Destroy();
  bannerView.reset();
  // bannerWanted_ is left alone, so a later LoadAll gives a new banner the visibility last asked
  // for.
  bannerShown_ = false;
}

// --- Interstitial ----------------------------------------------------------------------------

void AdController::showInterstitial() {
  if (blockAds) return TraceCall("showInterstitial", "blockAds");
  if (RemoveAd()) return TraceCall("showInterstitial", "RemoveAd");
  TraceCall("showInterstitial");
  if (interstitial && interstitial->CanShowAd()) {
    Log::Info("Showing interstitial ad.");
    // A second owner keeps the ad alive through the calls below even if the member is replaced
    // meanwhile.
    std::shared_ptr<InterstitialAd> ad = interstitial;
    ad->Show();
    interstitialShown_ = true;
    Ref<AdController> self = ref<AdController>();
    // Attaching handlers after Show relies on the network never raising events inside the call; a
    // provider that did so would leave interstitialShown_ set.
    ad->OnAdFullScreenContentClosed = [self] {
      if (self) self->HandleInterstitialClosed();
    };
    ad->OnAdFullScreenContentFailed = [self](const AdError* error) {
      if (self) self->HandleInterstitialFailedToShow(error);
    };
  } else {
    Log::Info("Interstitial ad is not ready yet.");
    // Also reached when an ad is held but can no longer be shown; the load then destroys and
    // replaces it.
    loadInterstitial();
  }
}

bool AdController::CheckHaveInterAds() const { return interstitial && interstitial->CanShowAd(); }

void AdController::HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, const AdError* error) {
  // Clamped at zero because this public method can also be called without a counted load.
  interstitialLoading_ = std::max(0, interstitialLoading_ - 1);
  // An ad that arrives together with an error is not kept either. Whatever interstitial already
  // holds stays in place.
  if (!ad || error) {
    Log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error));
    return;
  }
  // Read before ad is moved into the member below, which leaves the local pointer empty.
  const AdResponseInfo* info = ad->GetResponseInfo();
  Log::Info("Interstitial ad loaded with response : " + (info ? info->ToString() : std::string()));
  // A load that finishes after another one replaces the ad it finds, which is released.
  if (interstitial && interstitial != ad) interstitial->Destroy();
  interstitial = std::move(ad);
}

void AdController::HandleInterstitialClosed() {
  interstitialShown_ = false;
  Log::Info("Interstitial ad full screen content closed.");
  // The member still holds the ad just shown; the load destroys it before requesting the next.
  loadInterstitial();
}

void AdController::HandleInterstitialFailedToShow(const AdError* error) {
  interstitialShown_ = false;
  Log::Error("Interstitial ad failed to open full screen content with error : " + ErrorText(error));
  loadInterstitial();
}

// --- Rewarded --------------------------------------------------------------------------------

void AdController::showRewardVideo() {
  if (blockAds) return TraceCall("showRewardVideo", "blockAds");
  if (!rewardBasedVideo) return TraceCall("showRewardVideo", "nothing loaded");
  if (!rewardBasedVideo->CanShowAd()) return TraceCall("showRewardVideo", "cannot be shown");
  TraceCall("showRewardVideo");
  std::shared_ptr<RewardedAd> ad = rewardBasedVideo;
  Ref<AdController> self = ref<AdController>();
  // The reward has its own callback, apart from closing, so an ad closed before the reward is
  // earned credits nothing.
  ad->Show([self](const AdReward& reward) {
    if (self) self->HandleUserEarnedReward(reward);
  });
  rewardedShown_ = true;
  ad->OnAdFullScreenContentClosed = [self] {
    if (self) self->HandleRewardedClosed();
  };
  ad->OnAdFullScreenContentFailed = [self](const AdError* error) {
    if (self) self->HandleRewardedFailedToShow(error);
  };
}

bool AdController::HaveRewardVideo() const { return rewardBasedVideo && rewardBasedVideo->CanShowAd(); }

void AdController::HandleRewardedLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error) {
  rewardedLoading_ = std::max(0, rewardedLoading_ - 1);
  if (!ad || error) {
    Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
    return;
  }
  const AdResponseInfo* info = ad->GetResponseInfo();
  Log::Info("Rewarded ad loaded with response : " + (info ? info->ToString() : std::string()));
  // The comparison keeps a completion that delivers the ad already held from destroying it.
  if (rewardBasedVideo && rewardBasedVideo != ad) rewardBasedVideo->Destroy();
  rewardBasedVideo = std::move(ad);
}

// The reward's type and amount are only logged; neither is passed on to the payees.
void AdController::HandleUserEarnedReward(const AdReward& reward) {
  Log::Info("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + AmountText(reward.amount) + ".");
  loadRewardVideo();
  // Reports within the hand-over time of each other credit once.
  CancelInvoke("RewardVideo");
  // Each report restarts the wait. Reports at 10.0 s and 10.3 s cancel the credit due at 10.5 and
  // leave one at 10.8; a report at 10.6 instead of 10.3 would bring a second credit.
  Invoke("RewardVideo", kRewardHandOverSeconds);
}

void AdController::HandleRewardedClosed() {
  rewardedShown_ = false;
  Log::Info("Rewarded ad full screen content closed.");
  loadRewardVideo();
}

void AdController::HandleRewardedFailedToShow(const AdError* error) {
  rewardedShown_ = false;
  Log::Error("Rewarded ad failed to open full screen content with error : " + ErrorText(error));
  loadRewardVideo();
}

void AdController::RewardVideo() {
  // Counts calls, not payments: it rises even when no payee is set.
  ++rewardsCredited_;
  // The live table against the computer takes the reward into its wallet; with no such table
  // (left already, or a table with friends, which has no money) it goes to the stored wallet.
  if (payLiveTable && payLiveTable()) {
    Log::Trace("ad reward credited to the table");
  } else if (payStoredWallet) {
    Log::Trace("ad reward credited to the stored wallet");
    // Reached when payLiveTable is unset or answers false, so one call never pays both wallets.
    payStoredWallet();
  } else {
    Log::Error("ad reward earned with no wallet to pay it into");
  }
}

// --- State dump ------------------------------------------------------------------------------

void AdController::DumpState(nlohmann::json& out) const {
  nlohmann::json& a = out["ads"];
  a["instance"] = instance.get() == this;
  a["blockAds"] = blockAds;
  a["removeAd"] = RemoveAd();
  a["banner"] = !bannerView ? "none" : bannerShown_ ? "shown" : "hidden";
  // The order of the tests sets the priority. An ad on screen reads "shown" even if its pointer
  // was already reset by a reload, and a held ad with another load under way reads "held".
  auto format = [](bool held, bool shown, bool loading) {
    return shown ? "shown" : held ? "held" : loading ? "loading" : "none";
  };
  a["interstitial"] = format(interstitial != nullptr, interstitialShown_, interstitialLoading_ > 0);
  a["rewarded"] = format(rewardBasedVideo != nullptr, rewardedShown_, rewardedLoading_ > 0);
  a["rewardPending"] = IsInvoking("RewardVideo");
  a["rewardsCredited"] = rewardsCredited_;
  a["waitingForConsent"] = waitingForConsent_;
}

}  // namespace tv
