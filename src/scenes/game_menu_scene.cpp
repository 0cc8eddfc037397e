// The menu scene "GameMenu": the 3D room (this file) and its screen UI (game_menu_ui.cpp).
//
// Objects:
//   Main Camera, Sun                 the view down onto the table, the table's warm light
//   Table, Felt                      the wooden table and its felt, the same as at the game table
//   DishProp (Turntable: Plate and seeds; Bowl)  the plate, turning slowly with its four seeds, and
//                                    the bowl beside it, in the chosen dish style
//   TitleLogoEN / TitleLogoVN        the title in each language with its record line (highMoney*)
//   3D buttons                       tiles on the felt on the MenuButton layer, each with a label
//   PageMenu                         the controller, the music and the click sounds
#include <cstdlib>
#include <string>

#include "assets/dish_styles.h"
#include "assets/meshes.h"
#include "assets/table_assets.h"
#include "flow/rotate_object.h"
#include "flow/text_outline.h"
#include "menu/change_language.h"
#include "menu/menu_protocol.h"
#include "menu/page_menu.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/text_mesh.h"
#include "assets/sounds.h"
#include "scenes/game_main_parts_internal.h"
#include "scenes/game_menu_parts.h"
#include "scenes/scene_effects.h"
#include "scenes/scenes.h"

namespace tv {

namespace {

namespace P = menu_protocol;

/// The 3D buttons' layer; the tap ray also hits the table (layer 0) and finds no button there.
constexpr int kMenuButtonLayer = 8;
constexpr float kTableTop = 0;
constexpr float kCameraPitch = 50;

const Color kGold(1.0f, 0.84f, 0.45f, 1);
const Color kCream(0.99f, 0.95f, 0.86f, 1);

using scene::Lit;
using scene::Shape;

TextMesh* Text3D(Engine& e, const std::string& name, Transform* parent, Vec3 at, Vec3 euler, float size,
                 Color color, int fontSize = 64) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalEulerAngles(euler);
  o->AddComponent<MeshFilter>();
  auto* r = o->AddComponent<MeshRenderer>();
  r->castShadows = false;
  r->sortingOrder = 10;
  auto* t = o->AddComponent<TextMesh>();
  t->anchor = TextAnchor::MiddleCenter;
  t->alignment = TextAlignment::Center;
  t->fontSize = fontSize;
  t->characterSize = size;
  t->fontStyle = FontStyle::Bold;
  t->color = color;
  // A thin dark rim keeps the letters readable over the wood and the lacquer.
  auto* rim = o->AddComponent<TextOutline>();
  rim->outlineColor = Color(0.12f, 0.06f, 0.02f, 1);
  rim->pixelSize = 1.5f;
  rim->resolutionDependant = true;
  return t;
}

void BuildRoom(Engine& e, const TableAssets& a) {
  scene::SetRoomAmbient();

  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vec3(0, 30.5f, -26.5f));
  cam->transform().SetEulerAngles(Vec3(kCameraPitch, 0, 0));
  auto* c = cam->AddComponent<Camera>();
  c->fieldOfView = 42;
  cam->AddComponent<KeepWidthInView>(800.0f / 480.0f, c->fieldOfView);  // phones held upright see it all
  c->nearClipPlane = 1;
  c->farClipPlane = 400;
  c->backgroundColor = Color(0.09f, 0.06f, 0.05f, 1);
  cam->AddComponent<AudioListener>();

  GameObject* sun = e.CreateObject("Sun");
  sun->transform().SetEulerAngles(Vec3(50, 28, 0));
  auto* light = sun->AddComponent<Light>();
  light->color = Color(1.0f, 0.92f, 0.8f, 1);
  light->intensity = 1.08f;
  light->shadows = LightShadows::Hard;
  light->shadowStrength = 0.6f;

