// The renderer's demonstration table with text on it: a 3D title lying on the felt, and screen
// labels with outlines showing every kind of Vietnamese letter, one of them written in VNI.
#include "platform/render/demo_scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace tv {

namespace {

Text* OutlinedLabel(Engine& e, GameObject* canvas, const std::string& name, Vec2 pos, Vec2 size, int fontSize,
                    Color color, Color outline) {
  GameObject* o = e.CreateObject(name, &canvas->transform());
  UIRect::Place(*o->AddComponent<UIRect>(), Vec2(0.5f, 1), pos, size);
  auto* t = o->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = color;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  auto* o2 = o->AddComponent<Outline>();
  o2->effectColor = outline;
  o2->effectDistance = Vec2(2, -2);
  return t;
}

}  // namespace

void BuildRenderDemoWithText(Engine& e) {
  RenderDemoScene demo = BuildRenderDemoScene(e);

  // A 3D title lying on the felt in front of the plate.
  GameObject* title = e.CreateObject("Title3D");
  title->transform().SetPosition(Vec3(0, 0.05f, -3.6f));
  title->transform().SetEulerAngles(Vec3(90, 0, 0));
  title->AddComponent<MeshFilter>();
  title->AddComponent<MeshRenderer>()->castShadows = false;
  auto* tm = title->AddComponent<TextMesh>();
  tm->text = "Xóc Đĩa";
  tm->anchor = TextAnchor::MiddleCenter;
  tm->alignment = TextAlignment::Center;
  tm->fontSize = 64;
  tm->characterSize = 0.2f;
  tm->fontStyle = FontStyle::Bold;
  tm->color = Color(1.0f, 0.86f, 0.5f, 1);

  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  OutlinedLabel(e, canvas, "Letters", Vec2(0, -78), Vec2(760, 60), 40, Color(1, 1, 1, 1), Color(0.05f, 0.1f, 0.35f, 1))
      ->text = "Chẵn Lẻ ĐƯỢC HỦY Kỷ lục";
  // Written in VNI, the result label's encoding: shows as "Chẵn Lẻ".
  Text* vni = OutlinedLabel(e, canvas, "VniWords", Vec2(0, -132), Vec2(400, 56), 40, Color(1, 0.86f, 0.42f, 1),
                            Color(0.51f, 0.18f, 0, 1));
  vni->encoding = TextEncoding::Vni;
  vni->text = "Chaün Leû";
  (void)demo;
}

}  // namespace tv
