// The consent step of the first scene: with the scriptable consent service (each outcome a test
// picks) and with our own desktop form, a player tapping its buttons, across launches.
#include <gtest/gtest.h>

#include "ads/ad_controller.h"
#include "ads/consent/consent.h"
#include "ads/consent/consent_form_view.h"
#include "ads/consent/desktop_consent_service.h"
#include "ads/consent/gdpr_script.h"
#include "ads/consent/scripted_consent_service.h"
#include "flow/trademark_play.h"
#include "menu/page_menu.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/button_locator.h"
#include "support/start_rig.h"

namespace tv::testing {
namespace {

// The reference comes from a cast that is dereferenced at once, so call this only on a Game
// started with a consent script, such as "required,user=2.5". A Game given a null script is read
// through Desktop() instead.
ScriptedConsentService& Scripted(Game& g) {
  return *dynamic_cast<ScriptedConsentService*>(g.engine().Get<ConsentService>());
}
// Counterpart of Scripted() for games started with a null script, where the form is a real view
// that has to be tapped.
DesktopConsentService& Desktop(Game& g) {
  return *dynamic_cast<DesktopConsentService*>(g.engine().Get<ConsentService>());
}
// Returns a copy of the trace in the order the steps happened, so a test can keep one and compare
// it with a later call.
std::vector<std::string> Steps(Game& g) { return g.Dump()["consent"]["steps"].get<std::vector<std::string>>(); }

// Frame counts bracket the scene change: after 1 + 58 = 59 frames the game must still be in Start,
// and after 61 it must have left.
TEST(ConsentGate, NotRequiredLoadsAFormButNeverShowsItAndLeavesAfterOneSecond) {
  Game g("not-required");
  g.Frames(1);
  EXPECT_EQ(g.Dump()["orientation"], "Portrait") << "portrait until the first scene is left";
  g.Frames(58);
  EXPECT_EQ(g.scene(), "Start");
  g.Frames(2);
  EXPECT_EQ(g.scene(), "Trademark");
  EXPECT_EQ(g.Dump()["orientation"], "LandscapeLeft");
  // The whole list is compared, not just its end, so an extra "form show requested" anywhere in
  // the chain would fail here.
  EXPECT_EQ(Steps(g), (std::vector<std::string>{"update requested", "updated: not required", "form load requested",
                                                "form loaded"}));
  EXPECT_FALSE(Scripted(g).formOpen());
  // The request the gate sends: EEA debug geography for one listed test device, not under age.
  const auto& request = *Scripted(g).lastRequest();
  EXPECT_FALSE(request.tagForUnderAgeOfConsent);
  EXPECT_EQ(request.consentDebugSettings.debugGeography, DebugGeography::EEA);
  ASSERT_EQ(request.consentDebugSettings.testDeviceHashedIds.size(), 1u);
  const std::string& id = request.consentDebugSettings.testDeviceHashedIds[0];
  // The length is checked as well because find_first_not_of also returns npos for an empty string.
  // Together the two checks demand exactly 32 upper-case hex digits.
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos) << id;
}

// One failing consent script with the trace it must leave. formsLoaded tells where the chain
// broke: 0 if it failed before a form was loaded, 1 if the form loaded and only showing it failed.
struct ErrorCase {
  const char* script;
  const char* lastStep;
  int formsLoaded;
};

class ConsentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConsentErrors, AnErrorIsOneErrorLineEndsTheChainAndTheGameGoesOn) {
  // Declared before the game, so it exists while the game starts up and is destroyed after it.
  ErrorLog errors;
  Game g(GetParam().script);
  g.Frames(70);
  EXPECT_EQ(g.scene(), "Trademark");
  // Exactly one line: a second would mean the chain went on after the error or reported it twice.
  // It is an ASSERT because the next check reads lines[0].
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("consent error"), std::string::npos) << errors.lines[0];
  const auto steps = Steps(g);
  // back() on an empty vector is undefined, so an empty trace has to end the test here.
  ASSERT_FALSE(steps.empty()) << "the consent step traced nothing";
  EXPECT_EQ(steps.back(), GetParam().lastStep);
  EXPECT_EQ(Scripted(g).formsLoaded(), GetParam().formsLoaded);
  EXPECT_FALSE(Scripted(g).formOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentErrors,
                         ::testing::Values(ErrorCase{"required,update-error", "update failed", 0},
                                           ErrorCase{"required,load-error", "form load failed", 0},
                                           ErrorCase{"required,show-error", "form show failed", 1}),
                         [](const auto& info) {
                           // "required," is nine characters, so "required,load-error" becomes
                           // "load-error" and then "load_error", since gtest does not accept a
                           // hyphen in a test name. Only the first hyphen is replaced, and a
                           // script without one would make replace throw, so a new case needs the
                           // same "required,x-y" form.
                           std::string name = info.param.script + 9;  // after "required,"
                           return name.replace(name.find('-'), 1, "_");
                         });

