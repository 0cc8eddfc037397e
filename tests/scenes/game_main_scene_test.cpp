// The table scene as data: every field the controller relies on is set, tags and layers are as the
// input dispatch expects, the camera's rays reach what the player sees, the banknote templates and
// pictures exist, the state machines answer to the names the controller uses, and one turn runs
// from a press on the bowl to a shown result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "assets/banknotes.h"
#include "assets/meshes.h"
#include "assets/table_assets.h"
#include "flow/change_effect.h"
#include "menu/page_menu.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/resources.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/text.h"
#include "scenes/game_main_layout.h"
#include "scenes/scenes.h"
#include "table/table_texts.h"
#include "table/dolar_move.h"
#include "table/dish_shake.h"
#include "table/history_viewer.h"
#include "table/seal_box.h"
#include "table/melon_seed.h"
#include "platform/physics/physics_world.h"
#include "support/expect_assert.h"
#include "support/table_rig.h"

namespace tv::testing {
namespace {

constexpr int kTouchLayer = 9;
constexpr int kTouchMask = 1 << kTouchLayer;

class GameMainScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Load()) << t.error();
    t.Seconds(0.1f);  // start-up done, colliders in the world
  }
  TableRig t;
  GameMain& g() { return *t.game(); }
};

TEST_F(GameMainScene, EverySceneReferenceIsSet) {
  const std::pair<const char*, const void*> refs[] = {
      {"_effectPage", g()._effectPage}, {"_rigidM1", g()._rigidM1}, {"_rigidM2", g()._rigidM2},
      {"_rigidM3", g()._rigidM3}, {"_rigidM4", g()._rigidM4}, {"bowlObject", g().bowlObject},
      {"m1Object", g().m1Object}, {"m2Object", g().m2Object}, {"m3Object", g().m3Object},
      {"m4Object", g().m4Object}, {"_MeshShockAni", g()._MeshShockAni}, {"_ButtonResetAni", g()._ButtonResetAni},
      {"_ButtonTotalAni", g()._ButtonTotalAni}, {"_messageBoxAni", g()._messageBoxAni},
      {"_messageboxMoneyAni", g()._messageboxMoneyAni}, {"_backgoundBlurAni", g()._backgoundBlurAni},
      {"HandBetAni", g().HandBetAni}, {"_ImageBet", g()._ImageBet.get()}, {"_meshBolw", g()._meshBolw},
      {"moneyTotal", g().moneyTotal}, {"moneyLeft", g().moneyLeft}, {"moneyRight", g().moneyRight},
      {"PanelResuilt", g().PanelResuilt}, {"BetButton", g().BetButton}, {"ResetButton", g().ResetButton},
      {"TotalButton", g().TotalButton}, {"EasyPanel", g().EasyPanel}, {"BackgroundBlur", g().BackgroundBlur},
      {"textResuilt", g().textResuilt}, {"textAddTotal", g().textAddTotal},
      {"textTitleAddTotal", g().textTitleAddTotal}, {"textExit", g().textExit}, {"textCancel", g().textCancel},
      {"textTitleWarning", g().textTitleWarning}, {"textContenWarning", g().textContenWarning},
      {"textOK", g().textOK}, {"_audioXoay", g()._audioXoay.get()}, {"soundMove", g().soundMove.get()},
      {"soundClick", g().soundClick.get()}, {"audioClose", g().audioClose.get()}, {"audioOpen", g().audioOpen.get()},
      {"effectClose", g().effectClose}, {"effectOpen", g().effectOpen}, {"effectMesEven", g().effectMesEven},
      {"effectMesOdd", g().effectMesOdd}, {"effectParticle", g().effectParticle},
      {"RebetButton", g().RebetButton}, {"giftPanel", g().giftPanel}, {"historyViewer", g().historyViewer},
      {"sealBox", g().sealBox}};
  for (const auto& [name, ptr] : refs) EXPECT_NE(ptr, nullptr) << name;

  EXPECT_FALSE(g()._winSound.empty());
  EXPECT_FALSE(g()._loseSound.empty());
  EXPECT_FALSE(g().listAsound.empty());
  ASSERT_EQ(g().listBox.size(), 4u);
  EXPECT_EQ(g().listBox[0], g()._messageBoxAni->gameObject());
  EXPECT_EQ(g().listBox[1], g()._messageboxMoneyAni->gameObject());
  EXPECT_EQ(g().listBox[2], g().historyViewer->gameObject());
  EXPECT_EQ(g().listBox[3], g().sealBox->gameObject());
  for (GameObject* box : g().listBox) EXPECT_FALSE(box->activeSelf()) << box->name();
  // Seeds: the controller's bodies are the seeds' own, and each seed clicks.
  Rigidbody* bodies[] = {g()._rigidM1, g()._rigidM2, g()._rigidM3, g()._rigidM4};
  GameObject* seeds[] = {g().m1Object, g().m2Object, g().m3Object, g().m4Object};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(seeds[i]->GetComponent<Rigidbody>(), bodies[i]);
    const MelonSeed* ms = seeds[i]->GetComponent<MelonSeed>();
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->_rigid, bodies[i]);
    EXPECT_NE(ms->_audioVi, nullptr);
  }
  // The result label decodes its VNI words and has an outline to recolour.
  EXPECT_EQ(g().textResuilt->encoding, TextEncoding::Vni);
  EXPECT_NE(g().textResuilt->gameObject()->GetComponent<Outline>(), nullptr);
  // The music plays from the controller's own object, looping.
  const AudioSource* music = g().gameObject()->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_NE(music->clip, nullptr);
}