  auto wood = Lit(a.wood, 0.45f, 0.2f);
  // Wide enough to fill the corners of the widest phone screens, deep enough to reach the top of
  // a phone held upright.
  const Vec3 tableSize(170, 2, 300);
  wood->mainTextureScale = Vec2(4.5f * tableSize.x / 90, 3.2f * tableSize.z / 70);
  GameObject* table = Shape(e, "Table", Mesh::Box(tableSize), {wood});
  table->transform().SetPosition(Vec3(0, kTableTop - 1, 116));
  table->AddComponent<BoxCollider>(tableSize);
  table->GetComponent<MeshRenderer>()->castShadows = false;
  auto felt = Lit(a.felt, 0.08f, 0.04f);
  felt->mainTextureScale = Vec2(1, 1);
  GameObject* mat = Shape(e, "Felt", Mesh::Plane(46, 28, 1), {felt});
  mat->transform().SetPosition(Vec3(0, kTableTop + 0.02f, 0));
  mat->GetComponent<MeshRenderer>()->castShadows = false;
}

void BuildDishProp(Engine& e, const TableAssets& a) {
  const DishSet& dish = GetDishSet();
  GameObject* prop = e.CreateObject("DishProp");
  prop->transform().SetPosition(Vec3(-2.4f, kTableTop + 0.05f, 4.2f));
  prop->transform().SetLocalScale(Vec3(0.62f));
  // The plate and its seeds turn slowly on the table, as a dish on show does.
  GameObject* turntable = e.CreateObject("Turntable", &prop->transform());
  auto* turn = turntable->AddComponent<RotateObject>();
  turn->rotation = Vec3(0, -9, 0);
  turn->space = Space::Self;
  turn->restsWhenIdle = true;
  Shape(e, "Plate", a.plateMesh, {dish.materials[kDishPlate]}, &turntable->transform());
  // The bowl set aside beside the plate, so the seeds on the plate show.
  GameObject* bowl = Shape(e, "Bowl", a.bowlMesh, {dish.materials[kDishBowlOuter], dish.materials[kDishBowlInner]},
                           &prop->transform());
  bowl->transform().SetLocalPosition(Vec3(8.4f, 0, 1.2f));
  bowl->transform().SetLocalEulerAngles(Vec3(0, 25, 0));
  auto red = Lit(a.seedRed, 0.75f, 0.5f);
  auto white = Lit(a.seedWhite, 0.65f, 0.4f);
  const float y = TableShapes::kPlateFloorY + TableShapes::kSeedThickness / 2;
  const Vec3 seeds[4] = {{-1.6f, y, -1.0f}, {0.9f, y, -1.8f}, {1.8f, y, 0.6f}, {-0.4f, y, 1.2f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* s = Shape(e, "Seed" + std::to_string(i + 1), a.seedMesh, {red, white}, &turntable->transform());
    s->transform().SetLocalPosition(seeds[i]);
    s->transform().SetLocalEulerAngles(Vec3(i == 2 ? 180.0f : 0.0f, 35.0f * i, 0));
  }
}

void BuildTitles(Engine& e, PageMenu& menu) {
  // The title stands at the back of the table, facing the camera; the record line below it.
  const Vec3 at(0, 2.6f, 14.5f);
  const Vec3 face(kCameraPitch - 8, 0, 0);
  auto logo = [&](const std::string& name, const std::string& subtitle, const std::string& recordName,
                  TextMesh** record) {
    GameObject* root = e.CreateObject(name);
    root->transform().SetPosition(at);
    root->transform().SetEulerAngles(face);
    // Larger on a phone held upright, where the width the view keeps leaves its lines small.
    auto* place = root->AddComponent<PlaceInWorldByShape>();
    place->wide = {at, 1};
    place->tall = {at + Vec3(0, 1.6f, 0), 1.5f};  // raised: the record line stays clear of the mat
    TextMesh* title = Text3D(e, "Title", &root->transform(), Vec3(0, 1.9f, 0), Vec3(0), 0.46f, kGold, 96);
    title->text = "TARVONA";
    TextMesh* sub = Text3D(e, "Subtitle", &root->transform(), Vec3(0, -0.75f, 0), Vec3(0), 0.22f, kCream, 64);
    sub->text = subtitle;
    *record = Text3D(e, recordName, &root->transform(), Vec3(0, -2.7f, 0), Vec3(0), 0.24f,
                     Color(1.0f, 0.93f, 0.7f, 1), 56);
    return root;
  };
  menu.titleLogoEN = logo("TitleLogoEN", "The dish-shaking game", "highMoneyEN", &menu.highMoneyEN);
  menu.titleLogoVN = logo("TitleLogoVN", "Xóc Đĩa", "highMoneyVN", &menu.highMoneyVN);
}

/// A 3D button: a lacquered tile on a gold base, its collider on the button layer, its label a
/// child lying on the tile, and a state machine that dips it on "ButtonClick".
GameObject* Button3D(Engine& e, const std::string& name, Vec3 at, Vec2 size, Color tint, float textSize,
                     GameObject** label, Transform* slot = nullptr) {
  GameObject* b = e.CreateObject(name, slot);
  b->SetLayer(kMenuButtonLayer);
  if (slot) b->transform().SetLocalPosition(Vec3(0));
  else b->transform().SetPosition(at);
  const float h = 0.8f;
  b->AddComponent<BoxCollider>(Vec3(size.x, h, size.y), Vec3(0, h / 2, 0));
  b->AddComponent<Animator>(MakeButtonPressController());
  auto base = Lit(nullptr, 0.6f, 0.5f, Color(0.78f, 0.58f, 0.24f, 1));
  GameObject* rim = Shape(e, "Base", Mesh::Box(Vec3(size.x + 0.5f, h * 0.5f, size.y + 0.5f)), {base}, &b->transform());
  rim->transform().SetLocalPosition(Vec3(0, h * 0.25f, 0));
  auto face = Lit(nullptr, 0.7f, 0.45f, tint);
  GameObject* top = Shape(e, "Face", Mesh::Box(Vec3(size.x, h, size.y)), {face}, &b->transform());
  top->transform().SetLocalPosition(Vec3(0, h / 2 + 0.05f, 0));
  // The label lies flat on the tile, read from the player's side.
  TextMesh* t = Text3D(e, "Label", &b->transform(), Vec3(0, h + 0.1f, 0), Vec3(90, 0, 0), textSize, kCream);
  t->lineSpacing = 0.95f;
  // Lying on the tile, the rim may sink only a little or the tile would hide it.
  auto* outline = t->gameObject()->GetComponent<TextOutline>();
  outline->pixelDown = 0.02f;
  if (textSize < 0.2f) outline->pixelSize = 0.6f;  // small letters keep their open counters
  if (label) *label = t->gameObject();
  return b;
}

/// A place for a tile that moves with the screen's shape: `wide` as designed, `tall` (with the
/// tile `tallScale` times larger) on a screen held upright.
Transform* Slot(Engine& e, const std::string& name, Vec3 wide, Vec3 tall, float tallScale) {
  GameObject* slot = e.CreateObject(name);
  slot->transform().SetPosition(wide);
  auto* place = slot->AddComponent<PlaceInWorldByShape>();
  place->wide = {wide, 1};
  place->tall = {tall, tallScale};
  return &slot->transform();
}

void BuildButtons(Engine& e, PageMenu& menu) {
  const Color red(0.6f, 0.1f, 0.08f, 1), green(0.1f, 0.38f, 0.24f, 1), brown(0.4f, 0.22f, 0.1f, 1),
      blue(0.1f, 0.24f, 0.45f, 1), grey(0.3f, 0.27f, 0.25f, 1);
  // The two ways to play, large, in front of the dish; larger still on a phone held upright.
  const float bigTall = 1.3f;
  Button3D(e, P::kBtnPlayWidthFriend, Vec3(0), Vec2(12, 5.4f), green, 0.26f, &menu.textBPlayFriend,
           Slot(e, "SlotPlayFriend", Vec3(-8.2f, kTableTop, -4.2f), Vec3(-8.6f, kTableTop, -4.6f), bigTall));
  Button3D(e, P::kBtnPlayWidthComputer, Vec3(0), Vec2(12, 5.4f), red, 0.26f, &menu.textBPlayComputer,
           Slot(e, "SlotPlayComputer", Vec3(8.2f, kTableTop, -4.2f), Vec3(8.6f, kTableTop, -4.6f), bigTall));
  // A row of smaller buttons along the player's edge; held upright, two rows of three, larger.
  const float z = -11.6f, w = 5.9f, step = 6.5f;
  const float smallTall = 1.7f, tallStep = 10.6f, tallRow = 6.4f, tallZ = -13.2f;
  auto small = [&](int k, const std::string& name, Color tint, GameObject** label) {
    const Vec3 wide((k - 2.5f) * step, kTableTop, z);
    const Vec3 tall(((k % 3) - 1) * tallStep, kTableTop, tallZ - (k / 3) * tallRow);
    return Button3D(e, name, Vec3(0), Vec2(w, 3.4f), tint, 0.135f, label,
                    Slot(e, "Slot" + name, wide, tall, smallTall));
  };
  small(0, P::kBtnPlaySetting, brown, &menu.textBSetting);
  small(1, P::kBtnPlayInfor, brown, &menu.textBInfor);
  small(2, P::kBtnPlayRate, blue, &menu.textBRate);
  small(3, P::kBtnPlayPolicy, blue, &menu.textBOther);
  GameObject* other = nullptr;
  small(4, P::kBtnPlayOtherGame, brown, &other);
  // The menu writes no label for the other-games button: it carries its own texts.
  auto* lang = other->AddComponent<ChangeLanguage>();
  lang->listLang = {InputLanguage("English", "More[/n]games"), InputLanguage("Vietnamese", "Trò chơi[/n]khác")};
  small(5, P::kBtnQuit, grey, &menu.textBQuit);
}

}  // namespace

