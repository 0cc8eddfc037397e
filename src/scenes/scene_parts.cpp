// Pieces every scene builder uses (scene_parts_internal.h).
#include "scenes/scene_parts_internal.h"

#include "flow/box_protocol.h"
#include "flow/button_protocol.h"
#include "flow/change_effect.h"
#include "flow/page_protocol.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_presets.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tv {

namespace scene {

// Makes a new material on each call, so changing one object's material leaves the others alone;
// keep the returned pointer to share it.
MaterialPtr Lit(TexturePtr tex, float smoothness, float specular, Color c) {
  auto m = std::make_shared<Material>(ShaderKind::Lit, c);
  m->mainTexture = std::move(tex);
  m->smoothness = smoothness;
  m->specular = specular;
  return m;
}

GameObject* Shape(Engine& e, const std::string& name, MeshPtr mesh, std::vector<MaterialPtr> mats,
                  Transform* parent) {
  GameObject* o = e.CreateObject(name, parent);
  o->AddComponent<MeshFilter>(std::move(mesh));
  o->AddComponent<MeshRenderer>()->sharedMaterials = std::move(mats);
  return o;
}

void SetRoomAmbient() {
  // The settings are global, so the reset has to come first: it clears what an earlier scene left,
  // and after the assignments it would undo them.
  RenderSettings::Reset();
  RenderSettings::ambientSkyColor = Color(0.66f, 0.62f, 0.58f, 1);
  RenderSettings::ambientGroundColor = Color(0.34f, 0.24f, 0.18f, 1);
  RenderSettings::ambientIntensity = 0.72f;
}

// The parent is dereferenced, so it must not be null.
GameObject* UiNode(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  UIRect::Place(*o->AddComponent<UIRect>(), anchor, pos, size);
  return o;
}

Image* RoundedPanel(GameObject* o, TexturePtr sprite, Color color, float radius, bool blocks) {
  auto* img = o->AddComponent<Image>();
  img->sprite = std::move(sprite);
  img->type = ImageType::Sliced;
  img->border = SliceBorder{20, 20, 20, 20};  // the panel picture's corner size, pixels
  // Turns the 20 pixel corner into the wanted size: a radius of 10 gives a multiplier of 2, and 20
  // / 2 is 10 units. The 20 must match the border above, and radius must be above zero.
  img->pixelsPerUnitMultiplier = 20 / radius;
  img->color = color;
  img->raycastTarget = blocks;
  return img;
}

Text* UiLabel(Engine& e, GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
              TextAnchor align, bool bold, float inset) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  UIRect::Stretch(*o->AddComponent<UIRect>(), inset);
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  // Lets a press reach the panel or button the label lies on.
  t->raycastTarget = false;
  return t;
}

ChangeEffect* BuildPageOverlay(Engine& e) {
  GameObject* cover = e.CreateObject("ChangePageCanvas");
  // Canvases with a sorting order below 10 lie under the cover.
  cover->AddComponent<Canvas>()->sortingOrder = 10;
  GameObject* page = e.CreateObject("ChangePage", &cover->transform());
  UIRect::Stretch(*page->AddComponent<UIRect>());
  auto* pageImage = page->AddComponent<Image>();
  pageImage->color = Color(0.05f, 0.03f, 0.02f, 1);
  pageImage->raycastTarget = false;
  auto* effect = page->AddComponent<ChangeEffect>();
  // The effect drives the cover through this animator, so it is handed over before the effect is
  // returned.
  effect->EffectAni = page->AddComponent<Animator>(MakePageOverlayController());
  return effect;
}

}  // namespace scene

std::shared_ptr<AnimatorController> MakeButtonPressController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "ButtonPress";
  c->AddState({.name = "ButtonIdle"});
  // A click has no transition out of this state; the dip plays to its end and goes back to idle
  // through next.
  c->AddState({.name = "ButtonPressed", .clip = MakePressClip("ButtonPressed", 0.2f, 0.86f), .next = "ButtonIdle"});
  c->AddTransition("ButtonIdle", button::kButtonClick, "ButtonPressed");
  return c;
}