TEST(GameMainWiring, TheTableWakesWithoutAFailedCheck) {
  std::string failures;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error && line.starts_with("assertion failed: ")) failures += std::string(line) + "\n";
  });
  {
    TableRig t;
    const bool loaded = t.Load();
    Log::SetSink(nullptr);
    ASSERT_TRUE(loaded) << t.error();
  }
  EXPECT_EQ(failures, "");
}

TEST(GameMainWiring, AMissingFieldOrServiceIsNamedWhenTheControllerWakes) {
  // A controller on an object that never starts: only the wake-up check runs.
  auto wake = [](Engine& e) {
    e.RegisterScene("Bare", [](Engine& en) {
      GameObject* o = en.CreateObject("GameMain");
      o->SetActive(false);
      o->AddComponent<GameMain>();
    });
    e.LoadSceneNow("Bare");
  };
  testing::ExpectAssert([&] {
    Engine e;
    wake(e);
  }, "GameMain.bowlObject is not set by the scene");
  testing::ExpectAssert([&] {
    Engine e;
    wake(e);
  }, "GameMain._winSound is not set by the scene");
  testing::ExpectAssert([&] {
    Engine e;
    wake(e);
  }, "GameMain.services.input is not offered by the engine");
}

TEST_F(GameMainScene, TheMatLabelsDrawOnlyLettersWarmedAheadOfTheTable) {
  // The labels as they are set up, with every text they can show in either language: a font warmed
  // for the table has all their glyphs, so laying them out rasterises nothing more.
  const FontPtr font = Font::LoadDefault();
  ASSERT_TRUE(font);
  TableLabelGlyphWarmer()(*font);
  const size_t warmed = font->glyphCount();
  EXPECT_GT(warmed, 10u);
  for (const TextMesh* label : {g().moneyLeft, g().moneyRight}) {
    for (Language language : {Language::English, Language::Vietnamese}) {
      const TableTexts& words = TableTexts::For(language);
      for (const std::string& text :
           {std::string(words.even), std::string(words.odd), words.even + ": $1234567890", words.odd + ":$9087"}) {
        TextSettings s = label->Settings();
        s.font = font;
        s.text = text;
        const TextLayoutResult laid = TextLayout::Build(s);
        EXPECT_FALSE(laid.quads.empty()) << text;
        EXPECT_EQ(font->glyphCount(), warmed) << label->gameObject()->name() << ": " << text;
      }
    }
  }
}

