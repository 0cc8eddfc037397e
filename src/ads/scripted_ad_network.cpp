/*
 * Plays an advertising network from a script and records what is asked of it as lines in `calls`.
 * Each full-screen load takes the next queued answer, or the default one, and reports it through
 * the callback queue after the answer's delay. Showing an ad hands its plan to Present, which
 * posts the failure, or the rewards and the closing, to the same queue. An open ad is tracked by a
 * shared record whose `ended` flag stops rewards and a second closing. Banners just record their
 * calls.
 */
#include "ads/scripted_ad_network.h"

#include "ads/ad_callback_queue_internal.h"
#include "platform/core/engine.h"

namespace tv {

namespace {

std::string Keywords(const AdRequest& r) {
  std::string s = "[";
  // A size above 1 means a keyword already follows the bracket, so keywords "a" and "b" give "[a
  // b]" and none gives "[]".
  for (const std::string& k : r.keywords) s += (s.size() > 1 ? " " : "") + k;
  return s + "]";
}

// Holds what interstitial and rewarded ads share; the two classes below differ just in the
// signature of Show. Instances must be owned by a shared_ptr, because DoShow passes one on.
template <class Base>
class ScriptedAd : public Base, public std::enable_shared_from_this<ScriptedAd<Base>> {
 public:
  ScriptedAd(ScriptedAdNetwork& network, ScriptedLoad answer, std::string format)
      : network_(network), answer_(std::move(answer)), format_(std::move(format)) {
    if (answer_.responseInfo) info_.description = *answer_.responseInfo;
  }
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override {
    destroyed_ = true;
    network_.calls.push_back("destroy " + format_);
  }
  const AdResponseInfo* GetResponseInfo() const override { return answer_.responseInfo ? &info_ : nullptr; }

 protected:
  void DoShow(std::function<void(const AdReward&)> onReward) {
    network_.calls.push_back("show " + format_);
    shown_ = true;
    // The shared pointer keeps the ad alive until its posted callbacks have run, even if the
    // caller lets go of it after Show.
    network_.Present(this->shared_from_this(), answer_.show, std::move(onReward), format_);
  }

 private:
  ScriptedAdNetwork& network_;
  ScriptedLoad answer_;
  std::string format_;
  AdResponseInfo info_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class ScriptedInterstitial : public ScriptedAd<InterstitialAd> {
 public:
  using ScriptedAd::ScriptedAd;
  void Show() override { DoShow(nullptr); }
};

class ScriptedRewarded : public ScriptedAd<RewardedAd> {
 public:
  using ScriptedAd::ScriptedAd;
  void Show(std::function<void(const AdReward&)> onReward) override { DoShow(std::move(onReward)); }
};

class ScriptedBanner : public BannerView {
 public:
  explicit ScriptedBanner(ScriptedAdNetwork& network) : network_(network) {}
  void LoadAd(const AdRequest& r) override { network_.calls.push_back("banner load " + Keywords(r)); }
  void Show() override { network_.calls.push_back("banner show"); }
  void Hide() override { network_.calls.push_back("banner hide"); }
  void Destroy() override { network_.calls.push_back("banner destroy"); }

