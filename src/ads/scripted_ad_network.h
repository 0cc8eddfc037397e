#pragma once
// An advertising network for tests: every load, show and reward is answered as the test says,
// through the engine's scheduler like a real network. Each load takes the next answer queued for
// its format (or the default answer): an ad after a delay, a load error with or without its error
// object, an ad without response info; each ad carries its show plan: open and then pay rewards
// and close at given seconds, or fail to show with or without an error. Every call is recorded.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "platform/core/ref.h"
#include "storage/money_amounts.h"

namespace tv {

class AdCallbackQueue;
class Engine;

struct ScriptedShow {
  enum class Outcome { Open, Fail, FailWithoutError } outcome = Outcome::Open;
  std::string errorText = "scripted show failure";
  /// Rewards reported at these seconds after the show (rewarded ads), e.g. {5, 5.2} for two.
  std::vector<float> rewardsAt;
  /// Closed at this many seconds after the show; unset: stays until CloseShown().
  std::optional<float> closeAt;
  std::string rewardType = "coins";
  double rewardAmount = kRewardAdAmount;
};

struct ScriptedLoad {
  enum class Outcome { Ad, Error, ErrorWithoutObject } outcome = Outcome::Ad;
  float delay = 0.1f;
  std::string errorText = "scripted load failure";
  /// The ad's response info; unset gives an ad without one.
  std::optional<std::string> responseInfo = std::string("scripted response");
  ScriptedShow show;
};

class ScriptedAdNetwork : public AdNetwork {
 public:
  explicit ScriptedAdNetwork(Engine& engine);
  ~ScriptedAdNetwork() override;

  // --- What the test says ---
  void QueueInterstitial(ScriptedLoad answer) { interstitials_.push_back(std::move(answer)); }
  void QueueRewarded(ScriptedLoad answer) { rewardeds_.push_back(std::move(answer)); }
  /// Used when a format's queue is empty.
  ScriptedLoad defaultAnswer;

  // --- The ad on the screen ---
  bool adShown() const { return shown_ != nullptr; }
  /// Reports a reward for the ad on the screen (rewarded only) through the scheduler.
  void RewardShown(const std::string& type = "coins", double amount = kRewardAdAmount);
  /// Closes the ad on the screen, as the player would.
  void CloseShown();

  // --- What happened ---
  /// One line per call: "initialize", "load interstitial UNIT [keywords]", "load rewarded UNIT",
  /// "destroy interstitial", "show rewarded", "create banner UNIT 320x50 bottom", "banner load",
  /// "banner show", "banner hide", "banner destroy".
  std::vector<std::string> calls;
  int Count(const std::string& prefix) const;

  void Initialize(std::function<void()> onDone) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;

  AdCallbackQueue& queue();

  /// The ad on the screen and how to pay it; held by the network until it ends.
  struct Shown {
    std::shared_ptr<FullScreenAd> ad;
    std::function<void(const AdReward&)> onReward;
    bool ended = false;
  };
  /// Puts `ad` on the screen with its plan (the ads call this from Show).
  void Present(std::shared_ptr<FullScreenAd> ad, const ScriptedShow& plan, std::function<void(const AdReward&)> onReward,
               const std::string& format);

 private:
  ScriptedLoad Next(std::deque<ScriptedLoad>& q);
  void End(std::shared_ptr<Shown> shown);
  Engine& engine_;
  std::deque<ScriptedLoad> interstitials_, rewardeds_;
  Ref<AdCallbackQueue> queue_;
  std::shared_ptr<Shown> shown_;
};

}  // namespace tv