TEST_F(GameMainScene, TagsAndLayersOfWhatThePlayerPresses) {
  GameObject* mat = t.engine().FindWithTag("VNMat");
  GameObject* hand = t.engine().FindWithTag("HandBet");
  GameObject* plate = t.engine().FindWithTag("Plate");
  ASSERT_NE(mat, nullptr);
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(plate, nullptr);
  const std::pair<GameObject*, const char*> cases[] = {
      {g().bowlObject, "Bowl"}, {mat, "VNMat"}, {hand, "HandBet"}, {plate, "Plate"},
      {g().m1Object, "Melon1"}, {g().m2Object, "Melon2"}, {g().m3Object, "Melon3"}, {g().m4Object, "Melon4"}};
  for (const auto& [obj, tag] : cases) {
    EXPECT_EQ(obj->tag(), tag) << obj->name();
    EXPECT_EQ(obj->layer(), kTouchLayer) << obj->name();
    EXPECT_NE(obj->GetComponentInChildren<Collider>(), nullptr) << obj->name();
  }
  // The hand's own object carries its collider (a tap reads the hit collider's object).
  EXPECT_NE(hand->GetComponent<Collider>(), nullptr);
  // The bowl's press collider must not be a box on the bowl itself: the game adds and destroys
  // that box (and a rigid body) when the bowl is set aside and put back.
  EXPECT_EQ(g().bowlObject->GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(g().bowlObject->GetComponent<Rigidbody>(), nullptr);
  // The inner shell stops seeds as "Bowl", on an object of its own, active while covered.
  GameObject* shell = g()._meshBolw->gameObject();
  EXPECT_EQ(shell->tag(), "Bowl");
  EXPECT_NE(shell, g().bowlObject);
  EXPECT_TRUE(shell->activeInHierarchy());
  // The hand's object name makes ChangeHandAni return to rest after a wave.
  EXPECT_NE(hand->name(), "HandIdle");
}

TEST_F(GameMainScene, CameraRaysReachWhatThePlayerSees) {
  namespace L = table_layout;
  PhysicsWorld* physics = t.engine().Get<PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  struct Case {
    const char* what;
    Vec3 world;
    const char* tag;
    bool byOwner;  // the controller reads the rigid body's object (else the collider's own)
  };
  const Case cases[] = {
      {"bowl top", Vec3(0, TableShapes::kBowlTopY, 0), "Bowl", true},
      {"bowl side", Vec3(-4.5f, 3.5f, -2), "Bowl", true},
      {"EVEN half", Vec3(-10, L::kMatTop, -3), "VNMat", true},
      {"ODD half", Vec3(10, L::kMatTop, -3), "VNMat", true},
      {"mat far corner", Vec3(15.5f, L::kMatTop, 9), "VNMat", true},
      {"hand", L::kHandPosition + Vec3(0, 0.8f, 0), "HandBet", false},
  };
  for (const Case& c : cases) {
    const Vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_TRUE(s.x >= 0 && s.x <= 800 && s.y >= 0 && s.y <= 480) << c.what << " off screen";
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast(cam->ScreenPointToRay(Vec2(s)), hit, 50, kTouchMask)) << c.what;
    const GameObject* o = c.byOwner ? hit.rigidbodyObject : hit.colliderObject;
    EXPECT_EQ(o->tag(), c.tag) << c.what << " hit " << o->name();
  }
  // The halves of the screen are the halves of the mat: EVEN left, ODD right.
  EXPECT_LT(cam->WorldToScreenPoint(Vec3(-10, L::kMatTop, 0)).x, 400);
  EXPECT_GT(cam->WorldToScreenPoint(Vec3(10, L::kMatTop, 0)).x, 400);
  // The wallet spot lies on the table, in view.
  const Vec3 w = cam->WorldToScreenPoint(L::kWalletSpot);
  EXPECT_TRUE(w.x > 0 && w.x < 800 && w.y > 0 && w.y < 480);
}

TEST_F(GameMainScene, BanknoteTemplatesAndPictures) {
  for (int v : kNoteValues) {
    EXPECT_NE(Resources::LoadTexture("Before" + std::to_string(v)), nullptr) << v;
    for (const char* side : {"Before", "After"}) {
      const std::string name = std::to_string(v) + side;
      GameObject* note = t.engine().FindTemplate(name);
      ASSERT_NE(note, nullptr) << name;
      EXPECT_FALSE(note->activeSelf()) << name;
      // A value is read back by dropping the tag's first character.
      ASSERT_GE(note->tag().size(), 2u) << name;
      EXPECT_EQ(std::stoi(note->tag().substr(1)), v) << name;
      const DolarMove* move = note->GetComponent<DolarMove>();
      ASSERT_NE(move, nullptr) << name;
      EXPECT_NE(move->_sound, nullptr) << name;
      // Turned to (90, r, 0) as the note glides in, its face looks up.
      const MeshFilter* mf = note->GetComponent<MeshFilter>();
      ASSERT_NE(mf, nullptr);
      const Vec3 up = EulerToQuat(Vec3(90, 137, 0)) * mf->mesh->normals().at(0);
      EXPECT_GT(up.y, 0.99f) << name;
    }
  }
}

