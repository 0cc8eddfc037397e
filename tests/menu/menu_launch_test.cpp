// What the menu does once per launch, across launches on one data folder: the wallet refill, the
// launch counter, and the rating prompt raised when a web server on the loopback address answers
// (and skipped when it does not, refuses, or a box came up first).
#include <gtest/gtest.h>

#include "loopback_server.h"
#include "menu_rig.h"
#include "platform/core/log.h"
#include "scenes/game_menu_parts.h"
#include "storage/save_load_data.h"
#include "table/game_main.h"

namespace tv::testing {
namespace {

/// Plants a wallet with its check copy, as the game writes it.
void PlantWallet(PrefStore& store, const std::string& text) {
  // The amount and its encoded copy go in together, under two keys, so a planted wallet has the
  // same form as a saved one.
  store.SetString("moneyTotal", text);
  store.SetString("moneyTotalmh", SaveLoadData::MaHoa(text));
}

// Reads through the game's own loader, not straight from the store, so the tests see the amount
// the game would see.
std::string Wallet() { return SaveLoadData::LoadData("moneyTotal", true); }

struct WalletCase {
  const char* name;
  const char* stored;  // nullptr: nothing stored
  const char* after;
};

class FirstMenuStart : public ::testing::TestWithParam<WalletCase> {};

// The refill goes by the text, not the number: "0" and a missing wallet become "25", while "00" is
// kept although it is also worth nothing.
TEST_P(FirstMenuStart, AnEmptyOrZeroWalletBecomes25AndAnyOtherIsKept) {
  const WalletCase& c = GetParam();
  // The planting is saved before the runtime is created, so the first menu start already finds it.
  MenuRig m("", [&](PrefStore& s) {
    if (c.stored) PlantWallet(s, c.stored);
  });
  EXPECT_EQ(Wallet(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstMenuStart,
                         ::testing::Values(WalletCase{"nothing", nullptr, "25"}, WalletCase{"zero", "0", "25"},
                                           WalletCase{"some", "130", "130"}, WalletCase{"zeros", "00", "00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The refill and the counter belong to the launch, not to the menu scene. Only building a rig
// clears Modules::isFirst, so coming back from the table inside one rig must not trigger them
// again.
TEST(MenuLaunch, AReturnFromTheTableInTheSameLaunchLeavesAnEmptyWalletAlone) {
  MenuRig m;
  ASSERT_EQ(Wallet(), "25");
  // Emptied after the refill has run, so a second refill would show up as 25.
  PlantWallet(m.prefs(), "0");
  m.Press("BtnPlayWidthFriend", 1.0f);  // with friends the table touches no stored money
  ASSERT_EQ(m.engine().activeScene(), "GameMain");
  m.Seconds(1.5f);
  m.Back(1.0f);
  ASSERT_EQ(m.engine().activeScene(), "GameMenu");
  EXPECT_EQ(Wallet(), "0");
  EXPECT_EQ(m.Dump()["countRate"], 1) << "counted once per launch";
}

struct CountCase {
  const char* name;
  int stored;
  int after;
  bool checks;  // the rating check runs
};

class LaunchCounter : public ::testing::TestWithParam<CountCase> {};

// The value found at launch decides: 5 becomes 6 without a check, 6 starts the check and stays 6,
// 9 is left alone, and -1 turns both counting and checking off.
TEST_P(LaunchCounter, CountsUpToSixThenChecksAtEveryLaunchUntilMinusOne) {
  const CountCase& c = GetParam();
  // Must be set before the rig, since the scene reads it while it is built. A refused port keeps
  // the check on this machine and away from any real server.
  ScopedEnv url("TARVONA_CONNECTIVITY_URL", "http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/");
  MenuRig m("", [&](PrefStore& s) { s.SetInt("countRate", c.stored); });
  EXPECT_EQ(m.prefs().GetInt("countRate", -9), c.after);
  // An empty text means no check was started; a running or finished one has some text, whatever
  // its result.
  const std::string check = m.Dump()["rateCheck"];
  EXPECT_EQ(!check.empty(), c.checks) << check;
}

INSTANTIATE_TEST_SUITE_P(Cases, LaunchCounter,
                         ::testing::Values(CountCase{"zero", 0, 1, false}, CountCase{"five", 5, 6, false},
                                           CountCase{"six", 6, 6, true}, CountCase{"nine", 9, 9, true},
                                           CountCase{"never", -1, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

/// One launch with the rating check due, against this connectivity address.
struct DueLaunch {
  explicit DueLaunch(const std::string& address, std::string dir = "", float timeout = 10)
      : url("TARVONA_CONNECTIVITY_URL", address),
        limit("TARVONA_CONNECTIVITY_TIMEOUT", std::to_string(timeout)),
        m(std::move(dir), [](PrefStore& s) {
          // Only fills in a missing counter, so a second launch on the same folder keeps what the
          // first one left there.
          if (!s.HasKey("countRate")) s.SetInt("countRate", 6);
        }) {}
  // Waits in real time because the answer arrives on another thread, which simulated frames alone
  // would not give time to work. It also returns true at once if no check was started, so tests
  // look at check() afterwards.
  bool Decided(float realSeconds = 5) {
    return m.RunUntil([&] { return m.Dump()["rateCheck"] != "waiting"; }, realSeconds);
  }
  std::string check() { return m.Dump()["rateCheck"]; }
  // The order of these members matters: they are built from top to bottom, so both settings are in
  // place before the rig launches the menu.
  ScopedEnv url, limit;
  MenuRig m;
};

TEST(RatingPrompt, ShownWhenTheConnectivityAddressAnswers) {
  LoopbackServer server(LoopbackServer::Mode::Answer);
  DueLaunch l(server.url());
  ASSERT_TRUE(l.Decided());
  EXPECT_EQ(l.check(), "shown");
  l.m.Seconds(0.6f);
  // The prompt's state machine names its states the other way; the back key closes it all the same.
  EXPECT_EQ(l.m.BoxState("RateAppBox"), "TopUserShowIdle");
  EXPECT_EQ(l.m.Dump()["backdrop"], "BackgroundBlurShow");
  // Showing the prompt does not change the counter; only the player's choice to rate does.
  EXPECT_EQ(l.m.prefs().GetInt("countRate", -9), 6);
  l.m.Back(0.6f);
  EXPECT_EQ(l.m.BoxState("RateAppBox"), "TopUserHideIdle");
  l.m.Seconds(2.2f);
  EXPECT_FALSE(l.m.BoxActive("RateAppBox")) << "hidden by the sweep";
  EXPECT_EQ(l.m.Dump()["backdrop"], "BackgroundBlurIdle");
}

TEST(RatingPrompt, SkippedWhenTheServerRefusesOrNeverAnswers) {
  {
    DueLaunch l("http://127.0.0.1:" + std::to_string(LoopbackServer::RefusedPort()) + "/online.txt");
    ASSERT_TRUE(l.Decided());
    // Compares the beginning only, as further detail may follow the reason.
    EXPECT_EQ(l.check().rfind("skipped: no answer", 0), 0u) << l.check();
    EXPECT_FALSE(l.m.BoxActive("RateAppBox"));
  }
  {
    // Accepts and stays silent: the request's own time limit ends the wait.
    LoopbackServer server(LoopbackServer::Mode::Silent);
    // Taken before the launch, so the 4 s bound covers it all. The default limit of 10 s would
    // break that bound, which shows that the 0.3 s setting is the one in use.
    const auto start = std::chrono::steady_clock::now();
    DueLaunch l(server.url(), "", 0.3f);
    ASSERT_TRUE(l.Decided(5));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // The request did arrive, so the wait ended through the time limit and not through a failed
    // connection.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(l.check().rfind("skipped: no answer", 0), 0u) << l.check();
    l.m.Seconds(1);
    EXPECT_FALSE(l.m.BoxActive("RateAppBox"));
    EXPECT_EQ(l.m.prefs().GetInt("countRate", -9), 6);
  }
}

TEST(RatingPrompt, ABoxOpenedBeforeTheAnswerDropsThePromptAndKeepsTheCounter) {
  LoopbackServer server(LoopbackServer::Mode::Hold);
  DueLaunch l(server.url());
  // Makes sure the request is under way and held by the server before the box opens; otherwise the
  // order under test would be left to chance.
  ASSERT_TRUE(l.m.RunUntil([&] { return server.requests() == 1; }));
  l.m.Press("BtnPlaySetting");
  ASSERT_EQ(l.m.BoxState("SettingBox"), "MessageBoxShow");
  // The answer is a good one, so the open box is the only reason left to skip the prompt.
  server.Release();
  ASSERT_TRUE(l.Decided());
  EXPECT_EQ(l.check(), "skipped: a box is up");
  l.m.Seconds(0.6f);
  EXPECT_FALSE(l.m.BoxActive("RateAppBox"));
  EXPECT_EQ(l.m.prefs().GetInt("countRate", -9), 6);
}

// Three launches on one folder, each in its own block so that the earlier rig is gone before the
// next opens the same store. Later leaves the counter at 6, rating sets it to -1, and the third
// launch sends no request.
TEST(RatingPrompt, LaterComesBackNextLaunchAndRatingStopsItForGood) {
  LoopbackServer server(LoopbackServer::Mode::Answer);
  std::string dir;
  {
    DueLaunch l(server.url());
    dir = l.m.dataDir();
    ASSERT_TRUE(l.Decided());
    l.m.Seconds(0.6f);
    l.m.Click("ToRateAppCancel", 0.6f);
    EXPECT_EQ(l.m.BoxState("RateAppBox"), "TopUserHideIdle");
    EXPECT_EQ(l.m.prefs().GetInt("countRate", -9), 6);
  }
  std::vector<std::string> lines;
  // Installed only now, so the store address must have been opened by the launch in which the
  // player rates.
  Log::SetSink([&](LogLevel, std::string_view s) { lines.emplace_back(s); });
  {
    DueLaunch l(server.url(), dir);
    ASSERT_TRUE(l.Decided());
    EXPECT_EQ(l.check(), "shown") << "asked again at the next launch";
    l.m.Seconds(0.6f);
    l.m.Click("ToRateApp", 0.6f);
    EXPECT_EQ(l.m.BoxState("RateAppBox"), "TopUserHideIdle");
    EXPECT_EQ(l.m.prefs().GetInt("countRate", -9), -1);
  }
  Log::SetSink(nullptr);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "url open " + MenuAddresses::FromEnvironment().store), lines.end());
  // The count so far, from both earlier launches, is what the third must leave unchanged.
  const int asked = server.requests();
  {
    DueLaunch l(server.url(), dir);
    l.m.Seconds(1);
    EXPECT_EQ(l.check(), "");
    EXPECT_EQ(server.requests(), asked) << "never asked again";
  }
}

// Covers values below and above the range, ones that are not finite, and text that is not wholly a
// number: "5s" is rejected even though it starts with one. The accepted 2.5 shows that fractions
// are kept.
TEST(MenuAddressSettings, AConnectivityTimeOutOutsideItsRangeFallsBackToTenSeconds) {
  for (const char* bad : {"0", "-1", "nan", "inf", "5s", "", "61"}) {
    ScopedEnv limit("TARVONA_CONNECTIVITY_TIMEOUT", bad);
    EXPECT_EQ(MenuAddresses::FromEnvironment().connectivityTimeout, 10) << bad;
  }
  ScopedEnv limit("TARVONA_CONNECTIVITY_TIMEOUT", "2.5");
  EXPECT_EQ(MenuAddresses::FromEnvironment().connectivityTimeout, 2.5f);
}

}  // namespace
}  // namespace tv::testing
