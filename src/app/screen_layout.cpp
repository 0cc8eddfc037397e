#include "app/screen_layout.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/font.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/ui_system.h"

namespace tv {

namespace {

std::string PathOf(const GameObject* o) {
  std::string path;
  for (const Transform* t = &o->transform(); t; t = t->parent())
    path = t->gameObject()->name() + (path.empty() ? "" : "/") + path;
  return path;
}

bool Seen(const GameObject* o, const TextMesh& t) {
  if (!t.isActiveAndEnabled() || t.text.empty() || t.color.a <= 0.01f) return false;
  // The copies an outline draws round a text are part of that text.
  if (o->name() == "outline") return false;
  const MeshRenderer* r = o->GetComponent<MeshRenderer>();
  if (!r || !r->enabled()) return false;
  const MaterialPtr m = r->sharedMaterial();
  return !m || m->color.a > 0.01f;
}

// Whether a surface filling the screen (a box's backdrop, dimming what lies behind the box) is
// drawn over the point, and over `self` when it is on the screen UI too: what lies under a
// backdrop is not read, nor pressed.
bool UnderBackdrop(const Engine& engine, const std::vector<GraphicInfo>& drawn, Vec2 p, const GameObject* self) {
  const Screen& screen = engine.screen();
  const float area = static_cast<float>(screen.width) * static_cast<float>(screen.height);
  size_t from = 0;
  if (self)
    for (size_t i = 0; i < drawn.size(); ++i)
      if (drawn[i].object == self) from = i + 1;
  for (size_t i = from; i < drawn.size(); ++i) {
    const GraphicInfo& g = drawn[i];
    if (g.alpha < 0.3f || g.rect.width * g.rect.height < 0.9f * area || !g.rect.Contains(p)) continue;
    bool above = true;  // a parent of the text is drawn before it, never over it
    for (const Transform* t = self ? &self->transform() : nullptr; t; t = t->parent())
      if (t->gameObject() == g.object) above = false;
    if (above) return true;
  }
  return false;
}

}  // namespace

void AddLayoutFacts(const Engine& engine, nlohmann::json& dump) {
  nlohmann::json& texts = dump["texts"];
  if (!texts.is_array()) texts = nlohmann::json::array();
  const UISystem* ui = engine.Get<UISystem>();
  const std::vector<GraphicInfo> drawn = ui ? ui->Graphics() : std::vector<GraphicInfo>{};
  if (ui && dump["buttons"].is_array()) {
    const std::vector<ButtonInfo> buttons = ui->Buttons();
    nlohmann::json& listed = dump["buttons"];
    for (size_t i = 0; i < buttons.size() && i < listed.size(); ++i) {
      const Rect& b = buttons[i].rect;
      listed[i]["covered"] = UnderBackdrop(engine, drawn, Vec2(b.x + b.width / 2, b.y + b.height / 2), buttons[i].object);
    }
  }
  if (ui) {
    const std::vector<TextInfo> shown = ui->Texts();
    for (size_t i = 0; i < shown.size() && i < texts.size(); ++i) {
      const Rect& b = shown[i].block;
      texts[i]["covered"] = UnderBackdrop(engine, drawn, Vec2(b.x + b.width / 2, b.y + b.height / 2), shown[i].object);
    }
  }
  const Camera* cam = Camera::main();
  if (!cam) return;
  for (const auto& obj : engine.objects()) {
    if (obj->destroyRequested() || !obj->activeInHierarchy()) continue;
    const TextMesh* t = obj->GetComponent<TextMesh>();
    if (!t || !Seen(obj.get(), *t)) continue;
    const TextLayoutResult& layout = t->layout();
    const Rect b = layout.bounds;
    if (b.width <= 0 || b.height <= 0) continue;
    const Transform& tr = obj->transform();
    bool behind = false;
    // A rectangle of the text's plane as the screen shows it: the box round its corners.
    auto onScreen = [&](const Rect& r) {
      Vec2 lo(1e9f), hi(-1e9f);
      for (int i = 0; i < 4; ++i) {
        const Vec3 local(i & 1 ? r.xMax() : r.x, i & 2 ? r.yMax() : r.y, t->offsetZ);
        const Vec3 s = cam->WorldToScreenPoint(tr.TransformPoint(local));
        if (s.z <= 0) behind = true;
        lo = glm::min(lo, Vec2(s));
        hi = glm::max(hi, Vec2(s));
      }
      return nlohmann::json::array({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    };
    const nlohmann::json lines = onScreen(b);
    const Rect inkLocal = InkBounds(layout);
    const nlohmann::json ink = inkLocal.width > 0 ? onScreen(inkLocal) : lines;
    if (behind) continue;
    // The capitals' height as the camera shows it, measured up the text's own lines at its centre.
    const TextSettings settings = t->Settings();
    FontPtr font = layout.font ? layout.font : Font::Default();
    const int size = settings.fontSize > 0 ? settings.fontSize : Font::kDefaultSize;
    const float cap = font ? font->GetGlyph(U'H', size, settings.fontStyle).height * settings.characterSize : 0;
    const Vec3 centre(b.x + b.width / 2, b.y + b.height / 2, t->offsetZ);
    const Vec3 c0 = cam->WorldToScreenPoint(tr.TransformPoint(centre));
    const Vec3 c1 = cam->WorldToScreenPoint(tr.TransformPoint(centre + Vec3(0, cap, 0)));
    const float capPixels = glm::length(Vec2(c1) - Vec2(c0));
    texts.push_back({{"text", ToDisplayText(t->text, t->encoding)},
                     {"name", PathOf(obj.get())},
                     {"rect", lines},
                     {"ink", ink},
                     {"capHeight", std::round(capPixels * 10) / 10},
                     {"world", true},
                     {"covered", UnderBackdrop(engine, drawn, Vec2(c0), nullptr)}});
  }
}

namespace {

Rect RectOf(const nlohmann::json& a) {
  if (!a.is_array() || a.size() != 4) return Rect{};
  return Rect{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
}

std::string Str(const Rect& r) {
  auto i = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  return "[" + i(r.x) + "," + i(r.y) + " " + i(r.width) + "x" + i(r.height) + "]";
}

// Overlap of more than a pixel each way: rectangles that only touch, or round to the same edge,
// do not count.
bool Meet(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 1 && h > 1;
}

bool Within(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}

// Whether the object `name` is the text's own object or one of its parents.
bool OnPath(const std::string& path, const std::string& name) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.compare(start, end - start, name) == 0 && end - start == name.size()) return true;
    start = end + 1;
  }
  return false;
}

struct Shown {
  std::string text, path;
  Rect block, ink, box;
  bool hasBox = false, world = false;
  float cap = 0;
};

struct Control {
  std::string name;
  Rect rect;
  bool world = false;
};

}  // namespace

std::vector<LayoutFinding> CheckLayout(const nlohmann::json& dump, float minCapHeight) {
  std::vector<LayoutFinding> out;
  const auto& size = dump.value("screenSize", nlohmann::json::array({0, 0}));
  const Rect screen{0, 0, size[0].get<float>(), size[1].get<float>()};

  std::vector<Shown> texts;
  std::vector<std::string> hiddenWorld;  // the 3D texts under a backdrop, and so their buttons
  for (const auto& t : dump.value("texts", nlohmann::json::array())) {
    if (t.value("covered", false)) {
      if (t.value("world", false)) hiddenWorld.push_back(t.value("name", ""));
      continue;
    }
    Shown s;
    s.text = t.value("text", "");
    s.path = t.value("name", "");
    s.block = RectOf(t["rect"]);
    s.ink = t.contains("ink") ? RectOf(t["ink"]) : s.block;
    if (s.ink.width <= 0) continue;  // no glyph: nothing to read
    s.hasBox = t.contains("box");
    if (s.hasBox) s.box = RectOf(t["box"]);
    if (s.hasBox && (s.box.width < 1 || s.box.height < 1)) continue;  // a box shrunk to nothing
    s.world = t.value("world", false);
    s.cap = t.value("capHeight", 0.0f);
    // A blank label (spaces, line breaks) shows nothing.
    if (s.text.find_first_not_of(" \n\t") == std::string::npos) continue;
    texts.push_back(std::move(s));
  }
  std::vector<Control> controls;
  for (const auto& b : dump.value("buttons", nlohmann::json::array())) {
    if (b.value("covered", false)) continue;
    const Rect r = RectOf(b["rect"]);
    if (r.width >= 1 && r.height >= 1) controls.push_back({b.value("name", ""), r, false});
  }
  if (dump.contains("menu") && dump["menu"].contains("buttons3d"))
    for (const auto& item : dump["menu"]["buttons3d"].items()) {
      // Not a structured binding: the web build's clang cannot capture one in the lambda.
      const std::string& name = item.key();
      const auto& b = item.value();
      if (b.is_object() && std::none_of(hiddenWorld.begin(), hiddenWorld.end(),
                                        [&](const std::string& p) { return OnPath(p, name); }))
        controls.push_back({name, RectOf(b["rect"]), true});
    }
  bool hasBanner = false;
  Rect banner;
  if (dump.contains("ads") && dump["ads"].contains("screen") && dump["ads"]["screen"].contains("banner")) {
    const auto& b = dump["ads"]["screen"]["banner"];
    if (b.is_object() && b.contains("rect")) hasBanner = true, banner = RectOf(b["rect"]);
  }

  auto add = [&](const char* kind, const Shown& t, std::string detail) {
    out.push_back({kind, t.text, t.path + " " + Str(t.ink) + (detail.empty() ? "" : ": " + detail)});
  };
  for (size_t i = 0; i < texts.size(); ++i) {
    const Shown& t = texts[i];
    const bool inBanner = t.path.rfind("HouseAds/HouseBanner", 0) == 0;
    if (!Within(t.ink, screen, 0.5f)) add("off-screen", t, "the screen is " + Str(screen));
    if (t.hasBox && !Within(t.ink, t.box, 2)) add("cut", t, "its box is " + Str(t.box));
    if (t.cap + 0.05f < minCapHeight) add("small", t, "capitals " + std::to_string(t.cap).substr(0, 4) + " px");
    if (hasBanner && !inBanner && Meet(t.ink, banner)) add("banner", t, "the banner is " + Str(banner));
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (Meet(t.ink, texts[j].ink))
        add("overlap", t, "over \"" + texts[j].text + "\" " + texts[j].path + " " + Str(texts[j].ink));
    for (const Control& c : controls)
      // A 3D label lies on its own tile; the tiles' outlines, seen in perspective, overlap their
      // neighbours' a little, which the texts' own overlap check already covers.
      if (!(t.world && c.world) && !OnPath(t.path, c.name) && Meet(t.ink, c.rect))
        add("control", t, "over " + c.name + " " + Str(c.rect));
  }
  return out;
}

}  // namespace tv
