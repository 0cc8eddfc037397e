// The menu as a player meets it: taps on the 3D buttons, the boxes and the back key, the settings
// box, the information pages, the card-brand list, the links and the other-games scene, at the real
// scene through the game's own set-up.
#include <gtest/gtest.h>

#include "assets/dish_styles.h"
#include "menu/change_language.h"
#include "menu/combobox.h"
#include "menu_rig.h"
#include "support/expect_assert.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/url_opener.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_menu_parts.h"
#include "scenes/scene_effects.h"

namespace tv::testing {
namespace {

// Each test builds a new MenuRig, drives the live menu through it with screen taps, UI commands,
// the back key or Enter, lets frames run, and then reads the outcome from labels, animator states,
// stored preferences, recorded sounds or the JSON dump. Time is part of the script: a press is
// held as pendingPress and acts 0.25 s later, a box then animates open, and a closed box stays
// active until a later sweep hides it. The waits between steps choose which of these stages is
// examined. Two parameterised suites repeat one script over tap distances and screen shapes, and
// the last tests call static helpers directly or wake a bare controller.
struct TapCase {
  // Becomes part of the test's name through the generator below, so it must be unique in the list
  // and hold letters, digits or underscores only, as GoogleTest requires.
  const char* name;
  // Offset in pixels from the point touched to the point of release.
  Vec2 travel;
  bool pressed;
};

class MenuTap : public ::testing::TestWithParam<TapCase> {};

// The limit is on the straight-line distance and includes 5 itself: (3, 4) has length 5 and
// presses, as does (5, 0), while (5.1, 0) does not.
TEST_P(MenuTap, ARelease5PixelsAwayStillPresses) {
  MenuRig m;
  const Vec2 at = m.ButtonOnScreen("BtnPlaySetting");
  // Sounds made before the tap must not count, as the last check takes any sound at all for a
  // click.
  m.ClearSounds();
  m.Tap(at, at + GetParam().travel);
  // Long enough for the 0.25 s between press and action and for the box to become active; a
  // shorter wait would make a good press look like a drag.
  m.Seconds(0.8f);
  EXPECT_EQ(m.BoxActive("SettingBox"), GetParam().pressed);
  EXPECT_EQ(m.SoundCount() > 0, GetParam().pressed) << "a press plays a click, a drag nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuTap,
                         ::testing::Values(TapCase{"still", Vec2(0, 0), true}, TapCase{"five", Vec2(3, 4), true},
                                           TapCase{"fiveAcross", Vec2(5, 0), true},
                                           TapCase{"fivePointOne", Vec2(5.1f, 0), false},
                                           TapCase{"drag", Vec2(40, 10), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first dump is the baseline for the other tests: English, a record of $25 and eight 3D
// buttons. The record has a label in each language at the same time, so both texts are checked
// although only the EN logo is shown.
TEST(Menu, StartsInEnglishWithEveryLabelAndTheRecordAt25) {
  MenuRig m;
  const auto d = m.Dump();
  EXPECT_EQ(d["labels"]["textBPlayComputer"], "Play with the\ncomputer");
  EXPECT_EQ(d["labels"]["textBOther"], "Privacy\nPolicy");
  EXPECT_EQ(d["labels"]["textTitleMMoney"], "CURRENCY CONVERTER");
  EXPECT_EQ(d["labels"]["highMoneyEN"], "High money: $25");
  EXPECT_EQ(d["labels"]["highMoneyVN"], "Kỷ lục: $25");
  EXPECT_EQ(d["titleLogo"], "EN");
  EXPECT_EQ(d["backdrop"], "BackgroundBlurIdle");
  EXPECT_EQ(d["buttons3d"].size(), 8u) << d["buttons3d"].dump();
  // The other-games button carries its own texts, with a line break from "[/n]".
  EXPECT_EQ(m.engine().Find("BtnPlayOtherGame")->GetComponentInChildren<TextMesh>()->text, "More\ngames");
  EXPECT_TRUE(m.engine().Find("PageMenu")->GetComponent<AudioSource>()->isPlaying()) << "background music";
}

TEST(Menu, TapsOnEmptyTableOrWhileABoxIsUpDoNothingAndPlayNoSound) {
  MenuRig m;
  m.ClearSounds();
  m.Tap(Vec2(400, 470));  // the back of the room, above the buttons
  m.Seconds(0.5f);
  EXPECT_EQ(m.SoundCount(), 0u);
  EXPECT_TRUE(m.Dump()["activeBoxes"].empty());

  m.Press("BtnPlayInfor");
  ASSERT_EQ(m.BoxState("InformationBox"), "MessageBoxShow");
  // Opening the information box made a click of its own; it is dropped so that the zero below
  // speaks only of the covered button.
  m.ClearSounds();
  m.Press("BtnPlaySetting");  // under the backdrop now
  EXPECT_EQ(m.SoundCount(), 0u);
  EXPECT_FALSE(m.BoxActive("SettingBox"));
  // An empty pendingPress shows that the covered button was not even queued, so nothing can open
  // later, after the test has stopped looking.
  EXPECT_EQ(m.menu()->pendingPress(), "");
}

TEST(Menu, SettingThenInformationWithinAQuarterSecondOpensOnlyInformation) {
  MenuRig m;
  m.Tap(m.ButtonOnScreen("BtnPlaySetting"));
  m.Frames(3);
  m.Tap(m.ButtonOnScreen("BtnPlayInfor"));
  m.Seconds(1);
  EXPECT_TRUE(m.BoxActive("InformationBox"));
  EXPECT_FALSE(m.BoxActive("SettingBox"));
}

TEST(Menu, BackKeyClosesTheBoxAndTheNextPressAsksToQuitWithoutWaitingForItToHide) {
  // The back key is never ignored: once a box has closed, the next press is a back press again,
  // even while the closed box waits for the sweep that hides it.
  MenuRig m;
  m.Press("BtnPlaySetting");
  ASSERT_EQ(m.BoxState("SettingBox"), "MessageBoxShow");
  // After 0.4 s the closing animation is over but the sweep has not come, which is the state this
  // test needs: MessageBoxWait with the object still active. A longer wait here would hide the box
  // and test something easier.
  m.Back(0.4f);
  EXPECT_EQ(m.BoxState("SettingBox"), "MessageBoxWait");
  EXPECT_TRUE(m.BoxActive("SettingBox")) << "closed, not yet swept away";
  EXPECT_FALSE(m.BoxActive("MessageBoxQuit")) << "one press closed the box and did nothing more";
  m.ClearSounds();
  m.input().Back();
  // One frame is enough for the key to be read and the press queued, but not for the box to open.
  m.Frames(1);
  EXPECT_EQ(m.menu()->pendingPress(), "BtnPlayQuit") << "the back key presses the quit button";
  EXPECT_GT(m.SoundCount(), 0u);
  EXPECT_EQ(m.engine().Find("BtnPlayQuit")->GetComponent<Animator>()->GetCurrentStateName(), "ButtonPressed");
  // One frame and 0.2 s stay short of the 0.25 s delay, so the box must still be shut; the further
  // 0.6 s cover the rest of the delay and the opening animation.
  m.Seconds(0.2f);
  EXPECT_FALSE(m.BoxActive("MessageBoxQuit")) << "opens 0.25 s after the press";
  m.Seconds(0.6f);
  EXPECT_EQ(m.BoxState("MessageBoxQuit"), "MessageBoxShow");
}

// The back key acts only on a box that has reached MessageBoxShow. During the opening it must
// neither close the box nor fall through to the quit button.
TEST(Menu, BackKeyWhileABoxIsStillOpeningDoesNothing) {
  MenuRig m;
  m.Tap(m.ButtonOnScreen("BtnPlayInfor"));
  m.Seconds(0.3f);  // ClickMenu has run, the box is opening
  ASSERT_TRUE(m.BoxActive("InformationBox"));
  // Guards the timing: if the box had finished opening within 0.3 s, the back key would rightly
  // close it and the checks below would mean nothing.
  ASSERT_NE(m.BoxState("InformationBox"), "MessageBoxShow");
  m.Back(0.6f);
  EXPECT_EQ(m.BoxState("InformationBox"), "MessageBoxShow");
  EXPECT_FALSE(m.BoxActive("MessageBoxQuit"));
}

// The box edits working copies. The toggle changes languageC and the box's own captions, while the
// menu behind it and the stored keys wait for OK.
TEST(Menu, SettingsCancelStoresNothingAndTheLanguageToggleRelabelsTheBoxAtOnce) {
  MenuRig m;
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textLanguage"), "ENGLISH");
  m.Click("SettingLanguage");
  auto d = m.Dump();
  EXPECT_EQ(d["labels"]["textLanguage"], "VIỆT NAM");
  EXPECT_EQ(d["labels"]["textTitleSet"], "CÀI ĐẶT");
  EXPECT_EQ(d["labels"]["textBCanSet"], "HỦY");
  EXPECT_EQ(d["labels"]["textTitleTypeDis"], "Loại bát đĩa:");
  EXPECT_EQ(d["labels"]["textASound"], "BẬT");
  EXPECT_EQ(d["settings"]["languageC"], 1);
  EXPECT_EQ(d["labels"]["textBPlayComputer"], "Play with the\ncomputer") << "the menu keeps its language";
  m.Click("SettingLanguage");
  EXPECT_EQ(m.Label("textLanguage"), "ENGLISH");
  // A third toggle leaves the working copy at Vietnamese, so that cancelling has a real change to
  // throw away.
  m.Click("SettingLanguage");
  m.Click("SettingCancel");
  // HasKey is asked rather than the value, since a default written by mistake would read the same
  // as no write.
  EXPECT_FALSE(m.prefs().HasKey("strLang"));
  EXPECT_FALSE(m.prefs().HasKey("intTypeDis"));
  EXPECT_FALSE(m.prefs().HasKey("audioAction"));
  // Lets the sweep hide the closed box, so that the next press is a true reopening that reloads
  // the working copies.
  m.Seconds(2.5f);
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textLanguage"), "ENGLISH") << "the next opening starts from the values in force";
  EXPECT_EQ(m.Label("textTitleSet"), "SETTING");
}

// The style starts at 2 and wraps after 3, so three clicks give 3, 1, 2 and end where they began.
// OK then has nothing changed to store, yet must write all four keys.
TEST(Menu, DishStyleStepsThreeOneTwoAndOkWithNothingChangedStillWritesAllFourKeys) {
  MenuRig m;
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textTypeDis"), "TYPE 2");
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    m.Click("SettingTypeDis");
    seen.push_back(m.Label("textTypeDis"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TYPE 3", "TYPE 1", "TYPE 2"}));
  m.ClearSounds();
  m.Click("SettingOK");
  // The fallback of -9 is no valid setting, so a key that was never written fails here instead of
  // passing as its default.
  EXPECT_EQ(m.prefs().GetInt("intTypeDis", -9), 2);
  EXPECT_EQ(m.prefs().GetInt("strLang", -9), 0);
  EXPECT_EQ(m.prefs().GetFloat("audioAction", -9), 1);
  EXPECT_EQ(m.prefs().GetFloat("audioBackground", -9), 1);
  // The music starts again from its beginning.
  bool restarted = false;
  // The loop flag is what tells a play of the music from the short clicks in the recording.
  for (const auto& p : m.engine().Get<AudioSystem>()->recording()->plays()) restarted |= p.loop;
  EXPECT_TRUE(restarted);
}

// The full-screen switch: a working copy like the others, stored and handed to the window on OK
// only, captioned in the box's language.
TEST(Menu, FullScreenSwitchesOnlyOnOkAndIsStored) {
  MenuRig m;
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textTitleFullScreen"), "Full screen:");
  EXPECT_EQ(m.Label("textFullScreen"), "OFF");
  m.Click("SettingFullScreen");
  EXPECT_EQ(m.Label("textFullScreen"), "ON");
  m.Click("SettingLanguage");
  EXPECT_EQ(m.Label("textTitleFullScreen"), "Toàn màn hình:");
  EXPECT_EQ(m.Label("textFullScreen"), "BẬT");
  m.Click("SettingCancel");
  EXPECT_FALSE(m.prefs().HasKey("fullScreen"));
  EXPECT_FALSE(m.engine().screen().fullScreen);

  m.Seconds(2.5f);
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textFullScreen"), "OFF") << "the next opening starts from the window as it is";
  m.Click("SettingFullScreen");
  m.Click("SettingOK");
  EXPECT_EQ(m.prefs().GetInt("fullScreen", -9), 1);
  EXPECT_TRUE(m.engine().screen().fullScreen);

  m.Seconds(2.5f);
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textFullScreen"), "ON");
  m.Click("SettingFullScreen");
  m.Click("SettingOK");
  // Turning it off stores a 0 and does not remove the key; the -9 fallback would show a missing
  // one.
  EXPECT_EQ(m.prefs().GetInt("fullScreen", -9), 0);
  EXPECT_FALSE(m.engine().screen().fullScreen);
}

// The side-bets switch: off until turned on, stored as 1 or 0 on OK only, captioned in the box's
// language; the table reads it as it opens.
TEST(Menu, SideBetsSwitchOnlyOnOkAndIsStored) {
  MenuRig m;
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textTitleSideBets"), "Side bets:");
  EXPECT_EQ(m.Label("textSideBets"), "OFF");
  m.Click("SettingSideBets");
  EXPECT_EQ(m.Label("textSideBets"), "ON");
  m.Click("SettingLanguage");
  EXPECT_EQ(m.Label("textTitleSideBets"), "Cược phụ:");
  m.Click("SettingCancel");
  EXPECT_FALSE(m.prefs().HasKey("sideBets"));
  m.Seconds(2.5f);
  m.Press("BtnPlaySetting");
  m.Click("SettingSideBets");
  m.Click("SettingOK");
  EXPECT_EQ(m.prefs().GetInt("sideBets", -9), 1);
  m.Seconds(2.5f);
  m.Press("BtnPlaySetting");
  EXPECT_EQ(m.Label("textSideBets"), "ON");
  m.Click("SettingSideBets");
  m.Click("SettingOK");
  EXPECT_EQ(m.prefs().GetInt("sideBets", -9), 0);
}

// Off means volume 0 on a source that goes on playing, not a stopped one. The language is switched
// in the same visit, so one OK has to apply both changes.
TEST(Menu, MusicOffStillPlaysSilentlyAndSettingsShowOffInBothLanguages) {
  MenuRig m;
  m.Press("BtnPlaySetting");
  m.Click("SettingBSound");
  EXPECT_EQ(m.Label("textBSound"), "OFF");
  m.Click("SettingLanguage");
  EXPECT_EQ(m.Label("textBSound"), "TẮT");
  m.Click("SettingOK");
  auto* music = m.engine().Find("PageMenu")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->volume, 0);
  EXPECT_EQ(Modules::volumeB, 0);
  // Confirmed Vietnamese: the whole menu relabels at once.
  const auto d = m.Dump();
  EXPECT_EQ(d["labels"]["textBPlayComputer"], "Chơi với\nmáy");
  EXPECT_EQ(d["labels"]["textBOther"], "Chính sách");
  EXPECT_EQ(d["labels"]["textContentQuit"], "Bạn có thật sự muốn thoát!");
  EXPECT_EQ(d["titleLogo"], "VN");
  EXPECT_EQ(Modules::GetLanguage(), 1);
}

// Carries the choice across a scene change: one step from style 2 gives 3, the menu's dump must
// name its texture, and the plate built later in GameMain must use the same one.
TEST(Menu, TheDishStyleChosenInTheMenuIsTheOneOnTheTable) {
  MenuRig m;
  m.Press("BtnPlaySetting");
  m.Click("SettingTypeDis");  // 3: red and gold
  m.Click("SettingOK");
  EXPECT_EQ(m.Dump()["dishTexture"], "LacquerPlate");
  m.Seconds(2);
  m.Press("BtnPlayWidthFriend", 1.0f);
  ASSERT_EQ(m.engine().activeScene(), "GameMain");
  // The friends button must clear this static flag, which belongs to the class and not to the
  // rig's scene.
  EXPECT_FALSE(GameMain::isPlayWithCom);
  const auto* plate = m.engine().Find("PlateMesh")->GetComponent<MeshRenderer>();
  // Must stop the test when it fails, as the next line reads element 0.
  ASSERT_FALSE(plate->sharedMaterials.empty());
  EXPECT_EQ(plate->sharedMaterials[0]->mainTexture->name(), "LacquerPlate");
}

TEST(Menu, InformationPagesCycleAndTheBoxReopensOnThePageLastShown) {
  MenuRig m;
  m.Press("BtnPlayInfor");
  std::vector<int> shown;
  for (int i = 0; i < 3; ++i) {
    m.Click("InforNext");
    shown.push_back(m.menu()->pageIndex());
    const auto pages = m.Dump()["pages"];
    // Exactly one page may be active: each of the three is compared with the page index, so two
    // pages shown at once fail as well.
    for (int p = 0; p < 3; ++p) EXPECT_EQ(pages[p].get<bool>(), p == shown.back()) << p;
  }
  // The box opens on page 0, so three steps give 1, 2 and back to 0. Two more steps leave it on 2,
  // the page expected after closing and reopening.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0}));
  m.Click("InforNext");
  m.Click("InforNext");
  m.Click("InforCancel");
  m.Seconds(2.5f);
  ASSERT_FALSE(m.BoxActive("InformationBox"));
  m.Press("BtnPlayInfor");
  EXPECT_EQ(m.menu()->pageIndex(), 2);
  EXPECT_TRUE(m.engine().Find("Page2")->activeSelf());
}

TEST(Menu, QuitBoxCancelCloses) {
  MenuRig m;
  m.Press("BtnPlayQuit");
  EXPECT_EQ(m.BoxState("MessageBoxQuit"), "MessageBoxShow");
  EXPECT_EQ(m.Label("textTitleQuit"), "QUIT GAME");
  // Half a second closes the box but leaves it active and waiting, so the command below has to
  // reopen a box that has not been swept away.
  m.Click("QuitCancel", 0.5f);
  EXPECT_EQ(m.BoxState("MessageBoxQuit"), "MessageBoxWait");
  m.menu()->OnClickButton("QuitButton");  // the command opens it too (the box is still active, waiting)
  m.Seconds(0.6f);
  EXPECT_EQ(m.BoxState("MessageBoxQuit"), "MessageBoxShow");
}

TEST(Menu, CardBrandListChoosesVcoinAndASecondHideDuringTheHidingEndsShut) {
  MenuRig m;
  m.Click("ConvertMoneyOpen", 0.6f);
  ASSERT_EQ(m.BoxState("ConvertMoneyBox"), "MessageBoxShow");
  EXPECT_EQ(m.Label("textBOKMMoney"), "OK");
  GameObject* list = m.Box("ComboboxList");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->activeSelf());
  m.Click("HideShow", 0.4f);
  EXPECT_TRUE(list->activeSelf());
  m.Click("Vcoin", 0.05f);
  // Only about 0.1 s has passed since the choice, so the list is still active in its hiding
  // animation; the check after a full second shows that the two overlapping routines end with it
  // shut.
  m.Click("HideShow", 0.05f);  // during the hiding: no reopening, a second hiding routine
  EXPECT_TRUE(list->activeSelf());
  m.Seconds(1);
  EXPECT_FALSE(list->activeSelf());
  const auto& c = *m.engine().FindComponent<Combobox>();
  // The caption and the stored id differ: the player reads Vcoin, while card_id holds VTC.
  EXPECT_EQ(c._labelSelected->text, "Vcoin");
  EXPECT_EQ(Combobox::card_id, "VTC");
  // The list opens again normally afterwards.
  m.Click("HideShow", 0.4f);
  EXPECT_TRUE(list->activeSelf());
  EXPECT_EQ(c._comboboxAni->GetCurrentStateName(), "ComboboxShowIdle");
  m.engine().FindComponent<Combobox>()->OnClickButton("Hide");  // the list's hiding command
  m.Seconds(1);
  EXPECT_FALSE(list->activeSelf());
  m.Back(0.5f);  // the back key closes the converter box like any other
  EXPECT_EQ(m.BoxState("ConvertMoneyBox"), "MessageBoxWait");
}

// Three presses, one of them with a web address: the store page opens, then a javascript: policy
// link and a file: store link are refused. That gives one opened and two refused, counted from the
// log and confirmed by the opener's own counter.
TEST(Menu, RateAndPolicyOpenTheirAddressesAndOnlyWebAddressesAreOpened) {
  std::vector<std::string> lines;
  // The sink keeps a reference to the local vector, so it has to be taken off before the test
  // returns. That is why no ASSERT, which returns at once, stands between the two SetSink calls.
  Log::SetSink([&](LogLevel, std::string_view s) { lines.emplace_back(s); });
  MenuRig m;
  m.menu()->PolicyLink = "javascript:alert(1)";
  m.Press("BtnPlayRate");
  m.Press("BtnPlayPolicy");
  m.menu()->AndroidLink = "file:///etc/passwd";
  m.Press("BtnPlayRate");
  Log::SetSink(nullptr);
  int opened = 0, refused = 0;
  for (const auto& l : lines) {
    if (l.rfind("url open ", 0) == 0) {
      ++opened;
      EXPECT_EQ(l, "url open " + MenuAddresses::FromEnvironment().store) << "only the store page";
    }
    if (l.find("url refused") != std::string::npos) ++refused;
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(m.engine().Get<UrlOpener>()->openedCount(), 1);
}

// Leaves the scene twice, once by the back key and once by its Back command, since the two ways in
// arrive by different input.
TEST(Menu, OtherGamesSceneReturnsToTheMenuOnTheBackKey) {
  MenuRig m;
  m.Press("BtnPlayOtherGame", 1);
  ASSERT_EQ(m.engine().activeScene(), "ListApp");
  m.Back(1);
  EXPECT_EQ(m.engine().activeScene(), "GameMenu");
  // Back at the menu within the launch's first minute: no interstitial is in the way.
  EXPECT_FALSE(m.CloseAd());
  m.Press("BtnPlayOtherGame", 1);
  ASSERT_EQ(m.engine().activeScene(), "ListApp");
  m.Click("Back", 1);
  EXPECT_EQ(m.engine().activeScene(), "GameMenu");
}

// Each half has its own rig, because the first ends with the engine asked to quit.
TEST(Menu, EnterAnswersTheBoxInFrontAsItsOKButtonDoes) {
  {
    MenuRig m;
    m.input().Confirm();  // no box: nothing happens
    m.Seconds(0.5f);
    EXPECT_FALSE(m.engine().quitRequested());
    m.Press("BtnPlayQuit");
    m.input().Confirm();
    m.Seconds(0.5f);
    EXPECT_TRUE(m.engine().quitRequested()) << "Enter did not confirm the quit box";
  }
  {
    MenuRig m;
    m.Press("BtnPlaySetting");
    m.Click("SettingLanguage", 0.2f);
    m.input().Confirm();
    m.Seconds(1.5f);
    // The fallback 0 is English, so only a stored 1 passes: Enter has to save the change, not
    // merely close the box.
    EXPECT_EQ(m.prefs().GetInt("strLang", 0), 1) << "Enter did not take the settings as OK does";
    EXPECT_FALSE(m.menu()->BoxInFront());
  }
}

TEST(Menu, QuitOkEndsTheApplicationAfterTheClosingAnimation) {
  MenuRig m;
  m.Press("BtnPlayQuit");
  // No settling time, so that the single frame after it catches the page closing before the quit
  // request is made.
  m.Click("QuitOK", 0);
  m.Frames(1);
  EXPECT_FALSE(m.engine().quitRequested());
  EXPECT_EQ(m.engine().Find("ChangePage")->GetComponent<Animator>()->GetCurrentStateName(), "ChangePageClose");
  m.Seconds(0.3f);
  EXPECT_TRUE(m.engine().quitRequested());
}

struct ScreenCase {
  const char* name;
  int width, height;
};

class MenuScreens : public ::testing::TestWithParam<ScreenCase> {};

// The screen is resized after the menu has been built, so the camera and the UI must follow a
// change of shape and not only the size at start. The press at the end also proves that the tap
// position is computed for the new shape.
TEST_P(MenuScreens, EveryButtonAndTheSettingsBoxStayOnTheScreenAndATapStillPresses) {
  MenuRig m;
  m.engine().screen().width = GetParam().width;
  m.engine().screen().height = GetParam().height;
  m.Frames(2);
  const Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  // Rectangles are dumped as x, y, width, height. Half a pixel of slack on each side absorbs
  // rounding at the edges.
  auto inside = [&](const nlohmann::json& r) {
    const float x = r[0], y = r[1], w = r[2], h = r[3];
    return x >= screen.x - 0.5f && y >= screen.y - 0.5f && x + w <= screen.width + 0.5f && y + h <= screen.height + 0.5f;
  };
  // Kept in a variable because items() only refers to the JSON it is called on; looping over a
  // temporary dump would leave it dangling.
  const auto buttons = m.Dump()["buttons3d"];
  ASSERT_EQ(buttons.size(), 8u);
  for (const auto& [name, b] : buttons.items()) EXPECT_TRUE(inside(b["rect"])) << name << " " << b.dump();
  m.Press("BtnPlaySetting");
  ASSERT_EQ(m.BoxState("SettingBox"), "MessageBoxShow");
  nlohmann::json ui;
  m.engine().Get<UISystem>()->DumpButtons(ui);
  int seen = 0;
  for (const auto& b : ui)
    if (b["command"].get<std::string>().rfind("Setting", 0) == 0) {
      ++seen;
      EXPECT_TRUE(inside(b["rect"])) << b.dump();
    }
  // Without the count, a row missing from the dump would pass unnoticed, as the loop checks only
  // what it finds.
  EXPECT_EQ(seen, 8) << ui.dump();  // six rows, OK and CANCEL
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuScreens,
                         ::testing::Values(ScreenCase{"design", 800, 480}, ScreenCase{"wide", 2400, 1080},
                                           ScreenCase{"fourByThree", 1024, 768}, ScreenCase{"upright", 720, 1280},
                                           ScreenCase{"tiny", 320, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// The visible half-width goes as tan(fov / 2) times the aspect. At 800 by 480 that is tan(21°) ×
// 1.667, about 0.64; at 720 by 1280 the aspect is 0.5625, so the angle must open to about 97.4° to
// keep it. Wider screens keep 42°.
TEST(KeepWidthInViewFov, OpensOnlyBelowTheDesignShapeAndKeepsTheWidth) {
  const float design = 800.0f / 480.0f;
  EXPECT_FLOAT_EQ(KeepWidthInView::FieldOfViewFor(design, design, 42), 42);
  EXPECT_FLOAT_EQ(KeepWidthInView::FieldOfViewFor(2.2f, design, 42), 42);
  // A zero aspect would otherwise be a divisor, so it has to give the base angle back.
  EXPECT_FLOAT_EQ(KeepWidthInView::FieldOfViewFor(0, design, 42), 42) << "no screen yet";
  const float upright = KeepWidthInView::FieldOfViewFor(720.0f / 1280, design, 42);
  const auto halfWidth = [](float fov, float aspect) { return std::tan(glm::radians(fov) / 2) * aspect; };
  EXPECT_NEAR(halfWidth(upright, 720.0f / 1280), halfWidth(42, design), 1e-4);
}

// Two opposite checks: the complete scene must log no failed assertion, and a controller with
// nothing wired must name each of three missing parts.
TEST(MenuWiring, TheMenuWakesWithoutAFailedCheckAndABareOneNamesWhatItLacks) {
  std::string failures;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && line.starts_with("assertion failed: ")) failures += std::string(line) + "\n";
  });
  { MenuRig m; }
  Log::SetSink(nullptr);
  EXPECT_EQ(failures, "");
  // A controller on an object that never starts: only the wake-up check runs.
  auto wake = [](Engine& e) {
    e.RegisterScene("Bare", [](Engine& en) {
      GameObject* o = en.CreateObject("PageMenu");
      o->SetActive(false);
      o->AddComponent<PageMenu>();
    });
    e.LoadSceneNow("Bare");
  };
  for (const char* lack : {"PageMenu.settingBox is not set by the scene", "PageMenu.listAudioClick is not set by the scene",
                           "PageMenu.urls is not offered by the engine"})
    ExpectAssert([&] {
      // A new engine for each expected message, so that no run depends on what an earlier one left
      // behind.
      Engine e;
      wake(e);
    }, lack);
}

TEST(ChangeLanguageText, LineBreakMarkersBecomeLineBreaks) {
  EXPECT_EQ(ChangeLanguage::WithLineBreaks("More[/n]games"), "More\ngames");
  EXPECT_EQ(ChangeLanguage::WithLineBreaks("One line"), "One line");
  EXPECT_EQ(ChangeLanguage::WithLineBreaks("[/n]a[/n][/n]"), "\na\n\n");
  // An unfinished marker is ordinary text and stays as it is; the case above covers markers at
  // both ends and two in a row.
  EXPECT_EQ(ChangeLanguage::WithLineBreaks("[/n"), "[/n");
}

}  // namespace
}  // namespace tv::testing