TEST_F(GameMainScene, StateMachinesAnswerToTheControllersNames) {
  struct Case {
    const char* what;
    Animator* ani;
    const char* trigger;
    float after;
    const char* state;
  };
  t.Seconds(1.0f);  // the page overlay has opened
  EXPECT_TRUE(g()._effectPage->IsDone());
  g().BackgroundBlur->SetActive(true);
  g()._messageBoxAni->gameObject()->SetActive(true);
  const Case cases[] = {
      {"shake", g()._MeshShockAni, "MeshShock", 0.1f, "PlateBowlShock"},
      {"shake ends", g()._MeshShockAni, nullptr, 1.2f, "PlateBowlIdle"},
      {"box opens", g()._messageBoxAni, "MessageOpen", 0.6f, "MessageBoxShow"},
      {"box closes", g()._messageBoxAni, "MessageClose", 0.6f, "MessageBoxWait"},
      {"backdrop", g()._backgoundBlurAni, "BGBlurOpen", 0.6f, "BGBlurShow"},
      {"backdrop closes", g()._backgoundBlurAni, "BGBlurClose", 0.6f, "BGBlurHide"},
  };
  for (const Case& c : cases) {
    if (c.trigger) c.ani->SetTrigger(c.trigger);
    t.Seconds(c.after);
    EXPECT_EQ(c.ani->GetCurrentStateName(), c.state) << c.what;
  }
  // The page overlay leaves through its closing animation and is no longer at rest.
  g()._effectPage->ClosePage(false);
  t.Seconds(0.1f);
  EXPECT_FALSE(g()._effectPage->IsDone());
  // The hand's three clips and the two buttons' press.
  for (const char* clip : {"HandIdle", "HandChangeBet", "HandVay"}) EXPECT_TRUE(g().HandBetAni->Play(clip)) << clip;
  for (Animator* b : {g()._ButtonResetAni, g()._ButtonTotalAni}) {
    b->SetTrigger("ButtonClick");
    t.Seconds(0.05f);
    EXPECT_NE(b->GetCurrentStateName(), "ButtonIdle");
  }
}

// The dealer's shake moves the plate (and the bowl's shape with it) to and fro along a line of
// its own each swing, and sets it back exactly at rest; the shell that keeps the seeds never moves.
TEST_F(GameMainScene, AShakeSlidesThePlateAlongItsOwnLineAndSetsItBackAtRest) {
  GameObject* plate = t.engine().Find("Plate");
  GameObject* shell = t.engine().Find("BowlShell");
  ASSERT_TRUE(plate && shell && g()._dishShake);
  const Vec3 shellAt = shell->transform().position();
  const Quat shellRot = shell->transform().rotation();
  auto shakeAndTrace = [&] {
    g().ShockUP(1);
    Vec3 furthest(0);
    for (int f = 0; f < 90; ++f) {
      t.Frames(1);
      const Vec3 p = plate->transform().localPosition();
      if (glm::length(p) > glm::length(furthest)) furthest = p;
      EXPECT_EQ(shell->transform().position(), shellAt);
      EXPECT_EQ(shell->transform().rotation(), shellRot);
    }
    EXPECT_FALSE(g()._dishShake->moving());
    EXPECT_EQ(plate->transform().localPosition(), Vec3(0));
    EXPECT_EQ(plate->transform().localRotation(), Quat(1, 0, 0, 0));
    return furthest;
  };
  const Vec3 first = shakeAndTrace();
  t.Seconds(0.7f);  // the hand comes round between swings
  const Vec3 second = shakeAndTrace();
  EXPECT_GT(glm::length(first), 0.2f) << "the plate hardly moved";
  EXPECT_NEAR(first.y, 0, 1e-6f);
  // Lines through the centre: the second swing's is not the first's.
  const float across = std::abs(first.x * second.z - first.z * second.x) / (glm::length(first) * glm::length(second));
  EXPECT_GT(across, 0.1f) << "both swings slid the plate along one line";
}

