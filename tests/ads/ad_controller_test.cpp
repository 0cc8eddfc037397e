// The ad controller at the real table and menu, against the scriptable advertising network: its
// log lines word for word, the skip rules, the reload discipline, the reward's half-second
// hand-over, and a copy of the controller from a re-entered scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/scripted_ad_network.h"
#include "menu/page_menu.h"
#include "platform/core/log.h"
#include "storage/save_load_data.h"
#include "support/table_rig.h"

namespace tv::testing {
namespace {

/// A table against the computer whose ad controller talks to a scripted network; every info,
/// warning and error line of the log is kept.
class AdRig {
 public:
  using Plan = std::function<void(ScriptedAdNetwork&)>;
  /// `plan` queues the network's answers before anything loads; `before` runs on the loaded
  /// table before its first frame (the controller's scene values can still be changed).
  explicit AdRig(Plan plan = {}, std::function<void(TableRig&)> before = {}, std::string dataDir = "") {
    // The sink goes in before the table loads, so lines logged while the scene starts are kept as
    // well. Trace lines are dropped. Only errors get the "E " prefix, so a warning is stored with
    // "I " and must be looked up that way.
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level != LogLevel::Trace) lines.emplace_back((level == LogLevel::Error ? "E " : "I ") + std::string(line));
    });
    TableRig::Options o;
    o.dataDir = std::move(dataDir);
    // Ownership of the network leaves with the returned pointer, so `net` is taken before the move
    // and is only a borrowed view of it. The plan runs before the network is handed over, which
    // puts its queued answers ahead of the first load.
    o.makeAds = [this, plan](Engine& e) {
      auto n = std::make_unique<ScriptedAdNetwork>(e);
      net = n.get();
      if (plan) plan(*n);
      return std::unique_ptr<AdNetwork>(std::move(n));
    };
    // Fatal gtest assertions cannot be used in a constructor, so a failed load is recorded as a
    // non-fatal failure with the rig's error text.
    if (!t.Load(o)) ADD_FAILURE() << t.error();
    if (before) before(t);
    t.Frames(2);
  }
  // The sink captures `this`, so it is removed before any member goes. The destructor body runs
  // ahead of the members' own destruction, so nothing logged while the table is torn down reaches
  // `lines`.
  ~AdRig() { Log::SetSink(nullptr); }

  AdController& ads() { return *AdController::instance; }
  /// Whether the log has this line ("I text" or "E text").
  bool Logged(const std::string& line) const {
    // Compares whole lines, prefix included: a line that merely contains the text does not match.
    // An expected line ending in ": " therefore proves that nothing follows the colon.
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }
  /// The network calls since `from`.
  std::vector<std::string> CallsSince(size_t from) const {
    // Clamping `from` to the number of calls keeps the start iterator within the vector, so an
    // index past the end gives an empty list. The result is a copy and does not grow with later
    // calls.
    return {net->calls.begin() + static_cast<long>(std::min(from, net->calls.size())), net->calls.end()};
  }

  ScriptedAdNetwork* net = nullptr;
  std::vector<std::string> lines;
  // Declared last, so it is destroyed first, while `lines` and `net` still exist.
  TableRig t;
};

ScriptedLoad LoadError(std::string text) {
  ScriptedLoad a;
  a.outcome = ScriptedLoad::Outcome::Error;
  a.errorText = std::move(text);
  return a;
}