 private:
  ScriptedAdNetwork& network_;
};

}  // namespace

ScriptedAdNetwork::ScriptedAdNetwork(Engine& engine) : engine_(engine) {}
ScriptedAdNetwork::~ScriptedAdNetwork() = default;

AdCallbackQueue& ScriptedAdNetwork::queue() {
  if (!queue_) {
    GameObject* o = engine_.CreateObject("ScriptedAds");
    o->SetDontDestroyOnLoad(true);
    queue_ = o->AddComponent<AdCallbackQueue>()->ref<AdCallbackQueue>();
    engine_.Awaken();
  }
  return *queue_;
}

int ScriptedAdNetwork::Count(const std::string& prefix) const {
  int n = 0;
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) ++n;
  // Matches at the start of the line alone: "show" counts both "show interstitial" and "show
  // rewarded", and an empty prefix counts all calls.
  return n;
}

ScriptedLoad ScriptedAdNetwork::Next(std::deque<ScriptedLoad>& q) {
  // The default answer is copied and not used up, so it serves any number of loads once the queue
  // is empty.
  if (q.empty()) return defaultAnswer;
  ScriptedLoad a = std::move(q.front());
  q.pop_front();
  return a;
}

void ScriptedAdNetwork::Initialize(std::function<void()> onDone) {
  calls.push_back("initialize");
  queue().Post(0, std::move(onDone));
}

void ScriptedAdNetwork::LoadInterstitial(const std::string& unit, const AdRequest& r, InterstitialLoaded done) {
  calls.push_back("load interstitial " + unit + " " + Keywords(r));
  ScriptedLoad a = Next(interstitials_);
  std::shared_ptr<InterstitialAd> ad;
  if (a.outcome == ScriptedLoad::Outcome::Ad) ad = std::make_shared<ScriptedInterstitial>(*this, a, "interstitial");
  const AdError error{1, a.errorText};
  // An outcome that is neither Ad nor Error calls `done` with no ad and no error. The error is
  // captured by value, so the pointer is good just for the duration of the callback.
  const bool withError = a.outcome == ScriptedLoad::Outcome::Error;
  queue().Post(a.delay, [done, ad, error, withError] { done(ad, withError ? &error : nullptr); });
}

void ScriptedAdNetwork::LoadRewarded(const std::string& unit, const AdRequest& r, RewardedLoaded done) {
  calls.push_back("load rewarded " + unit + " " + Keywords(r));
  ScriptedLoad a = Next(rewardeds_);
  std::shared_ptr<RewardedAd> ad;
  if (a.outcome == ScriptedLoad::Outcome::Ad) ad = std::make_shared<ScriptedRewarded>(*this, a, "rewarded");
  const AdError error{1, a.errorText};
  const bool withError = a.outcome == ScriptedLoad::Outcome::Error;
  queue().Post(a.delay, [done, ad, error, withError] { done(ad, withError ? &error : nullptr); });
}

std::shared_ptr<BannerView> ScriptedAdNetwork::CreateBanner(const std::string& unit, AdSize size, AdPosition position) {
  calls.push_back("create banner " + unit + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                  (position == AdPosition::Top ? " top" : " bottom"));
  return std::make_shared<ScriptedBanner>(*this);
}

void ScriptedAdNetwork::Present(std::shared_ptr<FullScreenAd> ad, const ScriptedShow& plan,
                                std::function<void(const AdReward&)> onReward, const std::string&) {
  if (plan.outcome != ScriptedShow::Outcome::Open) {
    const AdError error{2, plan.errorText};
    const bool withError = plan.outcome == ScriptedShow::Outcome::Fail;
    queue().Post(0, [ad, error, withError] {
      // The handler is looked up when the callback runs, so one set after Show still counts. An
      // outcome other than Fail reports the failure with a null error.
      if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(withError ? &error : nullptr);
    });
    return;
  }
  auto shown = std::make_shared<Shown>(Shown{std::move(ad), std::move(onReward)});
  shown_ = shown;
  for (float t : plan.rewardsAt) {
    const AdReward reward{plan.rewardType, plan.rewardAmount};
    queue().Post(t, [shown, reward] {
      // Tested when the reward falls due: a reward at 5 s with a closing at 3 s is not paid.
      if (!shown->ended && shown->onReward) shown->onReward(reward);
    });
  }
  // Without a closing time the ad stays open until CloseShown.
  if (plan.closeAt) queue().Post(*plan.closeAt, [this, shown] { End(shown); });
}

void ScriptedAdNetwork::RewardShown(const std::string& type, double amount) {
  if (!shown_) return;
  auto shown = shown_;
  const AdReward reward{type, amount};
  queue().Post(0, [shown, reward] {
    // The flag is tested again here, so a CloseShown that comes before the queue reaches this
    // reward cancels it.
    if (!shown->ended && shown->onReward) shown->onReward(reward);
  });
}

void ScriptedAdNetwork::CloseShown() {
  if (shown_) End(shown_);
}

void ScriptedAdNetwork::End(std::shared_ptr<Shown> shown) {  // by value: it may be shown_ itself
  // The planned closing and CloseShown can both arrive; the first one wins and the closed handler
  // is posted once.
  if (shown->ended) return;
  shown->ended = true;
  // A later ad may have taken over shown_ by now, and ending this one must not clear that.
  if (shown_ == shown) shown_.reset();
  queue().Post(0, [shown] {
    if (shown->ad->OnAdFullScreenContentClosed) shown->ad->OnAdFullScreenContentClosed();
  });
}

}  // namespace tv