TEST_F(GameMainScene, SeedsStartHiddenAndLightWithTheRedFaceUp) {
  const auto& a = GetTableAssets();
  for (GameObject* seed : {g().m1Object, g().m2Object, g().m3Object, g().m4Object}) {
    EXPECT_FALSE(seed->GetComponentInChildren<MeshRenderer>()->enabled()) << seed->name();
    EXPECT_FLOAT_EQ(seed->GetComponent<Rigidbody>()->mass(), 1);
    const MeshRenderer* r = seed->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->sharedMaterials.size(), 2u);
    EXPECT_EQ(r->sharedMaterials[0]->mainTexture, a.seedRed);
    EXPECT_EQ(r->sharedMaterials[1]->mainTexture, a.seedWhite);
  }
  // Sub-mesh 0 (red) is the side the local +Y axis points to.
  const Mesh& m = *a.seedMesh;
  for (int sub = 0; sub < 2; ++sub) {
    float ny = 0;
    for (uint32_t i : m.GetTriangles(sub)) ny += m.normals()[i].y;
    EXPECT_EQ(ny > 0, sub == 0) << "sub-mesh " << sub;
  }
  const Color red = a.seedRed->GetPixel(64, 64), white = a.seedWhite->GetPixel(64, 64);
  EXPECT_GT(red.r - red.g, 0.4f);
  EXPECT_GT(white.g, 0.8f);
}

TEST(GameMainGeometry, EveryDealtSeedFitsUnderTheShellAndTheBowlStaysInItsBox) {
  using S = TableShapes;
  for (int i = -3; i <= 2; ++i)
    for (int k = -3; k <= 2; ++k)
      EXPECT_LT(std::hypot(float(i), float(k)) + S::kSeedRadius, std::min(S::kShellRadius, S::kPlateFloorRadius))
          << i << "," << k;
  // The seeds are dealt at height 1: resting on the floor.
  EXPECT_NEAR(S::kPlateFloorY + S::kSeedThickness / 2, 1.0f, 1e-4f);
  // Set aside, the bowl's box collider is 12 x 6 x 12 centred 4.5 above its origin.
  const Bounds b = GetTableAssets().bowlMesh->bounds();
  EXPECT_GE(b.min.y, 1.5f - 1e-3f);
  EXPECT_LE(b.max.y, 7.5f + 1e-3f);
  EXPECT_LE(std::max(b.max.x, b.max.z), 6.0f);
  EXPECT_GE(std::min(b.min.x, b.min.z), -6.0f);
}

TEST(GameMainAssets, SoundsAreAudibleMonoAt44100AndTheMusicLoopsSmoothly) {
  const auto& a = GetTableAssets();
  const std::shared_ptr<AudioClip> clips[] = {a.seedClick, a.bowlOpen, a.bowlClose, a.twist, a.handTap,
                                              a.noteMove, a.noteLand, a.win[0], a.win[1], a.lose[0], a.lose[1], a.music,
                                              a.bowlOnFelt[0], a.bowlOnFelt[1]};
  for (const auto& c : clips) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frequency(), 44100) << c->name();
    EXPECT_EQ(c->channels(), 1) << c->name();
    float peak = 0;
    for (float s : c->ToFloat()) {
      ASSERT_TRUE(std::isfinite(s)) << c->name();
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.2f) << c->name();
    EXPECT_LE(peak, 1.0f) << c->name();
  }
  EXPECT_NE(a.win[0]->pcm(), a.win[1]->pcm());
  EXPECT_NE(a.lose[0]->pcm(), a.lose[1]->pcm());
  EXPECT_NE(a.bowlOnFelt[0]->pcm(), a.bowlOnFelt[1]->pcm());
  EXPECT_GE(a.music->length(), 8.0f);
  EXPECT_LE(a.music->length(), 16.0f);
  // The jump from the last sample back to the first is no bigger than the loudest step inside.
  const std::vector<float> d = a.music->ToFloat();
  float step = 0;
  for (size_t i = 1; i < d.size(); ++i) step = std::max(step, std::abs(d[i] - d[i - 1]));
  EXPECT_LE(std::abs(d.front() - d.back()), step);
}

TEST(GameMainAssets, BanknotesDifferByValueAndSide) {
  const auto& a = GetTableAssets();
  auto mean = [](const Texture2D& t) {
    Vec3 sum(0);
    for (int y = 0; y < t.height(); y += 4)
      for (int x = 0; x < t.width(); x += 4) sum += Vec3(t.GetPixel(x, y));
    return sum / float((t.width() / 4) * (t.height() / 4));
  };
  for (size_t i = 0; i < kNoteValues.size(); ++i) {
    const TexturePtr front = a.Note(kNoteValues[i], false), back = a.Note(kNoteValues[i], true);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(front->pixels(), back->pixels()) << kNoteValues[i];
    for (size_t j = i + 1; j < kNoteValues.size(); ++j)
      EXPECT_GT(glm::length(mean(*front) - mean(*a.Note(kNoteValues[j], false))), 0.05f)
          << kNoteValues[i] << " vs " << kNoteValues[j];
  }
  EXPECT_EQ(a.Note(3, false), nullptr);
}