// The player takes 2.5 seconds, about 150 frames if the one-second stay in the first scene is
// about 60. The form is therefore open at frames 30 and 61, across the scene change, and closed by
// frame 181.
TEST(ConsentGate, ASlowPlayerKeepsTheFormWhileTheSceneChangesThenAFreshFormIsHeldUnshown) {
  Game g("required,user=2.5");
  g.Frames(30);
  EXPECT_TRUE(Scripted(g).formOpen());
  g.Frames(31);
  EXPECT_EQ(g.scene(), "Trademark") << "the scene does not wait for the player";
  EXPECT_EQ(g.Dump()["orientation"], "LandscapeLeft");
  EXPECT_TRUE(Scripted(g).formOpen());
  g.Frames(120);
  EXPECT_FALSE(Scripted(g).formOpen());
  // The first form was answered and the second is loaded after it. Together with the single "form
  // show requested" below, this shows that the second one is held and not displayed.
  EXPECT_EQ(Scripted(g).formsLoaded(), 2);
  const auto steps = Steps(g);
  EXPECT_EQ(steps.back(), "form loaded");
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "form show requested"), 1);
  g.Frames(60);
  // Another 60 frames must add no step, otherwise the service would be loading or showing forms in
  // a loop.
  EXPECT_EQ(Steps(g).size(), steps.size()) << "the chain ends with the held form";
  EXPECT_EQ(ReadConsent(g.engine()).status, ConsentStatus::Obtained);
}

TEST(ConsentGate, LeftAtItsDefaultOrientationTheGameStaysInPortrait) {
  Game g("not-required", "", "ListApp");
  g.engine().RegisterScene("PortraitStart", [](Engine& e) {
    // Only nextScene is set, so the component's orientation keeps its default value, which is what
    // this test is about.
    e.CreateObject("GameStart")->AddComponent<GDPRScript>()->nextScene = "ListApp";
  });
  // The game was started on ListApp, the same scene awaited below, so a failed load must stop the
  // test here or the wait could succeed without the consent step having run.
  ASSERT_TRUE(g.engine().LoadSceneNow("PortraitStart"));
  EXPECT_TRUE(g.RunUntilScene("ListApp", 70));
  g.Frames(2);
  EXPECT_EQ(g.Dump()["orientation"], "Portrait");
}

TEST(ConsentGate, ABadConsentScriptIsRefusedWithItsWord) {
  ConsentScript s;
  std::string error;
  EXPECT_FALSE(ParseConsentScript("required,sometimes", s, error));
  EXPECT_NE(error.find("sometimes"), std::string::npos);
  EXPECT_FALSE(ParseConsentScript("user=-1", s, error));
  // NaN compares false with everything, so a simple "less than zero" check would let it through;
  // it needs a refusal of its own.
  EXPECT_FALSE(ParseConsentScript("latency=nan", s, error));
  // The same ConsentScript is used again after three refused scripts, and a valid one must still
  // parse into it.
  EXPECT_TRUE(ParseConsentScript("required,no-form,latency=0.5", s, error));
  EXPECT_FALSE(s.formAvailable);
}

