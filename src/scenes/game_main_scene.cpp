// The table scene "GameMain": the 3D table (this file) and its screen UI (game_main_ui.cpp).
//
// Objects, from the ground up:
//   Main Camera, Sun                      the view from the player's side and a warm sun
//   Table, VNMat (+ labels)               wooden table; the felt mat, EVEN left / ODD right
//   PlateBowl (Animator: MeshShock)       plate, bowl and the seeds' inner shell
//     Plate / PlateMesh, PlateRim         floor collider, painted porcelain, rim collider
//     Bowl / BowlLift / BowlMesh, BowlTouch  the upturned bowl and the surface the finger presses
//     BowlShell                           the concave shell that keeps the seeds (_meshBolw)
//   Melon1..4                             the seeds: red face up along local +Y
//   HandBet                               the hand holding the current note (_ImageBet)
//   EffectParticle, effect templates      bowl dust, result bursts
//   banknote templates                    "1Before" ... "100After"
//   GameMain                              the controller and the table music
#include <cmath>
#include <functional>
#include <string>

#include "assets/banknotes.h"
#include "assets/dish_styles.h"
#include "assets/meshes.h"
#include "assets/table_assets.h"
#include "flow/collider_effects.h"
#include "flow/text_outline.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_presets.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/text_mesh.h"
#include "platform/text/utf8.h"
#include "scenes/game_main_layout.h"
#include "scenes/game_main_parts_internal.h"
#include "scenes/scene_effects.h"
#include "scenes/scenes.h"
#include "table/dish_shake.h"
#include "table/dolar_move.h"
#include "table/game_main.h"
#include "table/melon_seed.h"
#include "table/table_protocol.h"
#include "table/table_texts.h"
#include "table/side_bets.h"
#include "table/table_tuning.h"