TEST(GameMainTurn, PressingTheCoveredBowlAndSettingItAsideShowsAResult) {
  TableRig t;
  // Press the bowl, drag it to the right of the plate, let go.
  ASSERT_TRUE(t.Load("at 1.0 pointer down 400 250\nat 1.1 pointer move 500 252\nat 1.2 pointer move 600 255\n"
                     "at 1.3 pointer move 660 256\nat 1.5 pointer up 660 256\n"))
      << t.error();
  t.Seconds(0.9f);
  EXPECT_EQ(t.game()->textResuilt->text, "");
  EXPECT_FALSE(t.game()->m1Object->GetComponent<MeshRenderer>()->enabled());
  t.Seconds(0.3f);  // pressed: lifted from the plate, the seeds are dealt and show
  EXPECT_TRUE(t.game()->m1Object->GetComponent<MeshRenderer>()->enabled());
  EXPECT_FALSE(t.game()->_meshBolw->gameObject()->activeSelf());
  t.Seconds(1.1f);  // released beside the plate: the seeds rest on it and are read
  const std::string shown = t.game()->textResuilt->text;
  EXPECT_TRUE(shown == "Even" || shown == "Odd" || shown == "Leû" || shown == "Chaün") << shown;
  EXPECT_TRUE(t.game()->PanelResuilt->activeSelf());
  // The bowl came to rest on the table beside the plate, not under it.
  const Vec3 bowl = t.game()->bowlObject->transform().position();
  EXPECT_GT(bowl.x * bowl.x + bowl.z * bowl.z, 6.25f);
  EXPECT_GT(bowl.y, -3.0f);
}

TEST(GameMainTurn, HoldingAFingerOnTheLeftHalfLaysNotesOnTheEvenHalfOfTheMat) {
  TableRig t;
  // A tap anywhere enables staking; then the finger rests on the left half for a second.
  ASSERT_TRUE(t.Load("at 0.5 pointer down 255 260\nat 0.55 pointer up 255 260\n"
                     "at 1.0 pointer down 255 260\nat 2.05 pointer up 255 260\n"))
      << t.error();
  t.Seconds(3.0f);  // the notes have glided to their places
  const int notes = t.game()->notesEven();
  EXPECT_GE(notes, 3);
  EXPECT_EQ(t.game()->notesOdd(), 0);
  EXPECT_FLOAT_EQ(t.game()->stakeEven(), static_cast<float>(notes));
  int onMat = 0;
  for (auto& o : t.engine().objects()) {
    if (o->destroyRequested() || !o->activeInHierarchy() || o->tag() != "$1") continue;
    const Vec3 p = o->transform().position();
    EXPECT_LT(p.x, 0) << "a note on the ODD half";
    EXPECT_LT(std::abs(p.z), table_layout::kMatDepth / 2) << "a note off the mat";
    EXPECT_GT(p.x, -table_layout::kMatWidth / 2) << "a note off the mat";
    ++onMat;
  }
  EXPECT_EQ(onMat, notes);
}

TEST_F(GameMainScene, TheDropDownOpensFullyAndFoldsAwayLeavingNoStrip) {
  t.CloseAd();
  const Transform& container = g().BetButton->transform().parent()->gameObject()->transform();
  ASSERT_EQ(container.localScale().y, 0.0f);
  for (const float shown : {1.0f, 0.0f}) {
    t.input().Click("DropButton");
    t.Seconds(1);
    EXPECT_EQ(container.localScale().y, shown) << "no sliver of the panel left";
  }
}

TEST(GameScenes, LeavingTheTableLandsOnTheMenu) {
  TableRig t;
  ASSERT_TRUE(t.Load()) << t.error();
  EXPECT_TRUE(t.engine().HasScene("GameMenu"));
  t.engine().LoadScene("GameMenu");
  t.Seconds(0.05f);
  EXPECT_EQ(t.engine().activeScene(), "GameMenu");
  EXPECT_NE(t.engine().FindComponent<PageMenu>(), nullptr);
}

}  // namespace
}  // namespace tv::testing