TEST(AdController, StartsWithTheRewardedAdTheInterstitialAndAHiddenBannerInThatOrder) {
  AdRig r;
  ASSERT_TRUE(AdController::instance);
  AdController& a = r.ads();
  EXPECT_TRUE(a.engine().screen().vSync);
  EXPECT_EQ(a.engine().screen().targetFrameRate, 60);
  EXPECT_EQ(a.rewardVideoAdId, a.rewardAndroid);
  EXPECT_EQ(a.interstitialAdId, a.interAnroid);
  EXPECT_EQ(a.bannerAdId, a.bannerAndroid);
  const std::string kw = std::string(" [") + AdController::kSampleKeyword + "]";
  // Only the first six calls are compared, because more follow: the table's own request adds a
  // second interstitial load, counted below.
  const std::vector<std::string> first(r.net->calls.begin(), r.net->calls.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::string>{"initialize", "load rewarded " + a.rewardAndroid + kw,
                                             "load interstitial " + a.interAnroid + kw,
                                             "create banner " + a.bannerAndroid + " 320x50 bottom", "banner load" + kw,
                                             "banner hide"}));
  for (const char* line : {"I Loading the rewarded ad.", "I Loading the interstitial ad.", "I Creating banner view",
                           "I Loading banner ad."})
    EXPECT_TRUE(r.Logged(line)) << line;
  // The table's own start asked for an interstitial before the first load could finish.
  EXPECT_TRUE(r.Logged("I Interstitial ad is not ready yet."));
  // One load comes from the controller's start and one from the request that found no ad ready.
  EXPECT_EQ(r.net->Count("load interstitial"), 2);
  // Loads complete later, through the scheduler, never inside the call.
  EXPECT_FALSE(a.CheckHaveInterAds());
  r.t.Seconds(0.3f);
  EXPECT_TRUE(a.CheckHaveInterAds());
  EXPECT_TRUE(a.HaveRewardVideo());
  EXPECT_TRUE(r.Logged("I Rewarded ad loaded with response : scripted response"));
  EXPECT_TRUE(r.Logged("I Interstitial ad loaded with response : scripted response"));
}

TEST(AdController, FailuresAreLoggedWithTheNetworksTextOrThePrefixAlone) {
  struct Case {
    const char* name;
    std::function<void(ScriptedAdNetwork&)> plan;
    bool showInterstitial, showRewarded;
    std::vector<std::string> lines;
  };
  ScriptedLoad noInfo;
  // With no response info the controller is expected to log its prefix with nothing after it,
  // rather than fail on the missing value.
  noInfo.responseInfo.reset();
  ScriptedLoad failShow, failShowBare;
  failShow.show.outcome = ScriptedShow::Outcome::Fail;
  failShow.show.errorText = "no window to draw in";
  failShowBare.show.outcome = ScriptedShow::Outcome::FailWithoutError;
  ScriptedLoad bare;
  bare.outcome = ScriptedLoad::Outcome::ErrorWithoutObject;
  const Case cases[] = {
      {"load errors", [](ScriptedAdNetwork& n) {
         n.QueueRewarded(LoadError("no fill"));
         n.QueueInterstitial(LoadError("network unreachable"));
       },
       false, false,
       {"E Rewarded ad failed to load an ad with error : no fill",
        "E interstitial ad failed to load an ad with error : network unreachable"}},
      {"errors without an error object",
       [bare](ScriptedAdNetwork& n) {
         n.QueueRewarded(bare);
         n.QueueInterstitial(bare);
       },
       false, false,
       {"E Rewarded ad failed to load an ad with error : ", "E interstitial ad failed to load an ad with error : "}},
      {"ads without response info",
       [noInfo](ScriptedAdNetwork& n) { n.defaultAnswer = noInfo; },
       false, false,
       {"I Rewarded ad loaded with response : ", "I Interstitial ad loaded with response : "}},
      {"show failures", [failShow](ScriptedAdNetwork& n) { n.defaultAnswer = failShow; }, true, true,
       {"E Interstitial ad failed to open full screen content with error : no window to draw in",
        "E Rewarded ad failed to open full screen content with error : no window to draw in"}},
      {"show failures without an error",
       [failShowBare](ScriptedAdNetwork& n) { n.defaultAnswer = failShowBare; }, true, true,
       {"E Interstitial ad failed to open full screen content with error : ",
        "E Rewarded ad failed to open full screen content with error : "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new rig for each case gives it an empty log and its own network, so a line from one case
    // cannot satisfy the next.
    AdRig r(c.plan);
    r.t.Seconds(0.3f);
    // Taken after the start-up loads, which include more than one interstitial, so the comparisons
    // below see only the loads caused by showing an ad.
    const int interLoads = r.net->Count("load interstitial"), rewardLoads = r.net->Count("load rewarded");
    if (c.showInterstitial) {
      r.ads().showInterstitial();
      EXPECT_TRUE(r.Logged("I Showing interstitial ad."));
    }
    if (c.showRewarded) r.ads().showRewardVideo();
    r.t.Frames(2);
    for (const std::string& line : c.lines) EXPECT_TRUE(r.Logged(line)) << line;
    // A failed show loads its format again; a failed load changes nothing else.
    EXPECT_EQ(r.net->Count("load interstitial"), interLoads + (c.showInterstitial ? 1 : 0));
    EXPECT_EQ(r.net->Count("load rewarded"), rewardLoads + (c.showRewarded ? 1 : 0));
    // The counts are compared again after two more seconds, so a reload on a delay would be caught
    // as well as an immediate one.
    r.t.Seconds(2);
    EXPECT_EQ(r.net->Count("load rewarded"), rewardLoads + (c.showRewarded ? 1 : 0)) << "no retry timer";
  }
}

TEST(AdController, EveryShownAdIsReloadedAndEveryLoadReleasesTheAdItReplaces) {
  AdRig r;
  r.t.Seconds(0.3f);
  AdController& a = r.ads();
  // The interstitial: shown, closed, loaded again; the closed one is released first.
  size_t from = r.net->calls.size();
  a.showInterstitial();
  EXPECT_TRUE(a.interstitialOnScreen());
  EXPECT_FALSE(a.CheckHaveInterAds()) << "a shown ad cannot be shown again";
  r.net->CloseShown();
  r.t.Frames(2);
  EXPECT_TRUE(r.Logged("I Interstitial ad full screen content closed."));
  EXPECT_EQ(r.CallsSince(from), (std::vector<std::string>{"show interstitial", "destroy interstitial",
                                                          "load interstitial " + a.interAnroid + " [" +
                                                              AdController::kSampleKeyword + "]"}));
  r.t.Seconds(0.3f);
  EXPECT_TRUE(a.CheckHaveInterAds());
  // The rewarded ad: reloaded when the reward is reported and again when it closes.
  from = r.net->calls.size();
  a.showRewardVideo();
  EXPECT_TRUE(a.rewardedOnScreen());
  // The reward is reported while the ad is still up and the close follows separately, so each
  // event starts its own load and two are in flight together.
  r.net->RewardShown();
  r.t.Frames(2);
  EXPECT_TRUE(r.Logged("I Rewarded ad rewarded the user. Type: coins, amount: 100."));
  r.net->CloseShown();
  r.t.Frames(2);
  EXPECT_TRUE(r.Logged("I Rewarded ad full screen content closed."));
  const std::vector<std::string> calls = r.CallsSince(from);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "load rewarded " + a.rewardAndroid + " [" +
                                                       AdController::kSampleKeyword + "]"),
            2);
  EXPECT_EQ(calls.front(), "show rewarded");
  EXPECT_EQ(calls[1], "destroy rewarded");
  // Two loads in flight: both complete, the later one replaces and releases the earlier.
  r.t.Seconds(0.3f);
  EXPECT_TRUE(a.HaveRewardVideo());
  // The count covers the rig's whole life: first the ad that was shown, then the earlier of the
  // two replacement loads. The ad loaded at the start had nothing to release.
  EXPECT_EQ(r.net->Count("destroy rewarded"), 2);
}

