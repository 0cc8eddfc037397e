#pragma once
// The advertising network as the game sees it: the operations a phone's advertising SDK offers the
// ad controller, and nothing more. Behind it stands the house-ad provider on desktops (the game's
// own promotions, house_ad_network.h), a scriptable one in tests (scripted_ad_network.h), and on
// phones an adapter over the platform's advertising SDK.
//
// Contract every provider keeps:
//   - every completion and event (load finished, closed, failed to show, reward earned,
//     initialisation finished) arrives later on the main thread, through the engine's scheduler,
//     never inside the call that caused it; so a caller may show an ad and subscribe to its events
//     afterwards;
//   - a load completes exactly once, with an ad or with an error;
//   - a shown ad ends with exactly one of its closed or failed-to-show events.
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace tv {

/// Why a load or a show failed.
struct AdError {
  int code = 0;
  std::string message;
  /// The text logged after a failure's prefix.
  std::string ToString() const { return message; }
};

/// The network's account of where a loaded ad came from.
struct AdResponseInfo {
  std::string description;
  std::string ToString() const { return description; }
};

/// One ad request: the keyword set travels with it.
struct AdRequest {
  std::set<std::string> keywords;
  void AddKeyword(const std::string& keyword) { keywords.insert(keyword); }
};

/// What a rewarded ad pays.
struct AdReward {
  std::string type;
  double amount = 0;
};

/// A banner's size in density-independent units; the standard banner is 320 x 50.
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

/// An interstitial or a rewarded ad once loaded. It can be shown once; Destroy releases it.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  /// Loaded, not yet shown and not destroyed.
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;
  /// nullptr when the network gave no response information.
  virtual const AdResponseInfo* GetResponseInfo() const = 0;

  /// Subscribers to the end of a shown ad: the player closed it, or it could not be shown
  /// (the error may be missing).
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError*)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  /// Shows the ad; `onReward` runs when the player has earned the reward.
  virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
};

/// A banner strip over the scene. As on phones it appears once loaded unless hidden; Show and
/// Hide also hold when they come before the load has finished.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class AdNetwork {
 public:
  /// Load completions: the ad, or nullptr with an error (which may itself be missing).
  using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)>;
  using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, const AdError*)>;

  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> onDone) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

}  // namespace tv
