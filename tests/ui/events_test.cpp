/*
 * Drives buttons and ray casts through whole engine frames and checks which commands are clicked.
 * The fixture's Pointer and Frame feed the shared input state and run one frame; the default
 * button handlers append their command to clicks, which the tests then compare in order. Script
 * clicks take a second path: command names queued in pendingClicks are looked up by name during
 * the frame, with no pointer position involved. Other tests query the UI system directly for hits
 * and button rectangles. Since clicks accumulates within a test, an expected list covers
 * everything since the start or the last clear.
 */
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "ui_fixture.h"

namespace tv::testing {
namespace {

// Buttons at 800x480 (scale 1): "Reset" covers 100..200 x 100..150.
struct PressCase {
  const char* what;  // where the press, then the release
  Vec2 down, up;
  bool clicked;
};

class PointerPress : public UiTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PointerPress, ClickNeedsPressAndReleaseInsideTheButton) {
  const PressCase& c = GetParam();
  MakeButton("Reset", canvasObj, {100, 100}, {100, 50});
  // Press and release go in as two separate frames, so the button has to remember the press from
  // one frame to the next.
  Pointer(c.down, true, false);
  EXPECT_TRUE(clicks.empty()) << "a press alone never clicks";
  Pointer(c.up, false, true);
  EXPECT_EQ(clicks, c.clicked ? std::vector<std::string>{"Reset"} : std::vector<std::string>{}) << c.what;
}

// The generator turns each case's text into part of the test name, so it must be unique and hold
// just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PointerPress,
                         ::testing::Values(PressCase{"InsideInside", {150, 120}, {190, 140}, true},
                                           PressCase{"InsideOutside", {150, 120}, {250, 120}, false},
                                           PressCase{"OutsideInside", {50, 50}, {150, 120}, false},
                                           PressCase{"OutsideOutside", {50, 50}, {60, 60}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(UiTest, PressGoesToTheTopmostElementOnly) {
  MakeButton("Under", canvasObj, {100, 100}, {100, 50});
  Button* over = MakeButton("Over", canvasObj, {150, 100}, {100, 50});  // later sibling draws on top
  // A label inside a button passes the press on to it.
  GameObject* label = Box("label", over->gameObject(), {0.5f, 0.5f}, {0, 0}, {40, 20});
  label->AddComponent<Image>();
  // Down and up in the same frame still make a full click. The point x = 170 lies in both buttons,
  // which overlap from 150 to 200.
  Pointer({170, 120}, true, true);
  // "Over" spans 150..250 x 100..150, so its centre is (200, 125) and the 40x20 label covers
  // 180..220 x 115..135.
  Pointer({200, 125}, true, true);  // on the label
  Pointer({120, 120}, true, true);  // only "Under" here
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Over", "Under"}));

  // An overlay image above blocks the buttons until it is disabled or stops taking the ray cast.
  clicks.clear();
  Image* cover = ImageBox("cover", canvasObj, {0, 0}, {0, 0}, {800, 480});
  Pointer({120, 120}, true, true);
  EXPECT_TRUE(clicks.empty());
  cover->raycastTarget = false;
  Pointer({120, 120}, true, true);
  // Ray casting is turned back on first, so that the next click getting through can be due to the
  // disabled component alone.
  cover->raycastTarget = true;
  cover->SetEnabled(false);
  Pointer({120, 120}, true, true);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Under"}));
}

TEST_F(UiTest, InactiveOrNotInteractableButtonsReceiveNothing) {
  Button* b = MakeButton("Reset", canvasObj, {100, 100}, {100, 50});
  // Each step undoes the previous block before applying its own, so one cause at a time keeps the
  // button from being clicked.
  b->gameObject()->SetActive(false);
  Pointer({150, 120}, true, true);
  b->gameObject()->SetActive(true);
  canvasObj->SetActive(false);  // the whole canvas
  Pointer({150, 120}, true, true);
  canvasObj->SetActive(true);
  b->interactable = false;
  Pointer({150, 120}, true, true);
  b->interactable = true;
  b->SetEnabled(false);
  Pointer({150, 120}, true, true);
  EXPECT_TRUE(clicks.empty());
  // Hidden between press and release: the release finds nothing to click.
  b->SetEnabled(true);
  Pointer({150, 120}, true, false);
  b->gameObject()->SetActive(false);
  Pointer({150, 120}, false, true);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, ScriptClicksPressTheActiveButtonOfTheirCommand) {
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // Two buttons share a command; only the active one may be pressed.
  Button* hidden = MakeButton("OK", canvasObj, {0, 0}, {50, 50});
  // A distinct text makes a press on the inactive button show up in clicks, where both would
  // otherwise read "OK".
  hidden->onClick = [this](const std::string&) { clicks.push_back("hidden OK"); };
  hidden->gameObject()->SetActive(false);
  MakeButton("OK", canvasObj, {300, 300}, {50, 50});
  MakeButton("CleanBet", canvasObj, {100, 100}, {100, 50})->interactable = false;
  // A full-screen overlay does not stop a script click: it names its button.
  ImageBox("cover", canvasObj, {0, 0}, {0, 0}, {800, 480});

  // Handled in order: "OK" clicks, "Nothing" matches no button and logs an error, "CleanBet" is
  // not interactable and logs another, and "OK" clicks again. That gives two clicks and two
  // errors.
  input.pendingClicks = {"OK", "Nothing", "CleanBet", "OK"};
  Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"OK", "OK"}));
  EXPECT_TRUE(input.pendingClicks.empty()) << "clicks are consumed";
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Nothing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("CleanBet"), std::string::npos) << errors[1];
  Frame();
  EXPECT_EQ(clicks.size(), 2u) << "a consumed click does not repeat";
  Log::SetSink(nullptr);
}