TEST(AdController, RewardReportsWithinHalfASecondCreditTheTableOnce) {
  struct Case {
    std::vector<float> rewardsAt;
    int credits;
  };
  // Each report restarts the half-second wait. With reports at 0.2, 0.3 and 0.65 no gap reaches
  // 0.5, so one credit comes at about 1.15. With 0.2 and 0.9 the gap is 0.7, so the first credit
  // comes at about 0.7 and the second at about 1.4.
  for (const Case& c : {Case{{0.2f}, 1}, Case{{0.2f, 0.3f}, 1}, Case{{0.2f, 0.3f, 0.65f}, 1}, Case{{0.2f, 0.9f}, 2}}) {
    SCOPED_TRACE(::testing::PrintToString(c.rewardsAt));
    ScriptedLoad ad;
    ad.show.rewardsAt = c.rewardsAt;
    // The ad closes after the last credit is due, and the final two-second wait runs past that
    // close, so the last check also shows that closing adds no credit.
    ad.show.closeAt = 2;
    AdRig r([ad](ScriptedAdNetwork& n) { n.QueueRewarded(ad); });
    r.t.Seconds(0.3f);
    GameMain* g = r.t.game();
    const double before = g->moneyTotalValue();
    r.ads().showRewardVideo();
    // The two checks stand on either side of the hand-over, 0.45 and 0.55 seconds after the last
    // report. In the two-credit case the first 100 is already in the wallet at the earlier check,
    // hence credits - 1.
    r.t.Seconds(c.rewardsAt.back() + 0.45f);
    EXPECT_EQ(g->moneyTotalValue(), before + 100 * (c.credits - 1)) << "credited before the hand-over ended";
    r.t.Seconds(0.1f);
    EXPECT_EQ(r.ads().rewardsCredited(), c.credits);
    EXPECT_EQ(g->moneyTotalValue(), before + 100 * c.credits);
    EXPECT_EQ(SaveLoadData::LoadData("moneyTotal", true), std::to_string(static_cast<int>(before) + 100 * c.credits));
    r.t.Seconds(2);
    EXPECT_EQ(r.ads().rewardsCredited(), c.credits);
  }
}

