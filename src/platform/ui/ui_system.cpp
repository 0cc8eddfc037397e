/*
 * Lays out the active canvases as one flat list of elements in screen pixels and uses that walk
 * for drawing, pointer presses and queries alike. The list runs in drawing order, lower canvases
 * first and parents before children, so the ray cast reads it backwards to meet the topmost
 * element first. After the update, pointer state and queued commands become button presses;
 * rendering then tints the buttons' graphics and hands over the quads. The button under a held
 * press is remembered from pointer down to pointer up, and drawing reads it for the pressed tint.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tv {

// An element's local space: its rectangle in its own units and the map to screen pixels
// (p * scale + offset per axis). Local scales multiply down the tree.
struct UISystem::Space {
  Rect local;
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};

  Rect ToScreen() const {
    Rect r{local.x * scale.x + offset.x, local.y * scale.y + offset.y, local.width * scale.x, local.height * scale.y};
    // A negative local scale mirrors the rectangle; it is turned back to a positive size so that
    // hit tests and layout work: x 100 with width -40 becomes x 60 with width 40.
    if (r.width < 0) r = Rect{r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = Rect{r.x, r.y + r.height, r.width, -r.height};
    return r;
  }
  UIFrame Frame() const { return UIFrame{ToScreen(), Vec2(std::abs(scale.x), std::abs(scale.y))}; }
};

// Holds plain pointers, so a list of these is good only until an object or canvas in it is
// destroyed.
struct UISystem::Element {
  GameObject* obj;
  UIFrame frame;
  const Canvas* canvas;
};

namespace {

// Looks at the object's own active flag only. That is enough inside Walk, which never goes below
// an inactive object, but a root needs activeInHierarchy.
bool Usable(const GameObject* o) { return o && o->activeSelf() && !o->destroyRequested(); }
bool Live(const Component* c) { return c && c->enabled() && !c->destroyed(); }

const Canvas* OwnCanvas(const GameObject* o) {
  for (const auto& c : o->components())
    if (c->TypeName() == Canvas::kTypeName && Live(c.get())) return static_cast<const Canvas*>(c.get());
  return nullptr;
}

// A canvas below another live canvas is no root: Walk passes the outer canvas down, so the inner
// one's sortingOrder, overGui and scale settings have no effect.
bool HasCanvasAbove(const GameObject* o) {
  for (const Transform* t = o->transform().parent(); t; t = t->parent())
    if (OwnCanvas(t->gameObject())) return true;
  return false;
}

// The child's space inside its parent's: the rectangle its layout gives, scaled about its pivot.
// An object without a layout fills its parent.
template <class SpaceT>
SpaceT ChildSpace(const SpaceT& parent, const GameObject* child) {
  const UIRect* layout = child->GetExactComponent<UIRect>();
  Rect r = parent.local;
  Vec2 pivot(0.5f, 0.5f);
  if (layout) {
    r = layout->LocalRect(parent.local);
    pivot = layout->pivot;
  }
  const Vec2 pp(r.x + r.width * pivot.x, r.y + r.height * pivot.y);
  const Vec3 s3 = child->transform().localScale();
  const Vec2 ls(s3.x, s3.y);
  SpaceT out;
  out.local = r;
  out.scale = parent.scale * ls;
  // Chosen so that the pivot stays where the parent puts it. With the pivot at 100, local scale
  // 0.5, parent scale 2 and parent offset 0, the scale is 1 and the offset 2 * (100 - 50) = 100;
  // the pivot lands on 100 * 1 + 100 = 200, the same as 2 * 100.
  out.offset = parent.scale * (pp - ls * pp) + parent.offset;
  return out;
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {}
UISystem::~UISystem() = default;

void UISystem::Walk(GameObject* obj, const Space& space, const Canvas& canvas, std::vector<Element>& out) const {
  // Objects without a graphic are listed too, since a button or a layout may sit on them.
  out.push_back(Element{obj, space.Frame(), &canvas});
  for (Transform* t : obj->transform().children()) {
    GameObject* child = t->gameObject();
    if (!Usable(child)) continue;
    Walk(child, ChildSpace(space, child), canvas, out);
  }
}

std::vector<UISystem::Element> UISystem::Collect() const {
  std::vector<Element> out;
  CollectInto(out);
  return out;
}

void UISystem::CollectInto(std::vector<Element>& out) const {
  // Root canvases: on objects active in the hierarchy, with no canvas above them; the engine's
  // list of canvases is in the objects' order, as a walk of the scene would meet them.
  auto& roots = roots_;
  roots.clear();
  engine_.Registered<Canvas>().ForEachListed([&](Canvas& listed) {
    GameObject* o = listed.gameObject();
    if (!o || o->destroyRequested() || !o->activeInHierarchy()) return;
    // An object with several canvases enters once, through its first live one.
    if (const Canvas* c = OwnCanvas(o); c == &listed && !HasCanvasAbove(o)) roots.emplace_back(c, o);
  });
  std::stable_sort(roots.begin(), roots.end(),
                   [](auto& a, auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  const Screen& screen = engine_.screen();
  out.clear();
  for (auto& [canvas, obj] : roots) {
    Space root;
    root.local = canvas->CanvasRect(screen.width, screen.height);
    const float s = canvas->ScaleFactor(screen.width, screen.height);
    root.scale = Vec2(s, s);
    Walk(obj, root, *canvas, out);
  }
}

// Follows only the parent chain and does not test whether objects are active, so a hidden element
// has a rectangle too. Without a live canvas on the chain it returns false and leaves out
// untouched.
bool UISystem::ScreenRect(const GameObject* obj, Rect& out) const {
  if (!obj) return false;
  // The chain from the outermost canvas down to the object.
  std::vector<const GameObject*> chain;
  const GameObject* root = nullptr;
  for (const Transform* t = &obj->transform(); t; t = t->parent()) {
    chain.push_back(t->gameObject());
    // No break here: later matches overwrite earlier ones, which leaves the outermost canvas, the
    // one Walk would start from.
    if (OwnCanvas(t->gameObject())) root = t->gameObject();
  }
  if (!root) return false;
  while (chain.back() != root) chain.pop_back();
  const Canvas* canvas = OwnCanvas(root);
  const Screen& screen = engine_.screen();
  Space space;
  space.local = canvas->CanvasRect(screen.width, screen.height);
  const float s = canvas->ScaleFactor(screen.width, screen.height);
  space.scale = Vec2(s, s);
  // Starts one below the canvas, whose space is already set. For label, panel, canvas the indices
  // visited are 1 and 0; for the canvas itself the loop does not run.
  for (size_t i = chain.size() - 1; i-- > 0;) space = ChildSpace(space, chain[i]);
  out = space.ToScreen();
  return true;
}

std::vector<GameObject*> UISystem::RaycastAll(Vec2 p) const {
  std::vector<GameObject*> hits;
  const auto elements = Collect();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    bool hit = false;
    it->obj->ForEachComponent<Graphic>([&](Graphic& g) {
      // Alpha plays no part: a fully transparent graphic still takes the hit while raycastTarget
      // is set.
      if (!hit && Live(&g) && g.raycastTarget && it->frame.rect.Contains(p)) hit = true;
    });
    if (hit) hits.push_back(it->obj);
  }
  return hits;
}

// Only the topmost hit is followed, so a panel without a button on it or above it in the tree
// blocks the buttons it covers. A button that is not interactable is returned as well and blocks
// likewise; callers must test the flag.
Button* UISystem::ButtonAt(Vec2 p) const {
  const auto hits = RaycastAll(p);
  if (hits.empty()) return nullptr;
  // The press goes to the topmost element; a label passes it on to the button it sits in.
  for (const Transform* t = &hits.front()->transform(); t; t = t->parent())
    for (Button* b : t->gameObject()->GetComponents<Button>())
      if (Live(b)) return b;
  return nullptr;
}

std::vector<ButtonInfo> UISystem::Buttons() const {
  std::vector<ButtonInfo> out;
  for (const Element& e : Collect())
    for (Button* b : e.obj->GetComponents<Button>())
      if (Live(b)) out.push_back(ButtonInfo{b->command, e.obj->name(), e.frame.rect, b->interactable, e.obj});
  return out;
}

void UISystem::DumpButtons(nlohmann::json& out) const {
  out = nlohmann::json::array();
  for (const ButtonInfo& b : Buttons())
    out.push_back({{"command", b.command},
                   {"name", b.name},
                   {"rect", {b.rect.x, b.rect.y, b.rect.width, b.rect.height}},
                   {"interactable", b.interactable}});
}

std::vector<TextInfo> UISystem::Texts() const {
  std::vector<TextInfo> out;
  for (const Element& e : Collect())
    for (Text* t : e.obj->GetComponents<Text>()) {
      if (!Live(t) || t->text.empty() || t->color.a <= 0.01f) continue;
      const Text::Shown shown = t->ShownIn(e.frame);
      TextInfo info{t->DisplayText(), e.obj->name(), {}, e.frame.rect, shown.block, shown.ink, shown.pixelSize, shown.capHeight,
                    t->color, e.canvas->sortingOrder};
      std::string path;
      for (const Transform* p = &e.obj->transform(); p; p = p->parent()) {
        // Names are put in front while climbing, giving "Canvas/Panel/Label"; the climb ends at
        // the nearest live canvas.
        path = p->gameObject()->name() + (path.empty() ? "" : "/") + path;
        if (OwnCanvas(p->gameObject())) break;
      }
      info.path = std::move(path);
      info.object = e.obj;
      out.push_back(std::move(info));
    }
  return out;
}

std::vector<GraphicInfo> UISystem::Graphics() const {
  std::vector<GraphicInfo> out;
  for (const Element& e : Collect())
    e.obj->ForEachComponent<Graphic>([&](Graphic& g) {
      if (Live(&g)) out.push_back(GraphicInfo{e.obj, e.frame.rect, g.DrawColor().a});
    });
  return out;
}

void UISystem::DumpTexts(nlohmann::json& out) const {
  out = nlohmann::json::array();
  auto rect = [](const Rect& r) { return nlohmann::json::array({r.x, r.y, r.width, r.height}); };
  for (const TextInfo& t : Texts())
    out.push_back({{"text", t.text},
                   {"name", t.path},
                   {"rect", rect(t.block)},
                   {"ink", rect(t.ink)},
                   {"box", rect(t.box)},
                   {"capHeight", t.capHeight}});
}

// Finds the button by command without a ray cast, so one covered by another element can still be
// clicked.
bool UISystem::Click(const std::string& command) {
  Button* found = nullptr;
  for (const Element& e : Collect())
    for (Button* b : e.obj->GetComponents<Button>())
      if (Live(b) && b->interactable && b->command == command) found = b;  // the last is topmost
  if (!found) {
    Log::Error("click \"" + command + "\": no active, interactable UI button has that command");
    return false;
  }
  // Keep the button alive through the handler even if the handler destroys or changes the scene.
  auto keep = found->ref<Button>();
  found->Press();
  return true;
}

void UISystem::AfterUpdate(Engine&) {
  InputState* in = engine_.Get<InputState>();
  if (!in) return;
  const Vec2 p = in->pointerPosition;
  // Down is handled before up, so a tap that starts and ends within one frame still clicks. A
  // press that hits no interactable button clears pressed_.
  if (in->pointerDown) {
    Button* b = ButtonAt(p);
    pressed_ = (b && b->interactable) ? b->ref<Button>() : Ref<Button>();
  }
  if (in->pointerUp) {
    Button* b = pressed_.get();
    pressed_.reset();
    // Everything is tested again on release, because the button may have been disabled, hidden or
    // covered since the press.
    if (b && b->interactable && Live(b) && b->gameObject()->activeInHierarchy() && ButtonAt(p) == b) {
      auto keep = b->ref<Button>();
      b->Press();
    }
  }
  // Commands are taken out before running: a handler may queue more for the next frame.
  std::vector<std::string> clicks;
  clicks.swap(in->pendingClicks);
  for (const std::string& command : clicks) Click(command);
}

void UISystem::Render(Engine&) {
  if (ScreenDraw* draw = engine_.Get<ScreenDraw>()) Draw(*draw);
}

void UISystem::Draw(ScreenDraw& draw) {
  // Pressed feedback: a held press shows the pressed tint while the pointer stays over the button.
  const InputState* in = engine_.Get<InputState>();
  Button* held = pressed_.get();
  const bool over = held && in && in->pointerHeld && ButtonAt(in->pointerPosition) == held;
  // The element and quad lists are kept from frame to frame: a frame's walk allocates nothing.
  std::vector<Element>& elements = drawElements_;
  CollectInto(elements);
  // All tints are set before any quad is made: a button's target graphic may belong to an element
  // drawn earlier, which would otherwise show last frame's tint.
  for (const Element& e : elements)
    e.obj->ForEachComponent<Button>([&](Button& b) {
      if (!Live(&b)) return;
      b.SetPressedState(&b == held && over);
      if (Graphic* g = b.TargetGraphic()) g->crossFadeColor = b.CurrentTint();
    });
  std::vector<ScreenQuad>& quads = drawQuads_;
  for (const Element& e : elements) {
    quads.clear();
    e.obj->ForEachComponent<Graphic>([&](Graphic& g) {
      if (Live(&g)) g.Populate(e.frame, quads);
    });
    for (ScreenQuad& q : quads) {
      q.layer = e.canvas->overGui ? ScreenLayer::Overlay : ScreenLayer::UI;
      // Negated so that a higher order gets a smaller depth: order 10 gives -10. Quads of one
      // canvas share a depth and are handed over in walk order.
      q.depth = -static_cast<float>(e.canvas->sortingOrder);
      draw.DrawQuad(std::move(q));
    }
  }
}

UISystem* InstallUI(Engine& engine) {
  RegisterUIAnimationProperties();
  auto system = std::make_unique<UISystem>(engine);
  // Taken before the move, which leaves the unique_ptr empty; the returned pointer does not own
  // the system.
  UISystem* raw = system.get();
  engine.AddSubsystem(std::move(system));
  engine.Provide<UISystem>(raw);
  return raw;
}

}  // namespace tv