// --- The desktop form ---

TEST(ConsentForm, InTheEeaTheFormAsksOnceAndTheAnswerHoldsAtTheNextLaunch) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    // Kept outside the inner block so that it outlives the first game: that game is destroyed at
    // the end of the block, and the next one starts from the same data directory.
    std::string dir;
    {
      Game g(nullptr, "", "", "DE");
      dir = g.dataDir();
      g.Frames(3);
      ConsentFormView* form = Desktop(g).openForm();
      ASSERT_NE(form, nullptr);
      // While the question is open the status stays Required and personalised ads are off: no
      // answer counts as no consent.
      EXPECT_EQ(ReadConsent(g.engine()).status, ConsentStatus::Required);
      EXPECT_FALSE(ReadConsent(g.engine()).personalizedAds);
      g.Frames(70);
      EXPECT_EQ(g.scene(), "Trademark");
      ASSERT_NE(Desktop(g).openForm(), nullptr) << "the form stays over the splash";
      // Looked up before the tap, so that the check after it can tell whether the same tap also
      // reached the splash.
      TrademarkPlay* splash = g.engine().FindComponent<TrademarkPlay>();
      ASSERT_NE(splash, nullptr) << "the splash is up behind the form";
      g.Tap(ButtonCentre(g.engine(), accept ? kConsentAcceptCommand : kConsentDeclineCommand));
      EXPECT_FALSE(splash->activeClick) << "the tap on the form does not reach the splash";
      g.Frames(2);
      EXPECT_EQ(Desktop(g).openForm(), nullptr);
      const ConsentInfo info = ReadConsent(g.engine());
      EXPECT_EQ(info.status, ConsentStatus::Obtained);
      EXPECT_EQ(info.answer, accept ? ConsentAnswer::Accepted : ConsentAnswer::Declined);
      EXPECT_EQ(info.personalizedAds, accept);
    }
    Game again(nullptr, dir, "", "DE");
    again.Frames(70);
    EXPECT_EQ(Desktop(again).openForm(), nullptr) << "not asked again";
    EXPECT_EQ(again.Dump()["consent"]["status"], "obtained");
    EXPECT_EQ(ReadConsent(again.engine()).personalizedAds, accept);
    // The ads the menu loads follow the answer.
    ASSERT_TRUE(again.RunUntilScene("GameMenu"));
    again.Frames(120);
    ASSERT_TRUE(AdController::instance && AdController::instance->rewardBasedVideo);
    const std::string info = AdController::instance->rewardBasedVideo->GetResponseInfo()->ToString();
    // The two sides must agree in both runs: after accepting, the words are absent and both sides
    // are false; after declining, they are present and both are true.
    EXPECT_EQ(info.find("non-personalised") != std::string::npos, !accept) << info;
    // A table opened directly runs no consent step: the answer kept from before still decides.
    Game table(nullptr, dir, "GameMain", "DE");
    table.Frames(3);
    EXPECT_EQ(ReadConsent(table.engine()).status, ConsentStatus::Obtained);
    EXPECT_EQ(ReadConsent(table.engine()).personalizedAds, accept);
  }
}