TEST(AdController, NothingToShowSkipsQuietlyExceptTheInterstitialWhichLoadsAgain) {
  // Two interstitial failures are queued because two loads start at once: the controller's own and
  // the one from the table's request. If either succeeded, an ad would be ready and the skip could
  // not be tested.
  AdRig r([](ScriptedAdNetwork& n) {
    n.QueueRewarded(LoadError("no fill"));
    n.QueueInterstitial(LoadError("no fill"));
    n.QueueInterstitial(LoadError("no fill"));
  });
  r.t.Seconds(0.3f);
  const size_t from = r.net->calls.size();
  const size_t lines = r.lines.size();
  r.ads().showRewardVideo();
  r.t.Frames(2);
  EXPECT_TRUE(r.CallsSince(from).empty());
  EXPECT_EQ(r.lines.size(), lines) << "showRewardVideo with nothing loaded does nothing at all";
  r.ads().showInterstitial();
  EXPECT_EQ(r.Count("I Interstitial ad is not ready yet."), 2);  // the table's start, and this one
  EXPECT_EQ(r.CallsSince(from).size(), 1u);
  // rfind with position 0 tests only the start of the entry, since the ad id and keyword follow
  // it.
  EXPECT_EQ(r.CallsSince(from)[0].rfind("load interstitial", 0), 0u);
}

TEST(AdController, RemoveAdKeepsBannerAndInterstitialsAwayButNotRewardedAds) {
  // The flag is stored before the first frame, so it already holds when the controller starts and
  // the table makes its first request.
  AdRig r({}, [](TableRig& t) { t.store().SetInt("RemoveAd", 1); });
  r.t.Seconds(0.3f);
  AdController& a = r.ads();
  a.showInterstitial();
  a.loadBannerAd();
  a.showBannerAd();
  r.t.Frames(2);
  EXPECT_EQ(r.net->Count("load interstitial"), 0);
  EXPECT_EQ(r.net->Count("show interstitial"), 0);
  EXPECT_EQ(r.net->Count("create banner"), 0);
  EXPECT_EQ(r.net->Count("banner"), 0);
  EXPECT_FALSE(r.Logged("I Interstitial ad is not ready yet."));
  EXPECT_TRUE(a.HaveRewardVideo());
  a.showRewardVideo();
  EXPECT_EQ(r.net->Count("show rewarded"), 1);
}

TEST(AdController, BlockAdsSwitchesEveryOperationOffButTheQueriesAndTheCredit) {
  AdRig r({}, [](TableRig& t) { AdController::instance->blockAds = true; });
  r.t.Seconds(0.3f);
  AdController& a = r.ads();
  a.loadRewardVideo();
  a.loadInterstitial();
  a.loadBannerAd();
  a.showBannerAd();
  a.hideBannerAd();
  a.removeBannerAd();
  a.showInterstitial();
  a.showRewardVideo();
  r.t.Frames(2);
  // Initialising the network is the one call that still happens with ads blocked. Comparing the
  // whole list also catches a call of a kind not named here.
  EXPECT_EQ(r.net->calls, std::vector<std::string>{"initialize"});
  EXPECT_FALSE(a.HaveRewardVideo());
  EXPECT_FALSE(a.CheckHaveInterAds());
  const double before = r.t.game()->moneyTotalValue();
  // Called directly, the credit needs no ad and no wait: the wallet is read again without running
  // a frame.
  a.RewardVideo();
  EXPECT_EQ(r.t.game()->moneyTotalValue(), before + 100);
}