std::shared_ptr<AnimatorController> MakePageOverlayController() {
  // Rests covered ("ChangePageBlurCloseIdle") or open with the image switched off
  // ("ChangePageBlurOpenIdle"); opening fades the cover away, closing fades it in.
  auto hold = [](const std::string& name, float alpha, float enabled) {
    // A very short clip of constant curves. It sets both alpha and the enabled flag, so a resting
    // state looks the same whichever state led to it.
    auto clip = std::make_shared<AnimationClip>(name, 0.01f);
    clip->Add("", "Image.color.a", AnimationCurve::Constant(alpha));
    clip->Add("", "Image.enabled", AnimationCurve::Constant(enabled));
    return clip;
  };
  auto fade = [](const std::string& name, float from, float to, float seconds) {
    auto clip = MakeFadeClip(name, "Image.color.a", from, to, seconds);
    // Keeps the image on for the whole fade. Closing starts from the open rest, where the image is
    // switched off, and without this curve the cover would darken unseen.
    clip->Add("", "Image.enabled", AnimationCurve::Constant(1));
    return clip;
  };
  auto c = std::make_shared<AnimatorController>();
  c->name = "ChangePage";
  c->AddState({.name = page::kChangePageBlurCloseIdle, .clip = hold(page::kChangePageBlurCloseIdle, 1, 1)});
  c->AddState({.name = "ChangePageOpen", .clip = fade("ChangePageOpen", 1, 0, 0.5f), .next = page::kChangePageBlurOpenIdle});
  c->AddState({.name = page::kChangePageBlurOpenIdle, .clip = hold(page::kChangePageBlurOpenIdle, 0, 0)});
  c->AddState({.name = "ChangePageClose", .clip = fade("ChangePageClose", 0, 1, 0.25f), .next = page::kChangePageBlurCloseIdle});
  // Opening is accepted only from the covered rest, where the fade's starting alpha of 1 matches
  // what is on screen.
  c->AddTransition(page::kChangePageBlurCloseIdle, page::kOpenPage, "ChangePageOpen");
  // Closing is accepted from any state, so a page can be left while its opening fade is still
  // running.
  c->AddAnyStateTransition(page::kClosePage, "ChangePageClose");
  c->AddParameter(page::kBlurOpen, AnimatorParameter::Type::Trigger);
  c->AddParameter(page::kBlurClose, AnimatorParameter::Type::Trigger);
  return c;
}

std::shared_ptr<AnimatorController> MakeMessageBoxController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "MessageBox";
  // Zero scale is what hides a closed box; it is held for as long as the box waits.
  c->AddState({.name = box::kMessageBoxWait, .clip = MakeHoldScaleClip(box::kMessageBoxWait, Vec3(0))});
  c->AddState({.name = "MessageBoxOpen", .clip = MakePopOpenClip("MessageBoxOpen", 0.3f, 0.08f), .next = box::kMessageBoxShow});
  // Has no clip, so the open rest adds no movement of its own; the box stays here until a close
  // trigger.
  c->AddState({.name = box::kMessageBoxShow});
  c->AddState({.name = box::kMessageBoxClose, .clip = MakePopCloseClip(box::kMessageBoxClose, 0.25f), .next = box::kMessageBoxWait});
  // The open trigger is wired only to the waiting state, so a closing box first finishes and
  // returns there before it can open again.
  c->AddTransition(box::kMessageBoxWait, box::kMessageOpen, "MessageBoxOpen");
  // Lets a box be closed while it is still popping open; with only the transition from the open
  // rest, a close during the opening would find no way out of this state.
  c->AddTransition("MessageBoxOpen", box::kMessageClose, box::kMessageBoxClose);
  c->AddTransition(box::kMessageBoxShow, box::kMessageClose, box::kMessageBoxClose);
  // Names the closed rest as the start, so a new box stays hidden until it is asked to open.
  c->defaultState = box::kMessageBoxWait;
  return c;
}

}  // namespace tv