// The ad controller lives in the first scene. While the form waits for the player it asks for no
// advertisement (none can cover the form or take its taps), the menu's own copy leaves, and the
// player's answer lets the ads load, personalised or not as answered, the menu's banner shown.
TEST(ConsentAds, NoAdIsAskedForBeforeTheFormIsAnsweredThenTheFirstControllerLoadsThem) {
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept ? "accept" : "decline");
    Game g(nullptr, "", "", "DE");
    g.Frames(2);
    // Kept to be compared again in the menu, which proves that this same form stayed open and was
    // not closed and replaced by another.
    ConsentFormView* form = Desktop(g).openForm();
    ASSERT_NE(form, nullptr);
    // The raw pointer identifies the controller of the first scene. The menu brings a copy of its
    // own, and the instance must still be this one afterwards.
    AdController* first = AdController::instance.get();
    ASSERT_NE(first, nullptr) << "the first scene brings the controller";
    ASSERT_TRUE(g.RunUntilScene("GameMenu"));
    g.Frames(90);  // past the menu's interstitial call and its banner
    ASSERT_EQ(Desktop(g).openForm(), form) << "the player has not answered yet";
    EXPECT_EQ(AdController::instance.get(), first);
    EXPECT_EQ(g.engine().FindComponents<AdController>().size(), 1u) << "the menu's copy removed itself";
    nlohmann::json ads = g.Dump()["ads"];
    // The flag and the three "none" states are checked together: the controller has to be holding
    // back on purpose, with no format slipping past it.
    EXPECT_TRUE(ads["waitingForConsent"].get<bool>());
    for (const char* format : {"banner", "interstitial", "rewarded"}) EXPECT_EQ(ads[format], "none") << format;
    EXPECT_TRUE(g.Dump()["consent"]["gathering"].get<bool>());

    g.Tap(ButtonCentre(g.engine(), accept ? kConsentAcceptCommand : kConsentDeclineCommand));
    // Time for the ads to load, since until the tap none had been requested.
    g.Frames(120);
    EXPECT_EQ(Desktop(g).openForm(), nullptr);
    ads = g.Dump()["ads"];
    EXPECT_FALSE(ads["waitingForConsent"].get<bool>());
    // The menu's request for a banner came before the answer, so it has to be remembered and
    // carried out once loading is allowed.
    EXPECT_EQ(ads["banner"], "shown") << "the menu asked for its banner while the form was up";
    EXPECT_EQ(ads["interstitial"], "held");
    EXPECT_EQ(ads["rewarded"], "held");
    const std::string info = first->rewardBasedVideo->GetResponseInfo()->ToString();
    EXPECT_EQ(info.find("non-personalised") != std::string::npos, !accept) << info;
  }
  // Where no form is needed the ads load while the first scene is still up.
  Game g(nullptr, "", "", "US");
  g.Frames(3);
  EXPECT_EQ(g.scene(), "Start");
  EXPECT_FALSE(g.Dump()["consent"]["gathering"].get<bool>());
  EXPECT_NE(g.Dump()["ads"]["rewarded"], "none");
}

// The first scene shows the form in portrait on a phone: the whole panel stays on every screen.
TEST(ConsentForm, TheWholePanelIsOnTheScreenAtEveryShape) {
  Game g(nullptr, "", "", "DE");
  g.Frames(3);
  ConsentFormView* form = Desktop(g).openForm();
  ASSERT_NE(form, nullptr);
  GameObject* rim = form->gameObject()->FindChild("PanelRim");
  ASSERT_NE(rim, nullptr);
  // Landscape and portrait shapes in one running game, so the panel must follow a change of size
  // and not only fit the size it was opened at.
  for (const auto& [w, h] : {std::pair{800, 480}, {480, 640}, {360, 640}, {1024, 768}, {1920, 1080}, {640, 1136}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    g.engine().screen().width = w;
    g.engine().screen().height = h;
    // The new size is only written to the screen above; a frame has to run before the panel's
    // rectangle is read.
    g.Frames(1);
    Rect r;
    ASSERT_TRUE(g.engine().Get<UISystem>()->ScreenRect(rim, r));
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, w);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.height, h);
    // The bound follows the width on tall screens and the height on wide ones. 360x640 gives
    // min(360, 896) = 360, so at least 288 wide; 1920x1080 gives min(1920, 1512) = 1512, so at
    // least about 1210. Without it a tiny panel would pass the checks above.
    EXPECT_GE(r.width, 0.8f * std::min<float>(w, 1.4f * h)) << "as large as the screen allows";
  }
}