TEST_F(UiTest, HandlerMayDestroyItsOwnButtonOrQueueAnotherClick) {
  Button* b = MakeButton("Close", canvasObj, {100, 100}, {100, 50});
  b->onClick = [this, b](const std::string& c) {
    clicks.push_back(c);
    // Destroying the object from inside its own handler must already hide it from the second
    // "Close" in the same batch.
    engine.Destroy(b->gameObject());
    // The queue grows while its clicks are being handled; the new entry must neither be lost nor
    // run in this frame.
    input.pendingClicks.push_back("Again");  // runs next frame, finds no button
  };
  input.pendingClicks = {"Close", "Close"};
  Frame();
  EXPECT_EQ(clicks, std::vector<std::string>{"Close"}) << "the destroyed button is gone at once";
  EXPECT_EQ(input.pendingClicks, std::vector<std::string>{"Again"});
  Frame();
  EXPECT_TRUE(input.pendingClicks.empty());
}

TEST_F(UiTest, RaycastFindsActiveTargetsUnderThePointTopmostFirst) {
  // "back" covers 0..400 x 0..240 and its child "front" 100..200 x 100..200, so (150, 150) hits
  // both, child first, and (50, 50) just the parent.
  Image* back = ImageBox("back", canvasObj, {0, 0}, {0, 0}, {400, 240});
  Image* front = ImageBox("front", back->gameObject(), {0, 0}, {100, 100}, {100, 100});
  Image* ghost = ImageBox("ghost", canvasObj, {0, 0}, {0, 0}, {800, 480});
  ghost->raycastTarget = false;
  GameObject* off = ImageBox("off", canvasObj, {0, 0}, {0, 0}, {800, 480})->gameObject();
  off->SetActive(false);

  EXPECT_EQ(ui->RaycastAll({150, 150}), (std::vector<GameObject*>{front->gameObject(), back->gameObject()}));
  EXPECT_EQ(ui->RaycastAll({50, 50}), std::vector<GameObject*>{back->gameObject()});
  // Only "ghost" and "off" reach this point, and neither counts: one takes no ray casts, the other
  // is inactive.
  EXPECT_FALSE(ui->IsPointerOverUI({600, 400}));
  EXPECT_TRUE(ui->IsPointerOverUI({399, 239}));
  back->gameObject()->SetActive(false);  // takes its child with it
  EXPECT_FALSE(ui->IsPointerOverUI({150, 150}));
}

TEST_F(UiTest, ButtonListGivesCommandsAndScreenRectangles) {
  // Twice the 800x480 reference in both directions gives scale 2, so the box {10, 20, 100, 50} is
  // reported as {20, 40, 200, 100} in pixels.
  engine.screen().width = 1600;
  engine.screen().height = 960;
  MakeButton("ResetPosition", canvasObj, {10, 20}, {100, 50});
  MakeButton("ShowADS", canvasObj, {200, 20}, {100, 50})->interactable = false;
  // Inactive buttons are left out of the list, while one that is merely not interactable stays in
  // and is flagged.
  MakeButton("Hidden", canvasObj, {0, 0}, {10, 10})->gameObject()->SetActive(false);
  const auto list = ui->Buttons();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].command, "ResetPosition");
  ExpectRectNear(list[0].rect, Rect{20, 40, 200, 100});
  EXPECT_TRUE(list[0].interactable);
  EXPECT_EQ(list[1].command, "ShowADS");
  EXPECT_FALSE(list[1].interactable);
  nlohmann::json dump;
  ui->DumpButtons(dump);
  EXPECT_EQ(dump[0]["rect"], nlohmann::json({20, 40, 200, 100}));
  EXPECT_EQ(dump[1]["command"], "ShowADS");
}

TEST_F(UiTest, CopiedButtonTintsItsOwnImage) {
  Button* tmpl = MakeButton("Bet", canvasObj, {100, 100}, {100, 50});
  // The target is a pointer to the template's own image; instantiating has to redirect it to the
  // copy's image, or pressing the copy would tint the template.
  tmpl->SetTargetGraphic(tmpl->gameObject()->GetComponent<Image>());
  GameObject* copy = engine.Instantiate(tmpl->gameObject(), &canvasObj->transform());
  // Both buttons lie at the same place, so the template is switched off to leave the copy alone
  // under the pointer.
  tmpl->gameObject()->SetActive(false);
  Button* b = copy->GetComponent<Button>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->TargetGraphic(), copy->GetComponent<Image>());
  Pointer({150, 120}, true, false);
  // Checked while the press is still held, after one frame; the template's image must keep plain
  // white.
  EXPECT_EQ(copy->GetComponent<Image>()->crossFadeColor, b->colors.pressedColor);
  EXPECT_EQ(tmpl->gameObject()->GetComponent<Image>()->crossFadeColor, Color(1, 1, 1, 1));
  Pointer({150, 120}, false, true);
  EXPECT_EQ(clicks, std::vector<std::string>{"Bet"}) << "the copy keeps command and handler";
}

}  // namespace
}  // namespace tv::testing