namespace tv {

namespace {

namespace L = table_layout;

// The mat labels' letters: large and bold, so their first drawing is dear.
constexpr int kMatLabelFontSize = 72;
constexpr FontStyle kMatLabelFontStyle = FontStyle::Bold;
using S = TableShapes;

using scene::Lit;
using scene::Shape;

void Touchable(GameObject* o, const std::string& tag) {
  o->SetTag(tag);
  o->SetLayer(kTouchLayer);
}

void BuildCameraAndLight(Engine& e) {
  scene::SetRoomAmbient();

  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(L::kCameraPosition);
  cam->transform().SetEulerAngles(L::kCameraEuler);
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = L::kCameraFov;
  c->nearClipPlane = 1;
  c->farClipPlane = 200;
  c->backgroundColor = Color(0.09f, 0.06f, 0.05f, 1);
  c->groundPlaneY = L::kMatTop;  // what is dragged across the felt follows the finger
  // A phone held upright (or any screen narrower than the design) still sees the whole mat.
  cam->AddComponent<KeepWidthInView>(L::kDesignAspect, L::kCameraFov);
  cam->AddComponent<AudioListener>();

  GameObject* sun = e.CreateObject("Sun");
  sun->transform().SetEulerAngles(L::kSunEuler);
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1.0f, 0.92f, 0.8f, 1);
  light->intensity = 1.08f;
  light->shadows = LightShadows::Hard;
  light->shadowStrength = 0.7f;
}

void BuildTableAndMat(Engine& e, GameMain& game, const TableAssets& a) {
  // The table top at S::kTableTop, a darker frame round it.
  auto wood = Lit(a.wood, 0.45f, 0.2f);
  wood->mainTextureScale = Vec2(4.5f, 3.2f);
  const float h = 2;
  GameObject* table = Shape(e, "Table", Mesh::Box(Vec3(L::kTableWidth, h, L::kTableDepth)), {wood});
  table->transform().SetPosition(Vec3(0, S::kTableTop - h / 2, 0));
  // Its collider is level with the felt, so a bowl set aside half on the mat rests flat.
  table->AddComponent<BoxCollider>(Vec3(L::kTableWidth, h, L::kTableDepth), Vec3(0, L::kMatTop - S::kTableTop, 0));
  // Flat surfaces only receive shadows: casting them would fill the whole shadow map for nothing.
  table->GetComponent<MeshRenderer>()->castShadows = false;
  auto frameWood = Lit(a.wood, 0.55f, 0.3f, Color(0.55f, 0.38f, 0.28f, 1));
  GameObject* frame = Shape(e, "TableFrame", Mesh::Box(Vec3(L::kTableWidth + 1.6f, h, L::kTableDepth + 1.6f)), {frameWood});
  frame->transform().SetPosition(Vec3(0, S::kTableTop - h / 2 - 0.12f, 0));
  frame->GetComponent<MeshRenderer>()->castShadows = false;

  // The felt mat: the whole of it is pressable; the half of the screen decides the side.
  auto felt = Lit(a.felt, 0.08f, 0.04f);
  GameObject* mat = Shape(e, "VNMat", Mesh::Plane(L::kMatWidth, L::kMatDepth, 1), {felt});
  Touchable(mat, table::kTagMat);
  mat->transform().SetPosition(Vec3(0, L::kMatTop, 0));
  mat->AddComponent<BoxCollider>(Vec3(L::kMatWidth, 0.6f, L::kMatDepth), Vec3(0, -0.3f, 0));
  mat->GetComponent<MeshRenderer>()->castShadows = false;

  // The mat labels, lying on the felt and read from the player's side.
  auto label = [&](const std::string& name, Vec3 at) {
    GameObject* o = e.CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles(Vec3(90, 0, 0));
    o->AddComponent<MeshFilter>();
    auto* r = o->AddComponent<MeshRenderer>();
    r->castShadows = false;
    r->sortingOrder = 10;  // over the banknotes lying on the felt
    r->drawnOverEverything = true;  // and over the bowl when it is set down on them
    auto* t = o->AddComponent<TextMesh>();
    t->anchor = TextAnchor::MiddleCenter;
    t->alignment = TextAlignment::Center;
    t->fontSize = kMatLabelFontSize;
    t->characterSize = 0.26f;
    t->fontStyle = kMatLabelFontStyle;
    t->color = Color(1.0f, 0.86f, 0.5f, 1);
    // A dark rim lifts the gold letters off the felt.
    auto* rim = o->AddComponent<TextOutline>();
    rim->outlineColor = Color(0.1f, 0.05f, 0.02f, 1);
    rim->pixelSize = 1.5f;
    rim->resolutionDependant = true;
    rim->pixelDown = 0.02f;  // lying on the felt, the rim may sink only a little or the felt hides it
    return t;
  };
  game.moneyLeft = label("moneyLeft", L::kLabelEven);
  game.moneyRight = label("moneyRight", L::kLabelOdd);
}

std::shared_ptr<AnimatorController> MakeShockController() {
  // The state "PlateBowlShock" lasts as long as the dealer's shake: while it runs the bowl cannot
  // be lifted and a new swing does not start the shake again. The motion itself is the hand's
  // (DishShake), driven every physics step.
  constexpr float kShakeSeconds = 1.2f;
  static_assert(kDishShakeSeconds <= kShakeSeconds);
  auto shake = std::make_shared<AnimationClip>(table::kPlateBowlShock);
  shake->length = kShakeSeconds;
  auto c = std::make_shared<AnimatorController>();
  c->name = "PlateBowl";
  c->AddState({.name = "PlateBowlIdle"});
  c->AddState({.name = table::kPlateBowlShock, .clip = shake, .next = "PlateBowlIdle"});
  c->AddTransition("PlateBowlIdle", table::kMeshShock, table::kPlateBowlShock);
  return c;
}

// Friction of the seeds and of the bowl's inside (combined by product): seeds striking the bowl
// come away spinning, so a shake turns them over about as often as not.
constexpr float kSeedGrip = 1.0f;

void BuildPlateAndBowl(Engine& e, GameMain& game, const TableAssets& a) {
  GameObject* group = e.CreateObject("PlateBowl");
  game._MeshShockAni = group->AddComponent<Animator>(MakeShockController());

  // The plate: a thick floor (seeds must never tunnel through it) and the painted porcelain.
  GameObject* plate = e.CreateObject("Plate", &group->transform());
  Touchable(plate, table::kTagPlate);
  const float floorDepth = 2;
  game._plateFloor =
      plate->AddComponent<CylinderCollider>(S::kPlateRadius - 0.1f, floorDepth, Vec3(0, S::kPlateFloorY - floorDepth / 2, 0));
  // The dish materials are shared with the menu, which puts the chosen dish style on them.
  const DishSet& dish = GetDishSet();
  auto porcelain = dish.materials[kDishPlate];
  Shape(e, "PlateMesh", a.plateMesh, {porcelain}, &plate->transform());
  GameObject* rim = e.CreateObject("PlateRim", &plate->transform());
  Touchable(rim, table::kTagPlate);
  rim->AddComponent<MeshCollider>(a.plateCollider);

  // The bowl, upturned over the plate.
  GameObject* bowl = e.CreateObject("Bowl", &group->transform());
  Touchable(bowl, table::kTagBowl);
  auto glaze = dish.materials[kDishBowlOuter];
  auto inside = dish.materials[kDishBowlInner];
  // The shape and the surface the finger presses swing together as the bowl is lifted.
  GameObject* lift = e.CreateObject("BowlLift", &bowl->transform());
  GameObject* bowlShape = Shape(e, "BowlMesh", a.bowlMesh, {glaze, inside}, &lift->transform());
  GameObject* touch = e.CreateObject("BowlTouch", &lift->transform());
  Touchable(touch, table::kTagBowl);
  touch->AddComponent<MeshCollider>(a.bowlOuterCollider);
  game.bowlObject = bowl;
  game.bowlLift = lift;
  game.bowlRimRadius = S::kBowlRadius;
  game.bowlRimHeight = S::kBowlRimY;

  // The shell that keeps the seeds while the bowl covers the plate.
  GameObject* shell = e.CreateObject("BowlShell", &group->transform());
  shell->SetTag(table::kTagBowl);
  shell->transform().SetLocalPosition(Vec3(0, S::kPlateFloorY - S::kShellSink, 0));
  game._meshBolw = shell->AddComponent<MeshCollider>(a.bowlInnerShell);
  // A seed striking the glaze grips it: the blow that stops it also sets it spinning.
  game._meshBolw->SetFriction(kSeedGrip);
  // Behind the foot of the shell's wall, where the sliding plate throws the seeds hardest, a ring
  // of solid blocks: a seed driven into the wall there is pushed back inside, never out under the
  // bowl. The blocks stand just outside the shell's inner surface, so no seed inside touches them.
  constexpr int kRimBlocks = 24;
  constexpr float kRimDepth = 1.0f, kRimHeight = 1.2f;
  const float rimLength = 2 * (S::kShellRadius + kRimDepth) * std::tan(3.14159265f / kRimBlocks) + 0.05f;
  for (int i = 0; i < kRimBlocks; ++i) {
    GameObject* block = e.CreateObject("BowlShellRim", &shell->transform());
    block->SetTag(table::kTagBowl);
    block->transform().SetLocalEulerAngles(Vec3(0, 360.0f * i / kRimBlocks, 0));
    auto* box = block->AddComponent<BoxCollider>(Vec3(rimLength, kRimHeight, kRimDepth),
                                                 Vec3(0, kRimHeight / 2, S::kShellRadius + kRimDepth / 2));
    box->SetFriction(kSeedGrip);
  }

  // The dealer's hand: the plate and the bowl slide and twist together under each shake.
  auto* hand = group->AddComponent<DishShake>();
  hand->plate = plate;
  hand->bowlShape = bowlShape;
  game._dishShake = hand;
}

// A seed laid flat lies on the plate's floor, clear of the bowl's inner wall.
static_assert(kSeedFlatRadius + S::kSeedRadius < S::kShellRadius);

void BuildSeeds(Engine& e, GameMain& game, const TableAssets& a) {
  // A soft sheen only: a glossy highlight on the dark rim would wash it out against the plate.
  auto red = Lit(a.seedRed, 0.45f, 0.2f);
  auto white = Lit(a.seedWhite, 0.4f, 0.15f);
  Rigidbody** bodies[4] = {&game._rigidM1, &game._rigidM2, &game._rigidM3, &game._rigidM4};
  GameObject** objects[4] = {&game.m1Object, &game.m2Object, &game.m3Object, &game.m4Object};
  for (int i = 0; i < 4; ++i) {
    const std::string name = table::kTagSeeds[i];
    GameObject* seed = Shape(e, name, a.seedMesh, {red, white});
    Touchable(seed, name);
    seed->transform().SetPosition(Vec3(i - 2.0f, S::kPlateFloorY + S::kSeedThickness / 2, 0));
    seed->GetComponent<MeshRenderer>()->SetEnabled(false);  // hidden under the bowl
    auto* shape = seed->AddComponent<CylinderCollider>(S::kSeedRadius, S::kSeedThickness);
    shape->SetFriction(kSeedGrip);
    shape->SetRollingFriction(kSeedRollingFrictionSettled);  // settled until the first shake
    auto* rb = seed->AddComponent<Rigidbody>();
    rb->SetMass(kSeedMassCovered);
    rb->SetInertiaScale(kSeedInertiaScale);
    auto* ms = seed->AddComponent<MelonSeed>();
    ms->_rigid = rb;
    ms->_audioVi = a.seedClick;
    *bodies[i] = rb;
    *objects[i] = seed;
  }
}

/// The held note leans back towards the camera so its value reads from above.
const Vec3 kNoteTilt(52, 0, 0);

// The hand's clips write its whole pose, so switching clips never leaves a stale one.
void AddRestPose(AnimationClip& c, Vec3 euler, float scale) {
  c.AddVec3("", "localEulerAngles", {{0, euler}});
  c.AddVec3("", "localScale", {{0, Vec3(scale)}});
  c.AddVec3("Note", "localEulerAngles", {{0, kNoteTilt}});
}

void BuildHand(Engine& e, GameMain& game, const TableAssets& a) {
  const Vec3 rest = L::kHandPosition;
  const Vec3 restEuler(0, 28, 0);
  constexpr float kHandScale = 1.45f;
  GameObject* hand = e.CreateObject("HandBet");
  Touchable(hand, table::kTagHand);
  hand->transform().SetPosition(rest);
  hand->transform().SetEulerAngles(restEuler);
  hand->transform().SetLocalScale(Vec3(kHandScale));
  hand->AddComponent<BoxCollider>(Vec3(3.4f, 2.6f, 4.2f), Vec3(0, 1.2f, 0.9f));

  // A hand palm down, the fingers reaching forward and pinching a note that stands up.
  auto skin = Lit(a.skin, 0.35f, 0.15f);
  auto sleeve = Lit(nullptr, 0.3f, 0.1f, Color(0.42f, 0.12f, 0.1f, 1));
  auto part = [&](const std::string& n, MeshPtr m, MaterialPtr mat, Vec3 at, Vec3 euler, Vec3 scale) {
    GameObject* o = Shape(e, n, std::move(m), {std::move(mat)}, &hand->transform());
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    return o;
  };
  auto ball = Mesh::Sphere(1, 16, 24);
  auto rod = Mesh::Cylinder(1, 1, 16);
  part("Palm", ball, skin, Vec3(0, 0.42f, 0), Vec3(0), Vec3(1.05f, 0.36f, 1.25f));
  part("Sleeve", rod, sleeve, Vec3(0, 0.5f, -1.7f), Vec3(90, 0, 0), Vec3(0.85f, 1.4f, 0.55f));
  const float fx[4] = {-0.66f, -0.22f, 0.22f, 0.64f};
  const float fl[4] = {0.95f, 1.12f, 1.05f, 0.8f};
  for (int i = 0; i < 4; ++i) {
    part("Finger" + std::to_string(i + 1), rod, skin, Vec3(fx[i], 0.5f, 1.05f + fl[i] * 0.45f), Vec3(70, 0, 0),
         Vec3(0.19f, fl[i], 0.19f));
    part("Tip" + std::to_string(i + 1), ball, skin, Vec3(fx[i], 0.62f, 1.05f + fl[i] * 0.9f), Vec3(0), Vec3(0.19f));
  }
  part("Thumb", rod, skin, Vec3(-1.05f, 0.45f, 0.65f), Vec3(80, -35, 0), Vec3(0.22f, 0.9f, 0.22f));

  // The note held up between the fingers, showing the current value.
  game._ImageBet = std::make_shared<Material>(ShaderKind::Transparent, Color(1));
  game._ImageBet->name = "ImageBet";
  game._ImageBet->mainTexture = a.Note(1, false);
  game._ImageBet->doubleSided = true;
  game._ImageBet->smoothness = 0.25f;
  GameObject* note = Shape(e, "Note", a.heldNoteMesh, {game._ImageBet}, &hand->transform());
  note->transform().SetLocalPosition(Vec3(0, 1.25f, 1.85f));
  note->transform().SetLocalEulerAngles(kNoteTilt);
  note->transform().SetLocalScale(Vec3(1.05f));

  auto idle = std::make_shared<AnimationClip>(table::kHandIdle, 2.4f, WrapMode::Loop);
  idle->AddVec3("", "localPosition", {{0, rest, Ease::Smooth}, {1.2f, rest + Vec3(0, 0.12f, 0), Ease::Smooth}, {2.4f, rest}});
  idle->restsWhenIdle = true;  // the bob stops a while after the player's last touch
  AddRestPose(*idle, restEuler, kHandScale);
  auto change = std::make_shared<AnimationClip>(table::kHandChangeBet, 0.5f, WrapMode::Once);
  change->AddVec3("", "localPosition", {{0, rest}, {0.12f, rest + Vec3(0, -0.15f, 0)}, {0.3f, rest + Vec3(0, 0.35f, 0)}, {0.5f, rest}});
  change->AddVec3("", "localEulerAngles", {{0, restEuler}});
  change->AddVec3("", "localScale", {{0, Vec3(kHandScale)}, {0.12f, Vec3(0.9f * kHandScale)},
                                     {0.3f, Vec3(1.08f * kHandScale)}, {0.5f, Vec3(kHandScale)}});
  change->AddVec3("Note", "localEulerAngles", {{0, kNoteTilt, Ease::Smooth}, {0.5f, kNoteTilt + Vec3(0, 360, 0)}});
  auto wave = std::make_shared<AnimationClip>(table::kHandVay, 0.8f, WrapMode::Loop);
  const Vec3 up = rest + Vec3(0, 0.8f, 0);
  wave->AddVec3("", "localPosition", {{0, up}});
  wave->AddVec3("", "localEulerAngles",
                {{0, restEuler + Vec3(0, 0, -16), Ease::Smooth}, {0.4f, restEuler + Vec3(0, 0, 16), Ease::Smooth},
                 {0.8f, restEuler + Vec3(0, 0, -16)}});
  wave->AddVec3("", "localScale", {{0, Vec3(kHandScale)}});
  wave->AddVec3("Note", "localEulerAngles", {{0, kNoteTilt}});
  auto* anim = hand->AddComponent<Animation>();
  anim->AddClip(idle);
  anim->AddClip(change);
  anim->AddClip(wave);
  anim->clip = idle;
  anim->playAutomatically = true;
  game.HandBetAni = anim;
}

void BuildEffects(Engine& e, GameMain& game, const TableAssets& a) {
  const Quat facing = EulerToQuat(L::kCameraEuler);
  game.effectParticle = &e.CreateObject("EffectParticle")->transform();
  game.effectPoint = L::kEffectPoint;

  BurstLook dust;
  dust.texture = a.glow;
  dust.facing = facing;
  dust.count = 16;
  dust.radius = S::kBowlRadius;
  dust.height = 0.1f;
  dust.spread = 2.2f;
  dust.rise = 0.8f;
  dust.size = 1.6f;
  dust.grow = 2.2f;
  dust.duration = 0.7f;
  dust.name = "effectOpen";
  dust.color = Color(1.0f, 0.95f, 0.85f, 0.55f);
  dust.seed = 3;
  game.effectOpen = MakeBurstTemplate(e, dust);
  dust.name = "effectClose";
  dust.color = Color(0.95f, 0.9f, 0.8f, 0.6f);
  dust.spread = 1.4f;
  dust.rise = 0.3f;
  dust.seed = 4;
  game.effectClose = MakeBurstTemplate(e, dust);

  BurstLook burst;
  burst.texture = a.sparkle;
  burst.facing = facing;
  burst.count = 22;
  burst.radius = 1.2f;
  burst.height = 2.5f;
  burst.spread = 7;
  burst.rise = 5;
  burst.size = 1.3f;
  burst.grow = 1.4f;
  burst.duration = 1.4f;
  burst.glowSize = 9;
  burst.name = "effectMesEven";
  burst.color = Color(1.0f, 0.86f, 0.42f, 1);
  burst.seed = 5;
  game.effectMesEven = MakeBurstTemplate(e, burst);
  burst.name = "effectMesOdd";
  burst.color = Color(0.35f, 1.0f, 0.55f, 1);
  burst.seed = 6;
  game.effectMesOdd = MakeBurstTemplate(e, burst);
}

// The bowl set down beside the plate knocks on the felt and raises a ring of dust round its rim.
// (The bowl set aside always reaches the mat: its box is wider than any strip of bare wood the
// finger can reach, and the table's collider, level with the felt, lies under the mat too, so
// only the mat tells a set-down.)
void BuildSetDownDecorations(Engine& e, GameMain& game, const TableAssets& a) {
  auto* knock = game.bowlObject->AddComponent<PlayAudioCollider>();
  knock->listAudio = {a.bowlOnFelt[0], a.bowlOnFelt[1]};
  knock->listTag = {table::kTagMat};
  knock->quietSeconds = 0.6f;  // a bowl rocking as it settles on the felt knocks once
  BurstLook dust;
  dust.name = "effectSetDown";
  dust.texture = a.glow;
  dust.facing = EulerToQuat(L::kCameraEuler);
  dust.count = 14;
  dust.radius = S::kBowlRadius;
  dust.height = 0.05f;
  dust.spread = 1.2f;
  dust.rise = 0.25f;
  dust.size = 1.2f;
  dust.grow = 2;
  dust.duration = 0.6f;
  dust.color = Color(0.95f, 0.9f, 0.8f, 0.45f);
  dust.seed = 7;
  if (GameObject* mat = e.Find("VNMat")) {
    auto* puff = mat->AddComponent<PlayParticleCollider>();
    puff->listEffect = {InputEffectCollider(table::kTagBowl, MakeBurstTemplate(e, dust))};
  }
}

// The side-bet spots along the mat's near edge, hidden unless the setting turns them on: a dark
// panel on the felt, touchable, with its name and odds lying on it.
void BuildSideSpots(Engine& e, GameMain& game, const TableAssets& a) {
  game.sideSpotSize = Vec2(kSideSpotWidth, kSideSpotDepth);
  const Color white(0.97f, 0.94f, 0.86f, 1), red(1.0f, 0.42f, 0.36f, 1);
  for (int i = 0; i < side_bets::kSpots; ++i) {
    auto panel = Lit(nullptr, 0.1f, 0.05f, Color(0.13f, 0.07f, 0.04f, 1));
    GameObject* spot = Shape(e, side_bets::kNames[static_cast<size_t>(i)], Mesh::Plane(kSideSpotWidth, kSideSpotDepth, 1),
                             {panel});
    Touchable(spot, table::kTagSideSpot);
    spot->transform().SetPosition(Vec3(kSideSpotX[i], L::kMatTop + 0.02f, kSideSpotZ));
    // Its top a little over the felt's: a press on the spot finds the spot before the mat.
    spot->AddComponent<BoxCollider>(Vec3(kSideSpotWidth, 0.3f, kSideSpotDepth), Vec3(0, -0.1f, 0));
    auto* r = spot->GetComponent<MeshRenderer>();
    r->castShadows = false;
    r->sortingOrder = 5;
    GameObject* o = e.CreateObject("Label", &spot->transform());
    o->transform().SetLocalPosition(Vec3(0, 0.03f, 0));
    o->transform().SetEulerAngles(Vec3(90, 0, 0));
    o->AddComponent<MeshFilter>();
    auto* lr = o->AddComponent<MeshRenderer>();
    lr->castShadows = false;
    lr->sortingOrder = 10;
    lr->drawnOverEverything = true;  // over the notes laid on the spot
    auto* t = o->AddComponent<TextMesh>();
    t->anchor = TextAnchor::MiddleCenter;
    t->alignment = TextAlignment::Center;
    t->fontSize = 40;
    t->characterSize = 0.16f;
    t->fontStyle = FontStyle::Bold;
    t->color = side_bets::kCounts[static_cast<size_t>(i)] >= 3 ? white : red;
    game.sideSpots[static_cast<size_t>(i)] = spot;
    game.sideLabels[static_cast<size_t>(i)] = t;
    spot->SetActive(false);
  }
}

void BuildBanknoteTemplates(Engine& e, const TableAssets& a) {
  for (int v : kNoteValues)
    for (int back = 0; back < 2; ++back) {
      const std::string name = std::to_string(v) + (back ? table::kNoteBack : table::kNoteFront);
      auto mat = std::make_shared<Material>(ShaderKind::Transparent, Color(1));
      mat->mainTexture = a.Note(v, back == 1);
      mat->smoothness = 0.2f;
      mat->specular = 0.08f;
      GameObject* note = Shape(e, name, a.noteMesh, {mat});
      note->SetTag("$" + std::to_string(v));
      note->GetComponent<MeshRenderer>()->castShadows = true;
      auto* move = note->AddComponent<DolarMove>();
      move->_sound = a.noteLand;
      note->SetActive(false);
      e.RegisterTemplate(name, note);
    }
}

}  // namespace