TEST(ConsentForm, AStoredAnswerThatIsNeitherIsAskedAgain) {
  Game g(nullptr, "", "", "NL");
  // Stored before the test runs any frames, so the consent step finds it when it looks for an
  // earlier answer.
  g.engine().Get<PrefStore>()->SetString(kConsentAnswerKey, "maybe");
  g.Frames(3);
  EXPECT_NE(Desktop(g).openForm(), nullptr);
  // An unknown word reads as no answer, so it can never turn personalised ads on.
  EXPECT_EQ(ReadConsent(g.engine()).answer, ConsentAnswer::None);
  EXPECT_FALSE(ReadConsent(g.engine()).personalizedAds);
}

TEST(ConsentForm, OutsideTheEeaNoFormAppears) {
  for (const char* region : {"US", "VN", ""}) {
    Game g(nullptr, "", "", region);
    g.Frames(70);
    EXPECT_EQ(Desktop(g).openForm(), nullptr) << region;
    EXPECT_EQ(g.Dump()["consent"]["status"], "not required");
    // Here personalised ads are on without any answer, the opposite of the default where the form
    // applies.
    EXPECT_TRUE(ReadConsent(g.engine()).personalizedAds);
  }
}

TEST(ConsentForm, TheFormSpeaksTheStoredLanguageAndHoldsBackTheSceneBehindIt) {
  // The region is in lower case here and the form must still open, so the case of the letters must
  // not matter.
  Game g(nullptr, "", "", "fr");
  g.engine().Get<PrefStore>()->SetInt("strLang", 1);
  g.Frames(3);
  ConsentFormView* form = Desktop(g).openForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->language, 1);
  // Guards the label check below: if both languages had the same texts, that check would prove
  // nothing.
  EXPECT_NE(ConsentTextsFor(Language::Vietnamese).title, ConsentTextsFor(Language::English).title);
  const Text* label = form->accept->gameObject()->GetComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, ConsentTextsFor(Language::Vietnamese).accept) << "the Accept button reads in Vietnamese";
  // Taps beside the panel and the back key change nothing while the form is up.
  g.Tap(Vec2(20, 20));
  g.input().Back();
  g.Frames(2);
  EXPECT_NE(Desktop(g).openForm(), nullptr);
  EXPECT_EQ(ReadConsent(g.engine()).answer, ConsentAnswer::None);
}

