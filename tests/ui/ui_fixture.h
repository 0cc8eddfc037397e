#pragma once
// A headless engine with the UI installed, a hand-fed input state and a quad collector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/screen_draw.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace tv::testing {

constexpr float kFrame = 1.0f / 60.0f;

class QuadCollector : public ScreenDraw {
 public:
  void DrawQuad(const ScreenQuad& q) override { quads.push_back(q); }
  std::vector<ScreenQuad> quads;
};

inline void ExpectRectNear(const Rect& a, const Rect& b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.width, b.width, tol);
  EXPECT_NEAR(a.height, b.height, tol);
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine.Provide<InputState>(&input);
    engine.Provide<ScreenDraw>(&draw);
    ui = InstallUI(engine);
    canvasObj = engine.CreateObject("Canvas");
    canvas = canvasObj->AddComponent<Canvas>();
  }

  /// A fixed-size element anchored at `anchor` of its parent with its pivot at the same point.
  GameObject* Box(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = engine.CreateObject(name, &parent->transform());
    UIRect* r = o->AddComponent<UIRect>();
    UIRect::Place(*r, anchor, pos, size);
    r->pivot = anchor;
    return o;
  }
  Image* ImageBox(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return Box(name, parent, anchor, pos, size)->AddComponent<Image>();
  }
  /// A button with an image; clicks are written to `clicks`.
  Button* MakeButton(const std::string& command, GameObject* parent, Vec2 pos, Vec2 size) {
    Image* img = ImageBox(command, parent, {0, 0}, pos, size);
    Button* b = img->gameObject()->AddComponent<Button>();
    b->command = command;
    b->onClick = [this](const std::string& c) { clicks.push_back(c); };
    return b;
  }

  /// One frame with the pointer at `p`, pressed and/or released this frame.
  void Pointer(Vec2 p, bool down, bool up) {
    input.pointerPosition = p;
    input.pointerDown = down;
    input.pointerUp = up;
    input.pointerHeld = (input.pointerHeld || down) && !up;
    Frame();
    input.pointerDown = input.pointerUp = false;
  }
  void Frame() {
    draw.quads.clear();
    engine.RunFrame(kFrame);
  }
  Rect ScreenRectOf(const GameObject* o) {
    Rect r;
    EXPECT_TRUE(ui->ScreenRect(o, r)) << o->name();
    return r;
  }

  Engine engine;
  InputState input;
  QuadCollector draw;
  UISystem* ui = nullptr;
  GameObject* canvasObj = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

}  // namespace tv::testing
