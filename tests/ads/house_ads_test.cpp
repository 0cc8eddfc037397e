// The house ads at the real table, as a player meets them: the "$ +" button's rewarded card
// watched to the end or closed early by a finger on its close button, the out-of-money grant's
// interstitial whose close button comes after its wait, the card keeping every touch from the
// table, the provider's modes, the consent answer, and the promotions file.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/ad_settings.h"
#include "ads/house/house_ad_art.h"
#include "ads/house/house_ad_catalogue.h"
#include "ads/house/house_ad_network.h"
#include "ads/house/house_ad_screen.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "flow/modules.h"
#include "storage/save_load_data.h"
#include "support/button_locator.h"
#include "support/table_rig.h"

namespace tv::testing {
namespace {

/// A table against the computer with house ads as `settings` say (the shipped promotions file
/// unless it names another), loading fast.
struct HouseTable {
  // Puts the caller's settings into a running table, except that the load time is replaced
  // whatever the caller chose, so the waits in the tests can count on it. A failed load is
  // recorded with ADD_FAILURE because the ASSERT macros return from their function and cannot be
  // used in a constructor; the lines after it still run.
  explicit HouseTable(HouseAdSettings settings = {}, const std::string& name = "house") {
    if (settings.cataloguePath.empty()) settings.cataloguePath = DefaultAdCatalogue();
    settings.loadSeconds = 0.2f;
    TableRig::Options o;
    // Part of the object's address goes into the directory name, so tables built under the same
    // default name seldom meet in one directory and read each other's wallet.
    o.dataDir = FreshDataDir(name + std::to_string(reinterpret_cast<uintptr_t>(this) % 1000));
    // The settings are captured by value, so the maker does not depend on the constructor's
    // parameter still being alive when it is called.
    o.makeAds = [settings](Engine& e) { return std::unique_ptr<AdNetwork>(InstallHouseAds(e, settings)); };
    if (!t.Load(o)) ADD_FAILURE() << t.error();
    t.Frames(2);
    t.Seconds(0.5f);  // the first ads are in
  }
  HouseAdNetwork& ads() { return *t.houseAds(); }
  HouseAdScreen& screen() { return ads().screen(); }
  /// Opens the drop-down and presses its reward button, as a player does.
  void AskForReward() {
    t.input().Click("DropButton");
    t.Frames(2);
    t.input().Click("ClickShowRewardAd");
    t.Frames(2);
  }
  /// A finger on the card's close button.
  void TapClose() {
    // ButtonCentre gives a negative x when the button is not on the screen, which is what the
    // check below relies on. A failed ASSERT here leaves only TapClose; the calling test goes on.
    const Vec2 at = ButtonCentre(t.engine(), "Close");
    ASSERT_GE(at.x, 0) << "no close button on the screen";
    t.Tap(at);
    t.Frames(2);
  }
  // Reads the wallet back from storage and not from the game object, so a test can tell a payment
  // that was only shown from one that was also saved.
  std::string StoredWallet() { return SaveLoadData::LoadData("moneyTotal", true); }
  TableRig t;
};

// Covers two separate limits: the one on a whole file, which ends the load with an error, and the
// ones on single texts, which cost just the promotion that breaks them.
TEST(HouseCatalogue, AFileOrATextTooLargeIsRefusedSayingWhyAndTheRestStays) {
  // A device that never ends, and a file just past the limit, give no catalogue and say why.
  const HouseCatalogue endless = LoadHouseCatalogue("/dev/zero");
  EXPECT_FALSE(endless.ok());
  EXPECT_NE(endless.error.find("larger than 1024 KB"), std::string::npos) << endless.error;
  // A title of 10 MB (inside a file within the limit it cannot be; as text it can) skips only
  // its own promotion.
  const std::string huge(10 * 1024 * 1024, 'A');
  // The first entry breaks the limit through its title and the second through one language of its
  // body; the third is good and comes last, so it is kept only if parsing goes on past both.
  nlohmann::json j = {{"promotions",
                       {{{"id", "huge"}, {"format", "banner"}, {"title", huge}},
                        {{"id", "long-body"}, {"format", "banner"}, {"title", "ok"}, {"body", {{"vi", huge}}}},
                        {{"id", "fine"}, {"format", "banner"}, {"title", "Shake like it is real"}}}}};
  // The dump holds the huge text twice, so over 20 MB reaches the parser and is still accepted;
  // the 1024 KB limit belongs to loading a file, not to parsing a text.
  const HouseCatalogue cat = ParseHouseCatalogue(j.dump());
  ASSERT_TRUE(cat.ok()) << cat.error;
  ASSERT_EQ(cat.promotions.size(), 1u);
  EXPECT_EQ(cat.promotions[0].id, "fine");
  // The warnings are expected in the order of the entries, the title's first and the body's
  // second.
  ASSERT_EQ(cat.warnings.size(), 2u);
  EXPECT_NE(cat.warnings[0].find("title longer than"), std::string::npos) << cat.warnings[0];
  EXPECT_NE(cat.warnings[1].find("body longer than"), std::string::npos) << cat.warnings[1];
}

// Follows one payment along its time line: nothing at 4.8 s, paid by 5.7 s, and still paid just
// once a second after the card has been closed.
TEST(HouseAds, TheRewardedCardWatchedToTheEndPaysAHundredOnceShownAndStored) {
  HouseTable h;
  GameMain* g = h.t.game();
  const double before = g->moneyTotalValue();
  h.AskForReward();
  ASSERT_TRUE(h.ads().cardUp());
  EXPECT_TRUE(h.screen().closable()) << "a rewarded card can be closed at any time";
  // The tolerance leaves room for the frames AskForReward has already run since the card came up.
  EXPECT_NEAR(h.screen().countdown(), 5, 0.1);
  h.t.Seconds(4.8f);
  EXPECT_EQ(g->moneyTotalValue(), before) << "paid before the countdown ran out";
  // 4.8 s and 0.9 s make 5.7 s, just past the 5 s countdown plus the 0.5 s hand-over, which end at
  // 5.5 s.
  h.t.Seconds(0.9f);  // the countdown's end and the half-second hand-over
  EXPECT_EQ(g->moneyTotalValue(), before + 100);
  // The amount is checked in three places, the game's value, the text on the table and the stored
  // wallet, since each could be left behind by the others.
  EXPECT_EQ(g->moneyTotal->text, "$" + std::to_string(static_cast<int>(before) + 100));
  EXPECT_EQ(h.StoredWallet(), std::to_string(static_cast<int>(before) + 100));
  EXPECT_TRUE(h.ads().cardUp()) << "the card stays until the player closes it";
  h.TapClose();
  EXPECT_FALSE(h.ads().cardUp());
  // A second after the close gives a payment tied to closing the card time to turn up; the wallet
  // and the credit count must both still show a single reward.
  h.t.Seconds(1);
  EXPECT_EQ(g->moneyTotalValue(), before + 100);
  EXPECT_EQ(AdController::instance->rewardsCredited(), 1);
  // The next rewarded ad is already loading.
  h.t.Seconds(0.5f);
  EXPECT_TRUE(AdController::instance->HaveRewardVideo());
}

TEST(HouseAds, ClosedEarlyTheRewardedCardPaysNothing) {
  HouseTable h;
  GameMain* g = h.t.game();
  const double before = g->moneyTotalValue();
  const std::string stored = h.StoredWallet();
  h.AskForReward();
  h.t.Seconds(1.5f);
  h.TapClose();
  EXPECT_FALSE(h.ads().cardUp());
  // With the 1.5 s before the close this reaches 6.5 s, beyond the 5.5 s at which a card left open
  // would have paid, so a countdown still running behind the closed card would be noticed.
  h.t.Seconds(5);
  EXPECT_EQ(g->moneyTotalValue(), before);
  EXPECT_EQ(h.StoredWallet(), stored);
  EXPECT_EQ(AdController::instance->rewardsCredited(), 0);
}

TEST(HouseAds, AClosedCardLetsGoOfItsPicturesAndTheNextCardDrawsItsOwn) {
  // Held for good, every promotion's card art (about 2 MB each, with the renderer's copy) piled
  // up as the session showed them one after another.
  HouseTable h;
  // Walks from the card to its face and gives null when a step is missing, so it can also be
  // called while no card is up.
  auto face = [&]() -> TexturePtr {
    GameObject* card = h.t.engine().Find("HouseCard");
    GameObject* f = card ? card->FindChild("Card") : nullptr;
    f = f ? f->FindChild("Face") : nullptr;
    return f ? f->GetComponent<Image>()->sprite : nullptr;
  };
  h.AskForReward();
  ASSERT_TRUE(h.ads().cardUp());
  // Only a weak pointer is kept: the shared pointer returned by face() dies at the end of this
  // statement, so the test itself does not keep the picture alive and expired() tells whether
  // anything else does.
  std::weak_ptr<Texture2D> shown = face();
  ASSERT_FALSE(shown.expired());
  const int width = shown.lock()->width();
  h.t.Seconds(0.5f);
  h.TapClose();
  ASSERT_FALSE(h.ads().cardUp());
  h.t.Frames(2);
  EXPECT_TRUE(shown.expired()) << "the closed card's face is still held";
  // Longer than the 0.2 s load, so another rewarded ad is ready before the button is pressed
  // again.
  h.t.Seconds(1);
  h.AskForReward();
  ASSERT_TRUE(h.ads().cardUp());
  ASSERT_NE(face(), nullptr);
  EXPECT_EQ(face()->width(), width);
}

// A loaded ad has its card painted on a worker from the load on, so the frame that shows the card
// paints nothing; what the card shows is then the same picture as when it was painted on showing.
TEST(HouseAds, ALoadedAdsCardPicturesArePaintedAheadAndShownAsThoughPaintedThen) {
  // Compares sizes with the card on the screen, then pixels with pictures painted here on the
  // test's own thread from the same colours.
  HouseTable h;
  auto cardSprite = [&](const char* name) -> TexturePtr {
    GameObject* card = h.t.engine().Find("HouseCard");
    GameObject* f = card ? card->FindChild("Card") : nullptr;
    f = f ? f->FindChild(name) : nullptr;
    return f ? f->GetComponent<Image>()->sprite : nullptr;
  };
  h.AskForReward();
  ASSERT_TRUE(h.ads().cardUp());
  const TexturePtr face = cardSprite("Face");
  ASSERT_NE(face, nullptr);
  // Filled in by hand and not taken from the catalogue; the fields left alone, backgroundEnd among
  // them, keep their defaults, and both paintings below use the same ones.
  HousePromotion p;
  p.format = AdFormat::Rewarded;
  p.background = Color(0.1f, 0.5f, 0.2f, 1);
  p.accent = Color(0.9f, 0.2f, 0.4f, 1);
  // get() waits until the pictures are painted, so the comparisons below never read a
  // half-finished one.
  const HouseCardPictures ahead = h.screen().PaintCardPicturesNow(p).get();
  ASSERT_TRUE(ahead.face && ahead.emblem);
  EXPECT_EQ(ahead.face->width(), face->width());
  EXPECT_EQ(ahead.face->height(), face->height());
  const TexturePtr then = MakeAdFaceTexture(face->width(), face->height(), 26, p.background, p.backgroundEnd, p.accent);
  EXPECT_TRUE(ahead.face->pixels() == then->pixels()) << "the worker paints the card's own face";
  // The promotion names no emblem of its own, yet its picture has to equal the "coins" one.
  EXPECT_TRUE(ahead.emblem->pixels() == MakeAdEmblemTexture("coins", 256, p.accent)->pixels());
}

TEST(HouseAds, ACardKeepsEveryTouchAndTheBackKeyFromTheTableAndGivesThemBackWhenClosed) {
  HouseTable h;
  GameMain* g = h.t.game();
  h.t.Tap(Vec2(2, 478));  // the first release of a visit lets the player stake
  // Worked out before the card opens and used for both taps, so the same spot is touched with the
  // card up and again after it has gone.
  const Vec2 even = h.t.Screen(Vec3(-9, 0, -4));
  h.AskForReward();
  ASSERT_TRUE(h.ads().cardUp());
  h.t.Tap(even);
  h.t.input().Back();
  h.t.Frames(2);
  h.t.Seconds(0.6f);
  EXPECT_EQ(g->stakeEven(), 0) << "a tap through the card staked on the table";
  // The back key closed the card (its close button shows); the table saw neither.
  EXPECT_FALSE(h.ads().cardUp());
  // A message box that was never made counts as closed, so null passes as well as an inactive
  // object.
  EXPECT_TRUE(g->_messageBoxAni == nullptr || !g->_messageBoxAni->gameObject()->activeInHierarchy());
  h.t.Seconds(0.5f);
  h.t.Tap(even);
  h.t.Seconds(0.3f);
  // This is also the control for the zero above: the same tap does stake once no card is in the
  // way, so the zero was the card's doing and not a tap that missed.
  EXPECT_GT(g->stakeEven(), 0) << "the table does not hear the finger again after the card";
}

TEST(HouseAds, TheGrantsInterstitialClosesOnlyOnceItsCloseButtonHasAppeared) {
  HouseAdSettings unpaced;  // shown in the first minute of the launch
  unpaced.pacing = false;
  HouseTable h(unpaced);
  GameMain* g = h.t.game();
  // Takes away the whole wallet, so the 25 expected after the grant is the grant alone.
  g->AddValue(-static_cast<int>(g->moneyTotalValue()));
  g->ShowMessageBox();
  h.t.Seconds(1);
  h.t.input().Click("ShowADS");
  h.t.Frames(2);
  // The money is there two frames after the press, while the card is still up: the grant does not
  // wait for the interstitial to be watched or closed.
  EXPECT_EQ(g->moneyTotalValue(), 25);
  ASSERT_TRUE(h.ads().cardUp());
  EXPECT_FALSE(h.screen().closable());
  EXPECT_LT(ButtonCentre(h.t.engine(), "Close").x, 0) << "the close button shows before its wait";
  // Sends the close command itself, with no button to press, and then the back key; hiding the
  // button would not be enough, both ways of closing must be refused during the wait.
  h.t.input().Click(HouseAdNetwork::kCloseCommand);
  h.t.input().Back();
  h.t.Frames(2);
  EXPECT_TRUE(h.ads().cardUp()) << "closed before its wait";
  EXPECT_TRUE(h.screen().showingWaiting()) << "the back key before the close button went unanswered";
  nlohmann::json dump;
  h.screen().DumpState(dump);
  EXPECT_TRUE(dump["ads"]["screen"]["card"]["waitShown"].get<bool>());
  // The shipped interstitials wait 2 s, and the frames run since the card opened come on top, so
  // the wait is over here.
  h.t.Seconds(2);
  EXPECT_TRUE(h.screen().closable());
  h.TapClose();
  EXPECT_FALSE(h.ads().cardUp());
  h.t.Seconds(0.5f);
  EXPECT_EQ(g->moneyTotalValue(), 25) << "an interstitial pays nothing";
  EXPECT_EQ(AdController::instance->interstitialOnScreen(), false);
}

TEST(HouseAds, TheModesFailAsTheySayAndAFailedAdCostsThePlayerNothing) {
  struct Case {
    HouseAdMode mode;
    const char* logged;
  };
  const Case cases[] = {
      {HouseAdMode::None,
       "Rewarded ad failed to load an ad with error : No advertising provider: ads are switched off (TARVONA_ADS=none)"},
      {HouseAdMode::FailLoad,
       "Rewarded ad failed to load an ad with error : Simulated load failure (TARVONA_ADS=fail-load)"},
      {HouseAdMode::FailShow,
       "Rewarded ad failed to open full screen content with error : Simulated show failure (TARVONA_ADS=fail-show)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    std::vector<std::string> errors;
    // Installed before the table is built, because in two of the modes the error belongs to
    // loading, which begins with the table.
    Log::SetSink([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    HouseAdSettings s;
    s.mode = c.mode;
    HouseTable h(s, "mode");
    const double before = h.t.game()->moneyTotalValue();
    h.AskForReward();
    // Longer than the 5.5 s a working rewarded card needs to pay, so an unchanged wallet means no
    // payment rather than one still to come.
    h.t.Seconds(6.5f);
    // The sink writes into errors by reference, so it has to be taken away before this round of
    // the loop ends and the vector goes.
    Log::SetSink(nullptr);
    // The whole line must match, including the mode named at its end; a different error does not
    // count.
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.logged), errors.end());
    EXPECT_FALSE(h.ads().cardUp());
    EXPECT_EQ(h.t.game()->moneyTotalValue(), before);
    // The table still plays: its buttons answer.
    h.t.input().Click("DropButton");
    h.t.Frames(2);
  }
}

TEST(HouseAds, WithoutConsentTheAdsAreNonPersonalisedAndSayIt) {
  // Both answers are tried and each result is compared with !consent, so the wording must be there
  // without consent and must be absent with it.
  for (const bool consent : {true, false}) {
    HouseAdSettings s;
    s.personalisedAllowed = [consent] { return consent; };
    HouseTable h(s, consent ? "consent" : "noconsent");
    AdController& a = *AdController::instance;
    ASSERT_TRUE(a.rewardBasedVideo);
    const std::string info = a.rewardBasedVideo->GetResponseInfo()->ToString();
    EXPECT_EQ(info.find("non-personalised") != std::string::npos, !consent) << info;
    h.AskForReward();
    nlohmann::json d;
    h.screen().DumpState(d);
    // The search depends on dump() without an indent writing no space after the colon.
    EXPECT_EQ(d.dump().find("\"personalised\":false") != std::string::npos, !consent) << d.dump();
  }
}

TEST(HouseAds, TheBannerOnTheScreenFollowsALanguageChangeAtOnce) {
  HouseTable h;
  AdController::instance->showBannerAd();
  h.t.Frames(2);
  const HouseCatalogue catalogue = LoadHouseCatalogue(DefaultAdCatalogue());
  // Finds the promotion behind the banner by its id, so the title shown can be compared with the
  // file's own. It uses EXPECT because ASSERT cannot stand in a lambda that returns a value; with
  // no banner it gives the end iterator.
  auto shown = [&] {
    nlohmann::json d;
    h.screen().DumpState(d);
    const nlohmann::json& b = d["ads"]["screen"]["banner"];
    EXPECT_TRUE(b.is_object()) << "no banner on the screen";
    const auto p = std::find_if(catalogue.promotions.begin(), catalogue.promotions.end(),
                                [&](const HousePromotion& q) { return b.is_object() && q.id == b["promotion"]; });
    EXPECT_NE(p, catalogue.promotions.end());
    return std::make_pair(b.is_object() ? b["title"].get<std::string>() : "", p);
  };
  const int before = Modules::GetLanguage();
  // Going 0, 1, 0 changes the language in both directions whichever one was set at the start, and
  // the single frame after each change is all the banner gets to follow.
  for (const int lang : {0, 1, 0}) {
    Modules::SetLanguage(lang);
    h.t.Frames(1);
    const auto [title, promotion] = shown();
    // Leaves the loop and not the test, so the language, which is shared by the whole process, is
    // still put back below.
    if (promotion == catalogue.promotions.end()) break;
    EXPECT_EQ(title, promotion->title.For(LanguageOf(lang))) << "language " << lang;
  }
  Modules::SetLanguage(before);
}

TEST(HouseCatalogue, TheShippedPromotionsFileHoldsEveryFormat) {
  const HouseCatalogue c = LoadHouseCatalogue(DefaultAdCatalogue());
  ASSERT_TRUE(c.ok()) << c.error;
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(c.warnings.empty()) << c.warnings.front();
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded})
    EXPECT_FALSE(c.OfFormat(f).empty()) << AdFormatName(f);
  // The timings in the tests above rest on these durations; changing them in the promotions file
  // means changing those waits too.
  for (const HousePromotion* p : c.OfFormat(AdFormat::Rewarded)) EXPECT_FLOAT_EQ(p->duration, 5) << p->id;
  for (const HousePromotion* p : c.OfFormat(AdFormat::Interstitial)) EXPECT_FLOAT_EQ(p->duration, 2) << p->id;
}

TEST(HouseCatalogue, BadEntriesAreSkippedByNameAndABadFileIsAnErrorNotACrash) {
  // Six entries, one usable: the other five give a warning each. Only three of them have an id to
  // be named by, as the nameless one and the bare number have none.
  const HouseCatalogue c = ParseHouseCatalogue(R"({"promotions": [
      {"id": "ok", "format": "rewarded", "title": "Coins", "duration": 99},
      {"id": "noformat", "title": "x"},
      {"id": "odd", "format": "poster", "title": "x"},
      {"id": "colour", "format": "banner", "title": "x", "colours": {"accent": "gold"}},
      {"format": "banner", "title": "nameless"},
      42 ]})");
  ASSERT_TRUE(c.ok()) << c.error;
  ASSERT_EQ(c.promotions.size(), 1u);
  EXPECT_FLOAT_EQ(c.promotions[0].duration, 30) << "clamped to the rewarded range";
  // A title given as a plain string serves every language, so asking for the Vietnamese one gives
  // the same word.
  EXPECT_EQ(c.promotions[0].title.For(Language::Vietnamese), "Coins");
  EXPECT_EQ(c.warnings.size(), 5u);
  for (const char* id : {"noformat", "odd", "colour"}) {
    bool named = false;
    for (const std::string& w : c.warnings) named = named || w.find(id) != std::string::npos;
    EXPECT_TRUE(named) << id;
  }
  // Unlike a bad entry, a text whose overall shape is wrong, such as an object left open, a list
  // at the top or a number in place of the promotions, fails as a whole and leaves no promotions.
  for (const char* bad : {"", "{", "[]", R"({"promotions": 3})", "\xff\xfe"}) {
    const HouseCatalogue b = ParseHouseCatalogue(bad);
    EXPECT_FALSE(b.ok()) << bad;
    EXPECT_TRUE(b.promotions.empty());
  }
  EXPECT_FALSE(LoadHouseCatalogue("/no/such/house_ads.json").ok());
}

