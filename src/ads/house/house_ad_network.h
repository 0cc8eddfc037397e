#pragma once
// The house-ad provider: the advertising network of desktops, whose ads are the game's own
// promotions from the catalogue file (house_ad_catalogue.h), drawn by the game over the scene.
//   banner        a strip of the standard banner size at the top or bottom of the screen; it
//                 moves on to the next banner promotion after the promotion's duration
//   interstitial  a full-screen card; its close button appears after the promotion's duration (2 s)
//   rewarded      a full-screen card with a countdown (5 s), then the reward "coins" 100; it can
//                 be closed at any time, and closed early it pays nothing
// Loads take `loadSeconds`; promotions of a format are served in turn. While a card is up it has
// the screen to itself: the game sees no touches, pointer, back key or shakes, and a script's
// clicks reach only the card (the close button's command is kCloseCommand); the back key closes
// a card whose close button is showing.
// The mode is a setting (TARVONA_ADS, see ad_settings.h): house ads, none (every load fails), or a
// fault mode in which every load fails or every show fails.
// Without the player's consent the ads are non-personalised, which their response info says.
// Interstitials are paced (house_ad_pacing.h): one asked for at a moment the pacing forbids fails
// to show with "no fill", and the controller loads the next one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "ads/house/house_ad_catalogue.h"
#include "ads/house/house_ad_pacing.h"
#include "platform/core/ref.h"
#include "storage/money_amounts.h"

namespace tv {

class AdCallbackQueue;
class Engine;
class HouseAdScreen;

enum class HouseAdMode { House, None, FailLoad, FailShow };

struct HouseAdSettings {
  HouseAdMode mode = HouseAdMode::House;
  /// The catalogue file; read when the network is initialised.
  std::string cataloguePath;
  /// Seconds a load takes.
  float loadSeconds = 0.8f;
  /// Whether the player's answer allows personalised ads; unset: consent is not required.
  std::function<bool()> personalisedAllowed;
  /// Interstitials are paced by the catalogue's rules (house_ad_pacing.h); false shows every one
  /// asked for (TARVONA_AD_PACING=off).
  bool pacing = true;
  /// What the pacing asks of the game: a box is open in front of the player, and the seconds since
  /// the last result was shown (empty: none). Unset: as the game's controllers say
  /// (flow/player_moment.h).
  std::function<bool()> boxOpen;
  std::function<std::optional<double>()> sinceResult;
};

class HouseAdNetwork : public AdNetwork {
 public:
  static constexpr const char* kCloseCommand = "CloseAd";
  static constexpr const char* kRewardType = "coins";
  static constexpr double kRewardAmount = kRewardAdAmount;

  HouseAdNetwork(Engine& engine, HouseAdSettings settings);
  ~HouseAdNetwork() override;

  void Initialize(std::function<void()> onDone) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;

  const HouseAdSettings& settings() const { return settings_; }
  const HouseCatalogue& catalogue() const { return catalogue_; }
  /// The drawing and input side, on the network's own object (created on first use).
  HouseAdScreen& screen();
  AdCallbackQueue& queue();
  /// A full-screen card is up.
  bool cardUp() const;
  /// Why an interstitial may not go on the screen now (empty: it may), and telling the pacing
  /// that one did.
  std::string PacingRefusal() const;
  void NoteInterstitialShown();
  const InterstitialPacer& pacer() const { return pacer_; }

 private:
  struct Load;
  /// Picks the next promotion of a format, or sets `error` to why there is none.
  const HousePromotion* Next(AdFormat format, AdError& error);
  std::string ResponseText(const HousePromotion& p, const std::string& adUnitId, const AdRequest& request) const;
  void EnsureObject();
  void ReadCatalogue();

  Engine& engine_;
  HouseAdSettings settings_;
  HouseCatalogue catalogue_;
  bool catalogueRead_ = false;
  InterstitialPacer pacer_;
  AdMoment Now() const;
  size_t nextInterstitial_ = 0, nextRewarded_ = 0;
  Ref<AdCallbackQueue> queue_;
  Ref<HouseAdScreen> screen_;
};

/// Creates the house-ad network, offers it as engine.Get<AdNetwork>() and adds its input guard.
/// Call it right after the input subsystem is installed, so the guard sees each frame's input
/// before anything else does.
std::unique_ptr<HouseAdNetwork> InstallHouseAds(Engine& engine, HouseAdSettings settings);

/// Parses the provider setting: "house" (or empty), "none", "fail-load", "fail-show"; false for
/// anything else.
bool ParseHouseAdMode(const std::string& text, HouseAdMode& out);

}  // namespace tv
