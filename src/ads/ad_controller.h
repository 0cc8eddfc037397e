#pragma once
// AdController: the game's single point of contact with the advertising network. One instance
// lives on a scene object kept across scene loads; a copy brought in by a later scene removes
// itself when created. It keeps at most one banner, one interstitial and one rewarded ad, reloads
// each format after use, and hands a rewarded ad's reward to the table half a second later.
//
// Creation (Awake): frame pacing (vertical sync, 60 fps); first instance wins; initialise the
// network; copy the Android ad unit identifiers into the active ones.
// Before the first frame (Start): load the rewarded ad, the interstitial, the banner if used, and
// hide the banner (the menu shows it). While the consent gate gathers the player's answer these
// first loads wait for its end, and so does every other request: no ad is asked for, and none
// can cover the consent form, before the player has answered. A banner shown or hidden meanwhile
// takes that state once it exists.
//
// Per format: nothing held -> loading -> held -> shown -> closed or failed -> loading. A failed
// load leaves the format empty until the next explicit load: showInterstitial starts one when it
// finds nothing to show, showRewardVideo does not.
//
// Reward hand-over: the reward callback only logs, reloads, cancels a pending RewardVideo and arms
// a new one 0.5 s later, so reports within 0.5 s of each other credit the table once. RewardVideo
// pays through the two payees the scene gives it: the live table against the computer when there
// is one (payLiveTable answers whether it took the reward), or else the stored wallet
// (payStoredWallet), so an earned reward is never lost. The controller knows neither the table
// nor the store's wallet itself.
//
// With blockAds every operation does nothing except the two can-show queries and RewardVideo; a
// stored "RemoveAd" other than 0 switches banner and interstitial off (rewarded ads stay).
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_network.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tv {

class PrefStore;

class AdController : public Component {
  TV_COMPONENT_NOCOPY(AdController)

 public:
  /// The live controller, or none.
  static Ref<AdController> instance;

  // --- Scene values ---
  std::string bannerAndroid, bannerIOS;
  std::string interAnroid, interIOS;
  std::string rewardAndroid, rewardIOS;
  /// Active identifiers, copied from the Android set at creation.
  std::string bannerAdId, interstitialAdId, rewardVideoAdId;
  /// Banner at the top of the screen (true) or at the bottom.
  bool isOnTop = false;
  /// Create and load a banner at start.
  bool useBanner = true;

  // --- Held advertisements ---
  std::shared_ptr<RewardedAd> rewardBasedVideo;
  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;

  /// Switches every advertising operation off; a scene value, never changed at run time.
  bool blockAds = false;

  // --- Who a reward pays (scene values) ---
  /// Pays the live table against the computer; false when there is none to pay (left already,
  /// or a table with friends, which has no money).
  std::function<bool()> payLiveTable;
  /// Pays the stored wallet, for when no live table took the reward.
  std::function<void()> payStoredWallet;

  // --- Lifecycle ---
  void Awake() override;
  void Start() override;
  void DumpState(nlohmann::json& out) const override;

  // --- Operations ---
  void loadRewardVideo();
  void loadInterstitial();
  void loadBannerAd();
  void showBannerAd();
  void hideBannerAd();
  void removeBannerAd();
  void showInterstitial();
  bool CheckHaveInterAds() const;
  void showRewardVideo();
  bool HaveRewardVideo() const;
  void RewardVideo();
  /// The player changed the privacy choice: the ads loaded under the old answer are loaded again
  /// under the new one (personalised or not), the banner kept shown or hidden as it was.
  void ConsentChanged();

  // --- Network callbacks ---
  void HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad, const AdError* error);
  void HandleInterstitialClosed();
  void HandleInterstitialFailedToShow(const AdError* error);
  void HandleRewardedLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error);
  void HandleUserEarnedReward(const AdReward& reward);
  void HandleRewardedClosed();
  void HandleRewardedFailedToShow(const AdError* error);

  /// The fixed sample keyword every request carries.
  static constexpr const char* kSampleKeyword = "xoc-dia-table-game";
  /// Seconds between a reward report and its credit.
  static constexpr float kRewardHandOverSeconds = 0.5f;

  // Read-only views for tests and the state dump.
  bool bannerShown() const { return bannerShown_; }
  bool interstitialOnScreen() const { return interstitialShown_; }
  bool rewardedOnScreen() const { return rewardedShown_; }
  /// RewardVideo calls so far.
  int rewardsCredited() const { return rewardsCredited_; }
  /// The first loads wait for the consent gate's end.
  bool waitingForConsent() const { return waitingForConsent_; }

 private:
  /// Start's loads, once advertising may be requested.
  void LoadAll();
  /// True (with a trace line) when `operation` must wait for the consent answer.
  bool Waits(const char* operation) const;

  bool RemoveAd() const;
  AdRequest BuildRequest() const;

  /// Services resolved once when the controller wakes.
  AdNetwork* network_ = nullptr;
  PrefStore* prefs_ = nullptr;

  bool bannerShown_ = false;
  bool waitingForConsent_ = false;
  /// The banner's state asked for while it could not exist yet.
  bool bannerWanted_ = false;
  bool interstitialShown_ = false;
  bool rewardedShown_ = false;
  /// Loads asked for and not yet completed, per format.
  int interstitialLoading_ = 0;
  int rewardedLoading_ = 0;
  int rewardsCredited_ = 0;
};

}  // namespace tv