TEST(HouseAdSettingsText, ValuesThatCannotBeUsedKeepTheDefaults) {
  struct Case {
    const char *provider, *seconds;
    HouseAdMode mode;
    float loadSeconds;
  };
  // The two values are judged apart. 0 and 10 seconds are taken, while -1, nan, 1e9 and "3s" fall
  // back to 0.8; the provider is matched by exact case, so "NONE" falls back to House.
  for (const Case& c : {Case{nullptr, nullptr, HouseAdMode::House, 0.8f}, Case{"none", "0", HouseAdMode::None, 0},
                        Case{"fail-show", "2.5", HouseAdMode::FailShow, 2.5f},
                        Case{"fail-load", "10", HouseAdMode::FailLoad, 10},
                        Case{"loud", "-1", HouseAdMode::House, 0.8f}, Case{"", "nan", HouseAdMode::House, 0.8f},
                        Case{"house", "1e9", HouseAdMode::House, 0.8f}, Case{"NONE", "3s", HouseAdMode::House, 0.8f}}) {
    SCOPED_TRACE(std::string(c.provider ? c.provider : "(unset)") + " " + (c.seconds ? c.seconds : "(unset)"));
    const HouseAdSettings s = HouseAdSettingsFrom(c.provider, c.seconds, nullptr, "shipped.json");
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_FLOAT_EQ(s.loadSeconds, c.loadSeconds);
    EXPECT_EQ(s.cataloguePath, "shipped.json");
  }
}

}  // namespace
}  // namespace tv::testing
