// How often the house network lets an interstitial on the screen: the rules on moments given by
// hand, the rules read from the promotions file, and five minutes of a player going between the
// menu, the table and the other games, closing every ad as it comes, counted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/house/house_ad_catalogue.h"
#include "ads/house/house_ad_network.h"
#include "ads/house/house_ad_pacing.h"
#include "ads/house/house_ad_screen.h"
#include "app/table_hand.h"
#include "flow/player_moment.h"
#include "menu/menu_protocol.h"
#include "menu/menu_rig.h"
#include "table/game_main.h"

namespace tv::testing {
namespace {

TEST(InterstitialPacing, EachRuleRefusesItsMomentAndOnlyThat) {
  struct Case {
    const char* name;
    AdMoment earlier;  // an interstitial shown then (sinceLaunch < 0: none)
    AdMoment now;
    bool shows;
  };
  const AdMoment none{-1, 0, false, {}};
  const Case cases[] = {
      {"in the first minute of a launch", none, {59.9, 1, false, {}}, false},
      {"just after the first minute", none, {60, 1, false, {}}, true},
      {"89 s after the last one", {100, 1, false, {}}, {189, 2, false, {}}, false},
      {"90 s after the last one", {100, 1, false, {}}, {190, 2, false, {}}, true},
      {"a box open", none, {200, 1, true, {}}, false},
      {"4 s after a result", none, {200, 1, false, 4.0}, false},
      {"5 s after a result", none, {200, 1, false, 5.0}, true},
      {"a second one before the scene changes", {100, 3, false, {}}, {300, 3, false, {}}, false},
      {"the next one after a scene change", {100, 3, false, {}}, {300, 4, false, {}}, true},
  };
  for (const Case& c : cases) {
    InterstitialPacer pacer;  // the defaults the promotions file ships with
    if (c.earlier.sinceLaunch >= 0) {
      ASSERT_EQ(pacer.Refusal(c.earlier), "") << c.name;
      pacer.Shown(c.earlier);
    }
    const std::string why = pacer.Refusal(c.now);
    EXPECT_EQ(why.empty(), c.shows) << c.name << ": " << why;
  }
}

TEST(InterstitialPacing, TheShippedFileHoldsTheDefaultsAndBadValuesKeepThemWithAWarning) {
  const HouseCatalogue shipped = LoadHouseCatalogue(DefaultAdCatalogue());
  ASSERT_TRUE(shipped.ok()) << shipped.error;
  EXPECT_EQ(shipped.pacing.firstAfterSeconds, 60);
  EXPECT_EQ(shipped.pacing.betweenSeconds, 90);
  EXPECT_EQ(shipped.pacing.perScene, 1);
  EXPECT_FALSE(shipped.pacing.whileBoxOpen);

  const HouseCatalogue bad = ParseHouseCatalogue(
      R"({"promotions": [], "pacing": {"firstAfterSeconds": -5, "betweenSeconds": "often", "afterResultSeconds": 8,
          "perScene": 0, "whileBoxOpen": "yes"}})");
  ASSERT_TRUE(bad.ok());
  EXPECT_EQ(bad.pacing.firstAfterSeconds, 60);
  EXPECT_EQ(bad.pacing.betweenSeconds, 90);
  EXPECT_EQ(bad.pacing.afterResultSeconds, 8) << "a good value beside bad ones is taken";
  EXPECT_EQ(bad.pacing.perScene, 1);
  EXPECT_FALSE(bad.pacing.whileBoxOpen);
  EXPECT_EQ(bad.warnings.size(), 4u);
}

/// Five minutes of play from the menu: to the table and three turns, back, to the other games
/// and back, again and again; every ad that comes up is closed as soon as it can be.
TEST(InterstitialPacing, AFiveMinuteSessionSeesAtMostThreeInterstitialsAtPacedMoments) {
  MenuRig m;
  HouseAdNetwork* ads = HouseAdsOf(m.rt());
  ASSERT_NE(ads, nullptr);
  std::vector<float> shownAt;
  std::vector<bool> boxWhenShown;
  bool up = false;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      m.Frames(1);
      if (ads->cardUp() && !up && ads->screen().countdown() == 0) {
        shownAt.push_back(m.engine().time().time);
        boxWhenShown.push_back(BoxHolder::AnyBoxInFront());
      }
      up = ads->cardUp();
      if (up && ads->screen().closable()) {
        m.input().Click(HouseAdNetwork::kCloseCommand);
        m.Frames(2);
        up = ads->cardUp();
      }
    }
  };
  auto seconds = [&](float s) {
    frames(static_cast<int>(s * 60));
    for (int i = 0; i < 600 && ads->cardUp(); ++i) frames(1);  // a card up is closed first
  };
  int turns = 0, visits = 0;
  while (m.engine().time().time < 300) {
    seconds(1);
    m.Press(menu_protocol::kBtnPlayWidthComputer, 0);
    seconds(1.5f);
    ASSERT_EQ(m.engine().activeScene(), "GameMain") << "at " << m.engine().time().time << " s";
    TableHand hand(m.engine(), m.input());
    for (int turn = 0; turn < 3 && m.engine().time().time < 300; ++turn) {
      m.input().Shake(2);
      seconds(2);
      hand.OpenBowl();
      seconds(3);
      hand.CloseBowl();
      seconds(1);
      ++turns;
    }
    m.Back(0);
    seconds(1.5f);
    ASSERT_EQ(m.engine().activeScene(), "GameMenu") << "at " << m.engine().time().time << " s";
    if (++visits % 2 == 0) {
      m.Press(menu_protocol::kBtnPlayOtherGame, 0);
      seconds(1.5f);
      m.Back(0);
      seconds(1.5f);
    }
  }
  std::string times;
  for (float t : shownAt) times += " " + std::to_string(static_cast<int>(t)) + " s";
  RecordProperty("interstitials", static_cast<int>(shownAt.size()));
  std::cout << "five minutes, " << turns << " turns, " << visits << " table visits: " << shownAt.size()
            << " interstitials, at" << times << "\n";
  EXPECT_GE(turns, 20);
  EXPECT_GE(shownAt.size(), 1u) << "pacing let none through";
  EXPECT_LE(shownAt.size(), 3u) << times;
  for (size_t i = 0; i < shownAt.size(); ++i) {
    EXPECT_GE(shownAt[i], 60) << times;
    if (i > 0) {
      EXPECT_GE(shownAt[i] - shownAt[i - 1], 90) << times;
    }
    EXPECT_FALSE(boxWhenShown[i]) << "shown over an open box at " << shownAt[i] << " s";
  }
}

}  // namespace
}  // namespace tv::testing