TEST(AdController, WithoutABannerTheMenusShowAndHideDoNothing) {
  AdRig r({}, [](TableRig& t) { AdController::instance->useBanner = false; });
  r.t.engine().LoadScene("GameMenu");
  r.t.Seconds(1.5f);
  EXPECT_EQ(r.net->Count("create banner"), 0);
  EXPECT_EQ(r.net->Count("banner"), 0);
  EXPECT_FALSE(r.Logged("I Creating banner view"));
}

TEST(AdController, ACopyFromAnotherSceneRemovesItselfAndTheFirstKeepsItsAdsAndBanner) {
  AdRig r;
  r.t.Seconds(0.3f);
  AdController* first = AdController::instance.get();
  // Holding shared pointers keeps both objects alive, so a replacement cannot be created at the
  // same address and pass the equality checks below.
  std::shared_ptr<RewardedAd> rewarded = first->rewardBasedVideo;
  std::shared_ptr<BannerView> banner = first->bannerView;
  // Without this check two null pointers would compare equal later and the test would prove
  // nothing.
  ASSERT_TRUE(rewarded && banner);
  r.t.engine().LoadScene("GameMenu");
  r.t.Seconds(0.2f);
  EXPECT_EQ(AdController::instance.get(), first);
  EXPECT_EQ(r.t.engine().FindComponents<AdController>().size(), 1u);
  EXPECT_EQ(first->rewardBasedVideo, rewarded);
  EXPECT_EQ(first->bannerView, banner);
  EXPECT_EQ(r.net->Count("initialize"), 1);
  EXPECT_EQ(r.net->Count("create banner"), 1);
  // The menu shows the kept banner; leaving for the table hides it again.
  EXPECT_TRUE(first->bannerShown());
  EXPECT_EQ(r.net->Count("banner show"), 1);
  r.t.engine().LoadScene("GameMain");
  r.t.Seconds(0.2f);
  EXPECT_EQ(AdController::instance.get(), first);
  EXPECT_EQ(r.t.engine().FindComponents<AdController>().size(), 1u);
}

TEST(AdController, AMenuLeftForTheTableHidesItsBanner) {
  AdRig r;
  r.t.engine().LoadScene("GameMenu");
  r.t.Seconds(1);
  AdController& a = r.ads();
  EXPECT_TRUE(a.bannerShown());
  // The interstitial the menu asks for half a second in is on the screen.
  EXPECT_EQ(r.net->Count("show interstitial"), 1);
  r.net->CloseShown();
  r.t.Frames(2);
  // The banner was already hidden once at the start, so the click is measured against the current
  // count.
  const int hides = r.net->Count("banner hide");
  PageMenu* menu = r.t.engine().FindComponent<PageMenu>();
  ASSERT_NE(menu, nullptr);
  menu->OnClickButton("PlayButton");  // the name box's play button: to the table
  // No frame runs between the click and this check, so the banner must be hidden within the click
  // itself.
  EXPECT_EQ(r.net->Count("banner hide"), hides + 1);
  EXPECT_FALSE(a.bannerShown());
}

TEST(AdController, ARewardThatArrivesAfterTheTableWasLeftIsInTheStoredWalletAtTheNextStart) {
  const std::string dir = FreshDataDir("AdRewardAfterLeaving");
  double before = 0;
  {
    ScriptedLoad ad;
    // The report comes one second into the ad, well after the table is gone. With the half-second
    // hand-over the credit falls at about 1.5, inside the two-second wait below.
    ad.show.rewardsAt = {1.0f};
    AdRig r([ad](ScriptedAdNetwork& n) { n.QueueRewarded(ad); }, {}, dir);
    r.t.Seconds(0.3f);
    before = r.t.game()->moneyTotalValue();
    r.ads().showRewardVideo();
    r.t.engine().LoadScene("GameMenu");  // the table goes while the ad is up
    r.t.Seconds(2);
    // With no table left to hold the wallet, the credit counted next can only last by reaching the
    // stored value.
    EXPECT_EQ(r.t.game(), nullptr);
    EXPECT_EQ(r.ads().rewardsCredited(), 1);
  }
  // The first rig has ended with its block, so this table starts afresh from the same data
  // directory and its wallet comes from what was saved there.
  TableRig next(true, 7, dir);
  EXPECT_EQ(next.game()->moneyTotalValue(), before + 100);
}

}  // namespace
}  // namespace tv::testing
