/*
 * Feeds made-up SDL events through the real event queue and checks what the input source makes of
 * them. Each test pushes events with the static helpers, runs a frame so that the source reads
 * them, then looks at the shared InputState or at the engine's pause, size and quit state. Order
 * matters: an event counts for the next frame run, and a press and release pushed together still
 * show on two successive frames. The shake tests also pass each frame's acceleration to a
 * ShakeReader, which judges the swing over time.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "shake_reader.h"

namespace tv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The source on an engine with no window: events are pushed into SDL's queue as a device would.
class SdlSourceTest : public ::testing::Test {
 protected:
  // Readiness is asserted before the source is moved into the engine, since the local pointer is
  // empty afterwards. The state pointer is fetched once and read after every frame.
  void SetUp() override {
    auto source = std::make_unique<SdlInputSource>();
    ASSERT_TRUE(source->ready());
    InstallInput(engine, std::move(source));
    state = engine.Get<InputState>();
  }
  static SDL_Event Blank(Uint32 type) {
    SDL_Event e;
    // SDL_Event is a union, so the whole of it is cleared; fields a helper does not set then read
    // as zero rather than stack garbage.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
  }
  // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
  // number on error. A failed assertion leaves only this helper; the calling test goes on.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Coordinates are SDL's normalised ones, 0 to 1 from the top left. Device and finger number
  // together name a touch.
  static void Finger(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
    SDL_Event e = Blank(type);
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  // The default which of 0 stands for an ordinary mouse. Motion events always report the left
  // button as held, whether or not a button-down was pushed before.
  static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e = Blank(type);
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  static void Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e = Blank(type);
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    Push(e);
  }
  // The two data fields carry the new width and height for a size change; the other window events
  // used here leave them zero.
  static void Window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e = Blank(SDL_WINDOWEVENT);
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    Push(e);
  }
  void Frame() { engine.RunFrame(kFrame); }

  Engine engine;
  InputState* state = nullptr;
};

TEST_F(SdlSourceTest, TouchesBecomePixelsFromTheBottomLeftAndAQuickTapShowsBothEdges) {
  // 800 x 480: x 0.5 of 799 pixels, y 0.25 from the top is 0.75 of 479 from the bottom.
  Finger(SDL_FINGERDOWN, 7, 1001, 0.5f, 0.25f);
  // Queued before any frame has run, so the source must hold the release back: Began on the first
  // frame, Ended on the second, no touch on the third.
  Finger(SDL_FINGERUP, 7, 1001, 0.5f, 0.25f);
  Frame();
  ASSERT_EQ(state->touchCount(), 1);
  EXPECT_TRUE(state->pointerDown);
  EXPECT_EQ(state->GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(state->GetTouch(0).position.x, 399.5f);
  EXPECT_FLOAT_EQ(state->GetTouch(0).position.y, 359.25f);
  Frame();
  ASSERT_EQ(state->touchCount(), 1);
  EXPECT_TRUE(state->pointerUp);
  EXPECT_EQ(state->GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(state->touchCount(), 0);
}

TEST_F(SdlSourceTest, SeveralFingersGetSmallIdsAndMouseMadeTouchesAreDropped) {
  Finger(SDL_FINGERDOWN, 7, 555555, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 9, 555555, 0.9f, 0.1f);  // same finger number on another touch device
  // SDL_MOUSE_TOUCHID marks a touch that SDL made from the mouse. Taking it as well as the mouse
  // event would count one press twice.
  Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 1, 0.5f, 0.5f);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // the mouse copy of a touch
  Frame();
  ASSERT_EQ(state->touchCount(), 2);
  EXPECT_EQ(state->GetTouch(0).fingerId, 0);
  EXPECT_EQ(state->GetTouch(1).fingerId, 1);
  Finger(SDL_FINGERMOTION, 9, 555555, 0.9f, 0.0f);
  Frame();
  EXPECT_EQ(state->GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(state->GetTouch(1).phase, TouchPhase::Moved);
  // SDL's y runs down and the state's runs up, so going from 0.1 to 0.0 is a move of +47.9 pixels.
  EXPECT_NEAR(state->GetTouch(1).deltaPosition.y, 0.1f * 479, 1e-3);
}

TEST_F(SdlSourceTest, LeftMouseButtonIsTheSingleTouch) {
  // This motion event claims a held left button, yet without a button-down it must not start a
  // touch.
  Mouse(SDL_MOUSEMOTION, 1, 1);  // hovering presses nothing
  Frame();
  EXPECT_EQ(state->touchCount(), 0);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  ASSERT_EQ(state->touchCount(), 1);
  EXPECT_TRUE(state->pointerDown);
  // Window y 20 becomes 479 - 20 = 459. The later move to y 10 gives 469, hence the delta of +10.
  EXPECT_EQ(state->pointerPosition, Vec2(10, 459));
  Mouse(SDL_MOUSEMOTION, 30, 10);
  Frame();
  EXPECT_EQ(state->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(state->GetTouch(0).deltaPosition, Vec2(20, 10));
  Mouse(SDL_MOUSEBUTTONUP, 30, 10);
  Frame();
  EXPECT_TRUE(state->pointerUp);
  EXPECT_FALSE(state->pointerHeld);
}

// The press alone reports nothing, and the release shows for exactly one frame, so a held key
// cannot go back repeatedly.
TEST_F(SdlSourceTest, BackKeysAreReleasedOnKeyUp) {
  for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    Key(SDL_KEYDOWN, code);
    Frame();
    EXPECT_FALSE(state->backReleased);
    Key(SDL_KEYUP, code);
    Frame();
    EXPECT_TRUE(state->backReleased);
    Frame();
    EXPECT_FALSE(state->backReleased);
  }
}

TEST_F(SdlSourceTest, ApplicationEventsReachTheEngine) {
  Push(Blank(SDL_APP_WILLENTERBACKGROUND));
  Frame();
  EXPECT_TRUE(engine.paused());
  Push(Blank(SDL_APP_DIDENTERFOREGROUND));
  Frame();
  EXPECT_FALSE(engine.paused());
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  EXPECT_TRUE(engine.paused());
  Window(SDL_WINDOWEVENT_RESTORED);
  // Queued together with the restore, so one frame has to handle both events.
  Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 600);
  Frame();
  EXPECT_FALSE(engine.paused());
  EXPECT_EQ(engine.screen().width, 1024);
  EXPECT_EQ(engine.screen().height, 600);
  EXPECT_FALSE(engine.quitRequested());
  Push(Blank(SDL_QUIT));
  Frame();
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(SdlSourceTest, FocusLossHidingMinimisingAndTheBackgroundLetGoOfEveryPress) {
  // A press held when the window stops seeing the pointer gets no release from SDL: it must lift
  // at once, and the next press must be seen as a press.
  struct Case {
    const char* what;
    SDL_Event event;
    SDL_Event back;
  };
  // Builds the event like Window does but returns it unpushed, so that the table can hold it until
  // its case runs.
  auto window = [](Uint8 ev) {
    SDL_Event e = Blank(SDL_WINDOWEVENT);
    e.window.event = ev;
    return e;
  };
  const Case cases[] = {
      {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)},
      {"hidden", window(SDL_WINDOWEVENT_HIDDEN), window(SDL_WINDOWEVENT_SHOWN)},
      {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED)},
      {"background", Blank(SDL_APP_WILLENTERBACKGROUND), Blank(SDL_APP_DIDENTERFOREGROUND)},
  };
  // All cases share one engine and source, so each must end with no touches left, or the count of
  // 2 in the next one fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    // No finger-up is ever pushed for this finger. The next case presses the same one again, which
    // works only if the source forgot it when the window event came.
    Finger(SDL_FINGERDOWN, 7, 42, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(state->touchCount(), 2);
    ASSERT_TRUE(state->pointerHeld);
    Push(c.event);
    Frame();
    EXPECT_TRUE(state->pointerUp);
    EXPECT_FALSE(state->pointerHeld);
    for (int i = 0; i < state->touchCount(); ++i) EXPECT_EQ(state->GetTouch(i).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(state->touchCount(), 0);
    Push(c.back);
    Frame();
    EXPECT_FALSE(engine.paused());
    // The next press is a press, and its release a release.
    Mouse(SDL_MOUSEBUTTONDOWN, 30, 40);
    Frame();
    EXPECT_TRUE(state->pointerDown);
    // Just the new mouse press: the finger from before must not come back with the window.
    EXPECT_EQ(state->touchCount(), 1);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    Frame();
    EXPECT_TRUE(state->pointerUp);
    Frame();
    EXPECT_EQ(state->touchCount(), 0);
  }
}

TEST_F(SdlSourceTest, SpaceIsAShakeOfStrengthTwo) {
  testing::ShakeReader detector;
  for (int i = 0; i < 60; ++i) {
    // Pushed before the frame runs, so frame 10 is the first that can see the key.
    if (i == 10) Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Frame();
    detector.Frame(state->acceleration, kFrame);
  }
  ASSERT_EQ(detector.shakes.size(), 1u);
  EXPECT_NEAR(detector.shakes[0], 2.0f, 0.2f);
  EXPECT_EQ(state->acceleration, Vec3(0, 0, -1));  // no sensor here: lying flat
}

TEST_F(SdlSourceTest, SpaceIsOneShakeWhenFramesComeUnevenly) {
  // A busy browser: frames of about a seventh of a second with a quick one now and then; the key
  // comes right after a quick one. Planned from that frame alone, the rise would span four slow
  // frames, longer than the detector takes for a shake.
  const float times[] = {0.15f, 0.13f, 0.0165f, 0.15f, 0.14f, 0.0165f, 0.15f, 0.13f};
  for (float pressAfterQuick : {0.0165f, 0.14f}) {
    SCOPED_TRACE(pressAfterQuick);
    testing::ShakeReader detector;
    for (int i = 0; i < 40; ++i) {
      // Index 10 falls on the table's 0.0165 anyway (10 % 8 = 2), so the first pass keeps the
      // pattern and the second puts a slow frame before the key instead.
      const float dt = i == 10 ? pressAfterQuick : times[static_cast<size_t>(i) % std::size(times)];
      if (i == 11) Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
      engine.RunFrame(dt);
      detector.Frame(state->acceleration, dt);
    }
    EXPECT_EQ(detector.shakes.size(), 1u);
    // The source lives on into the second pass, so the key is let go here and the next key-down is
    // a new press. The detector is made afresh each time.
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Frame();
  }
}

}  // namespace
}  // namespace tv