// Where the form applies, Settings offers "Privacy choices": it opens the form again at any later
// launch, in the player's language; the new answer is stored, the ads are loaded again under it
// (no ad is asked for while the form is up) and it holds at the next launch. Elsewhere the entry
// is not offered.
TEST(ConsentForm, PrivacyChoicesInSettingsReopenTheFormAndTheNewAnswerHoldsFromThenOn) {
  // An ASSERT that fails in here leaves only the lambda, not the test, so callers check for
  // themselves that the menu is as they expect.
  auto tapSettings = [](Game& g) {
    GameObject* b = g.engine().Find("BtnPlaySetting");
    ASSERT_NE(b, nullptr);
    // The settings button is an object in the scene, not a UI button, so ButtonCentre is not used:
    // its collider's centre is taken from local to world space and then through the camera to a
    // screen point.
    const Vec3 p = Camera::main()->WorldToScreenPoint(b->transform().TransformPoint(b->GetComponent<BoxCollider>()->center()));
    g.Tap(Vec2(p.x, p.y));
    g.Frames(50);
  };
  auto personalised = [](Game& g) {
    const std::string info = AdController::instance->rewardBasedVideo->GetResponseInfo()->ToString();
    return info.find("non-personalised") == std::string::npos;
  };
  for (const int lang : {0, 1}) {
    SCOPED_TRACE(lang ? "Vietnamese" : "English");
    const Language language = lang ? Language::Vietnamese : Language::English;
    std::string dir;
    {
      Game g(nullptr, "", "", "DE");
      dir = g.dataDir();
      // The language is stored before the first frames, so the form of this first launch already
      // opens in it.
      g.engine().Get<PrefStore>()->SetInt("strLang", lang);
      g.Frames(3);
      g.Tap(ButtonCentre(g.engine(), kConsentAcceptCommand));
      ASSERT_TRUE(g.RunUntilScene("GameMenu"));
    }
    Game g(nullptr, dir, "", "DE");
    ASSERT_TRUE(g.RunUntilScene("GameMenu"));
    g.Frames(60);
    EXPECT_EQ(Desktop(g).openForm(), nullptr) << "the answer of the first launch holds";
    ASSERT_TRUE(AdController::instance && AdController::instance->rewardBasedVideo);
    // The starting point must be personalised, otherwise the check after declining would pass
    // without anything having changed.
    EXPECT_TRUE(personalised(g));

    tapSettings(g);
    const PageMenu* menu = g.engine().FindComponent<PageMenu>();
    ASSERT_TRUE(menu && menu->privacyRow.size() == 2u);
    const Text* caption = menu->privacyRow[0]->GetComponentInChildren<Text>();
    // activeInHierarchy also requires every parent to be active, so this shows that the settings
    // box around the entry is open too.
    ASSERT_TRUE(caption && caption->gameObject()->activeInHierarchy()) << "the entry is offered";
    EXPECT_EQ(caption->text, lang ? "Lựa chọn riêng tư" : "Privacy choices");
    g.Tap(ButtonCentre(g.engine(), "RowPrivacyValue"));
    g.Frames(2);
    ConsentFormView* form = Desktop(g).openForm();
    ASSERT_NE(form, nullptr) << "the consent form is open again";
    EXPECT_EQ(form->accept->gameObject()->GetComponentInChildren<Text>()->text, ConsentTextsFor(language).accept);
    EXPECT_TRUE(g.Dump()["consent"]["gathering"].get<bool>()) << "no ad is asked for while it is up";

    g.Tap(ButtonCentre(g.engine(), kConsentDeclineCommand));
    g.Frames(60);
    EXPECT_EQ(Desktop(g).openForm(), nullptr);
    // Looks at the stored value itself, because that is what the next launch starts from.
    EXPECT_EQ(g.engine().Get<PrefStore>()->GetString(kConsentAnswerKey, ""), "declined");
    EXPECT_FALSE(ReadConsent(g.engine()).personalizedAds);
    // An ad loaded under the old answer would still report itself as personalised, so this fails
    // if the ads are merely kept.
    EXPECT_FALSE(personalised(g)) << "the ads were loaded again under the new answer";
    EXPECT_EQ(g.Dump()["ads"]["banner"], "shown") << "the menu's banner stays";
    EXPECT_TRUE(g.engine().FindComponent<PageMenu>()->settingBox->activeSelf()) << "back in the settings box";
    g.input().Click("SettingCancel");
    g.Frames(40);

    // The previous game is still alive here, so the new answer must already be in the data
    // directory and cannot depend on that game being shut down.
    Game next(nullptr, dir, "", "DE");
    ASSERT_TRUE(next.RunUntilScene("GameMenu"));
    next.Frames(60);
    EXPECT_EQ(Desktop(next).openForm(), nullptr) << "not asked again";
    EXPECT_FALSE(ReadConsent(next.engine()).personalizedAds);
    EXPECT_FALSE(personalised(next));
  }
  // Outside the EEA there is no form to go back to: the entry is not offered.
  Game us(nullptr, "", "", "US");
  ASSERT_TRUE(us.RunUntilScene("GameMenu"));
  us.Frames(30);
  tapSettings(us);
  const PageMenu* menu = us.engine().FindComponent<PageMenu>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->privacyRow.size(), 2u);
  // Both objects of the row must be switched off themselves. activeSelf ignores the parents, so a
  // closed settings box could not make this pass.
  for (const GameObject* o : menu->privacyRow) EXPECT_FALSE(o->activeSelf()) << o->name();
  EXPECT_TRUE(menu->settingBox->activeSelf()) << "the settings box is open";
  EXPECT_FALSE(PrivacyChoicesOffered(us.engine()));
}

}  // namespace
}  // namespace tv::testing