void BuildGameMainScene(Engine& e) {
  const TableAssets& a = GetTableAssets();
  e.SetLayerName(kTouchLayer, "TableTouch");
  // For a launch straight into the table; otherwise the first scene's controller keeps its ads.
  BuildAdController(e);

  GameObject* controller = e.CreateObject("GameMain");
  auto* game = controller->AddComponent<GameMain>();
  auto* music = controller->AddComponent<AudioSource>();
  music->clip = a.music;
  music->loop = true;
  music->playOnAwake = false;

  BuildCameraAndLight(e);
  BuildTableAndMat(e, *game, a);
  BuildPlateAndBowl(e, *game, a);
  BuildSeeds(e, *game, a);
  BuildHand(e, *game, a);
  BuildEffects(e, *game, a);
  BuildSetDownDecorations(e, *game, a);
  BuildSideSpots(e, *game, a);
  BuildBanknoteTemplates(e, a);

  game->_winSound = {a.win[0], a.win[1]};
  game->_loseSound = {a.lose[0], a.lose[1]};
  game->_audioXoay = a.twist;
  game->soundMove = a.noteMove;
  game->soundClick = a.handTap;
  game->audioClose = a.bowlClose;
  game->audioOpen = a.bowlOpen;

  BuildTableUI(e, *game, a);
}

}  // namespace tv

namespace tv {

std::function<void(Font&)> TableLabelGlyphWarmer() {
  // What the mat labels can say in either language: a side's name, then ": $" and the stake.
  std::string letters = ": $0123456789";
  for (Language language : {Language::English, Language::Vietnamese}) letters += TableTexts::For(language).even + TableTexts::For(language).odd;
  return [letters = std::move(letters)](Font& font) {
    for (char32_t cp : DecodeUtf8(letters)) font.GetGlyph(cp, kMatLabelFontSize, kMatLabelFontStyle);
    font.ApplyAtlas();
  };
}

}  // namespace tv