MenuAddresses MenuAddresses::FromEnvironment() {
  auto setting = [](const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return std::string(v ? v : fallback);
  };
  MenuAddresses a{setting("TARVONA_STORE_URL", "https://play.google.com/store/apps/details?id=com.orvik.tarvona"),
                  setting("TARVONA_PRIVACY_URL", "https://orvik.games/tarvona/privacy"),
                  setting("TARVONA_CONNECTIVITY_URL", "http://detectportal.firefox.com/success.txt")};
  if (const char* t = std::getenv("TARVONA_CONNECTIVITY_TIMEOUT")) {
    char* end = nullptr;
    const float seconds = std::strtof(t, &end);
    if (end != t && *end == '\0' && seconds >= 0.1f && seconds <= 60)
      a.connectivityTimeout = seconds;
    else
      Log::Warning(std::string("TARVONA_CONNECTIVITY_TIMEOUT must be seconds from 0.1 to 60, not \"") + t +
                   "\"; using 10");
  }
  return a;
}

void BuildGameMenuScene(Engine& e) {
  const TableAssets& a = GetTableAssets();
  e.SetLayerName(kMenuButtonLayer, "MenuButton");
  // The first scene's controller stays in charge and this copy removes itself; it serves a launch
  // straight into the menu. First, so that its start (the banner loaded hidden) comes before the
  // menu shows the banner.
  BuildAdController(e);

  GameObject* controller = e.CreateObject("PageMenu");
  auto* menu = controller->AddComponent<PageMenu>();
  menu->mapClick.value = (1 << 0) | (1 << kMenuButtonLayer);
  menu->player.value = 1 << kMenuButtonLayer;
  const MenuAddresses urls = MenuAddresses::FromEnvironment();
  menu->AndroidLink = urls.store;
  menu->PolicyLink = urls.privacy;
  menu->ConnectivityLink = urls.connectivity;
  menu->ConnectivityTimeout = urls.connectivityTimeout;
  auto* music = controller->AddComponent<AudioSource>();
  static const std::shared_ptr<AudioClip> kMenuMusic = MakeTableMusic(15);
  music->clip = kMenuMusic;
  music->loop = true;
  music->playOnAwake = false;
  menu->audioBackground = music;
  auto* clicks = controller->AddComponent<AudioSource>();
  clicks->clip = a.handTap;
  clicks->playOnAwake = false;
  menu->audioButClick = clicks;
  menu->listAudioClick = {a.handTap, a.seedClick};

  // The dish style reaches the table through these materials.
  DishSet& dish = GetDishSet();
  menu->listMat = dish.materials;
  menu->listTexType1 = dish.textures[0];
  menu->listTexType2 = dish.textures[1];
  menu->listTexType3 = dish.textures[2];

  BuildRoom(e, a);
  BuildDishProp(e, a);
  BuildTitles(e, *menu);
  BuildButtons(e, *menu);
  BuildMenuUI(e, *menu, a);
}

}  // namespace tv
