/*
 * Fits cameras, canvases and placed objects to the screen's shape, and builds burst effects out of
 * plain quads. The Fit methods run at Start and again on every Update, reading the current screen
 * or camera, so a resized or turned screen is followed without an event. MakeBurstTemplate stands
 * apart from them: it makes a root with child quads, records their motion in one clip that finds
 * them by child name, and hands that clip to the root's Animation.
 */
#include "scenes/scene_effects.h"

#include <cmath>
#include <random>

#include "assets/meshes.h"
#include "flow/timed_effects.h"
#include "platform/animation/animation.h"
#include "platform/animation/particle_system.h"
#include "platform/animation/animation_properties.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace tv {

// Horizontal extent goes with tan(half the vertical angle) times aspect, so the tangent is scaled
// by designAspect / aspect and not the angle itself. With a 60 degree design at 5:3, a square
// screen gives 0.577 * 1.667 = 0.962, or about 87.8 degrees. The negated test also sends a NaN
// aspect to the design value.
float KeepWidthInView::FieldOfViewFor(float aspect, float designAspect, float designFieldOfView) {
  if (!(aspect > 0) || aspect >= designAspect) return designFieldOfView;
  const float halfTan = std::tan(glm::radians(designFieldOfView) / 2) * designAspect / aspect;
  return glm::degrees(2 * std::atan(halfTan));
}

void FitCanvasToScreen::Fit() {
  Canvas* canvas = gameObject()->GetComponent<Canvas>();
  if (!canvas) return;
  // Remembered before the canvas's own reference is overwritten below; otherwise the next Update
  // would take an already fitted size for the landscape design.
  if (landscapeReference_.x <= 0) landscapeReference_ = canvas->referenceResolution;
  const Screen& screen = engine().screen();
  const float aspect = static_cast<float>(std::max(1, screen.width)) / static_cast<float>(std::max(1, screen.height));
  Vec2 ref = landscapeReference_;
  // Height shrinks with width, keeping the reference's shape: 800 x 480 with a portraitWidth of
  // 400 becomes 400 x 240.
  if (portraitWidth > 0 && aspect < 1 && ref.x > 0) ref = Vec2(portraitWidth, ref.y * portraitWidth / ref.x);
  canvas->referenceResolution = ref;
  canvas->matchWidthOrHeight = ref.y > 0 && aspect < ref.x / ref.y ? 0.0f : 1.0f;
}

void PlaceInWorldByShape::Fit() {
  const Screen& screen = engine().screen();
  // A square screen counts as wide.
  const Pose& p = screen.width >= screen.height ? wide : tall;
  Transform& t = transform();
  // Setters are called only on a difference, since this runs every frame.
  if (t.localPosition() != p.position) t.SetLocalPosition(p.position);
  if (t.localScale() != Vec3(p.scale)) t.SetLocalScale(Vec3(p.scale));
}

void PlaceByShape::Fit() {
  UIRect* r = gameObject()->GetComponent<UIRect>();
  if (!r) return;
  const Screen& screen = engine().screen();
  const Place& p = screen.width >= screen.height ? wide : tall;
  r->anchoredPosition = p.position;
  r->sizeDelta = p.size;
}

void KeepWidthInView::Fit() {
  if (Camera* cam = gameObject()->GetComponent<Camera>()) cam->fieldOfView = FieldOfViewFor(cam->aspect(), designAspect, designFieldOfView);
}

namespace {

// A unit quad facing local -Z.
MeshPtr QuadFacingBack() {
  // Built on the first call and then shared by the quads of every template.
  static const MeshPtr quad = MakeStandingPlane(1, 1);
  return quad;
}


}  // namespace

GameObject* MakeBurstTemplate(Engine& engine, const BurstLook& s) {
  GameObject* root = engine.CreateObject(s.name);
  auto clip = std::make_shared<AnimationClip>(s.name, s.duration, WrapMode::ClampForever);
  std::mt19937 rng(s.seed);
  std::uniform_real_distribution<float> jitter(0.75f, 1.25f);
  auto addQuad = [&](const std::string& childName, float size, Color color) {
    GameObject* q = engine.CreateObject(childName, &root->transform());
    q->AddComponent<MeshFilter>(QuadFacingBack());
    // One material per quad, because the clip animates each quad's alpha separately.
    auto mat = std::make_shared<Material>(ShaderKind::UnlitTransparent, color);
    mat->mainTexture = s.texture;
    mat->doubleSided = true;
    auto* r = q->AddComponent<MeshRenderer>(mat);
    r->castShadows = false;
    r->receiveShadows = false;
    r->sortingOrder = 20;
    q->transform().SetLocalRotation(s.facing);
    q->transform().SetLocalScale(Vec3(size));
    return q;
  };
  if (s.glowSize > 0) {
    // Starts with alpha 0, so nothing shows until the clip raises it.
    addQuad("Glow", s.glowSize, Color(s.color.r, s.color.g, s.color.b, 0.0f));
    clip->Add("Glow", "MeshRenderer.material.color.a",
              AnimationCurve({{0, 0}, {s.duration * 0.15f, 0.8f * s.color.a}, {s.duration, 0}}));
    clip->AddVec3("Glow", "localPosition", {{0, Vec3(0, s.height + s.rise * 0.3f, 0)}});
    clip->AddVec3("Glow", "localScale", {{0, Vec3(s.glowSize * 0.6f)}, {s.duration, Vec3(s.glowSize * 1.2f), Ease::EaseOut}});
  }
  for (int i = 0; i < s.count; ++i) {
    const std::string child = "P" + std::to_string(i);
    // Jitter moves each quad only within its own slice of the ring: with 12 quads, the first lies
    // between 11.25 and 18.75 degrees.
    const float a = 6.2831853f * (i + 0.5f * jitter(rng)) / s.count;
    const Vec3 dir(std::cos(a), 0, std::sin(a));
    const Vec3 from = dir * s.radius + Vec3(0, s.height, 0);
    const Vec3 to = from + dir * (s.spread * jitter(rng)) + Vec3(0, s.rise * jitter(rng), 0);
    const float size = s.size * jitter(rng);
    addQuad(child, size, Color(s.color.r, s.color.g, s.color.b, 0.0f));
    const float d = s.duration * jitter(rng) * 0.9f;
    clip->AddVec3(child, "localPosition", {{0, from, Ease::EaseOut}, {d, to}});
    clip->AddVec3(child, "localScale", {{0, Vec3(size * 0.4f), Ease::EaseOut}, {d, Vec3(size * s.grow)}});
    // The child name here must equal the one given to addQuad, or the curve has no quad to move.
    clip->Add(child, "MeshRenderer.material.color.a",
              AnimationCurve({{0, 0}, {d * 0.15f, s.color.a, Ease::Smooth}, {d, 0}}));
  }
  auto* anim = root->AddComponent<Animation>();
  anim->clip = clip;
  anim->AddClip(clip);
  anim->playAutomatically = false;  // the particle system starts it
  root->AddComponent<ParticleSystem>()->duration = s.duration;
  root->AddComponent<DestroyParticle>()->timeMore = 0.1f;
  root->SetActive(false);
  return root;
}


}  // namespace tv
