// Whole turns at the real table scene, headless: shaking, lifting, reading the seeds, the release
// rule, the twist and leaving the table.
#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/animation/animation.h"
#include "platform/physics/rigidbody.h"
#include "platform/text/text_mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "table/seed_faces.h"
#include "support/table_rig.h"

namespace tv {
namespace {

using Table = testing::TableRig;

int TurnedOverSeeds(GameMain* g) {
  int n = 0;
  for (GameObject* s : {g->m1Object, g->m2Object, g->m3Object, g->m4Object})
    n += IsTurnedOver(s->transform().eulerAngles()) ? 1 : 0;
  return n;
}

std::vector<std::string> ClipNames(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  std::vector<std::string> names;
  for (auto& c : clips) names.push_back(c->name());
  return names;
}

int PlaysOf(Engine& e, const std::vector<std::string>& names) {
  int n = 0;
  for (const PlayRecord& p : e.Get<AudioSystem>()->recording()->plays())
    n += std::count(names.begin(), names.end(), p.clip) > 0 ? 1 : 0;
  return n;
}

TEST(TableTurn, WithFriendsAShakeAndALiftShowTheParityOfTheTurnedOverSeeds) {
  Table t(/*withComputer=*/false);
  GameMain* g = t.game();
  ASSERT_NE(g, nullptr);
  std::vector<std::string> resultSounds = ClipNames(g->_winSound);
  for (auto& n : ClipNames(g->_loseSound)) resultSounds.push_back(n);

  t.ShakeAndSettle();
  EXPECT_TRUE(g->shakenSincePrepared());
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  const int turned = TurnedOverSeeds(g);
  EXPECT_EQ(g->countSeed(), turned);
  EXPECT_EQ(g->result(), turned % 2 == 1 ? "ODD" : "EVEN");
  // With friends: no money, no panel, no result sound.
  EXPECT_EQ(g->moneyTotalValue(), 0);
  EXPECT_EQ(g->stakeEven() + g->stakeOdd(), 0);
  EXPECT_FALSE(g->PanelResuilt->activeSelf());
  EXPECT_EQ(PlaysOf(t.engine(), resultSounds), 0);
  const std::string firstText = DumpState(t.engine())["resultText"];

  // Put back and opened again without a shake: nothing new is read or shown (the old result
  // left the screen when the bowl covered the plate).
  EXPECT_FALSE(firstText.empty());
  const std::string firstResult = g->result();
  t.CloseBowl();
  EXPECT_TRUE(GameMain::isAvailibleShock);
  t.OpenBowl();
  t.Seconds(1);
  EXPECT_EQ(DumpState(t.engine())["resultText"], "");
  EXPECT_EQ(g->result(), firstResult);
  EXPECT_FALSE(g->waitingForResult());

  // A second shake and lift read a second turn.
  t.CloseBowl();
  ASSERT_TRUE(GameMain::isAvailibleShock) << DumpState(t.engine())["objects"]["bowl"];
  t.ShakeAndSettle();
  EXPECT_FALSE(g->resultPanelShown());
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  EXPECT_EQ(g->result(), TurnedOverSeeds(g) % 2 == 1 ? "ODD" : "EVEN");
}

TEST(TableTurn, ASwingWithTheBowlAsideLeavesTheShownTurnAlone) {
  Table t(false, 11);
  GameMain* g = t.game();
  t.ShakeAndSettle();
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  const std::string result = g->result();
  const Bytes32 commitment = g->fairTurn().commitment;
  for (float strength : {0.5f, 2.0f, 8.0f}) {
    t.input().Shake(strength);
    t.Frames(40);
    ASSERT_FALSE(t.input().shaking());
  }
  EXPECT_EQ(g->result(), result);
  EXPECT_TRUE(g->resultShown());
  EXPECT_FALSE(g->shakenSincePrepared());
  EXPECT_EQ(g->fairTurn().commitment, commitment) << "a swing drew a new turn";
}

TEST(TableTurn, TheSameSeedAndInputGiveTheSameTable) {
  auto play = [](uint64_t seed) {
    Table t(false, seed);
    t.ShakeAndSettle();
    t.OpenBowl();
    t.WaitForResult();
    t.Seconds(0.5f);
    nlohmann::json d = DumpState(t.engine());
    d.erase("time");
    return d.dump();
  };
  EXPECT_EQ(play(11), play(11));
}

TEST(TableRelease, ExactlyTwoPointFiveUnitsAwayClosesTheBowl) {
  struct Case {
    float x;
    bool closed;
  } cases[] = {{2.5f, true}, {2.4f, true}, {2.51f, false}};
  for (const Case& c : cases) {
    Table t(false);
    GameMain* g = t.game();
    g->bowlObject->transform().SetPosition(Vec3(c.x, 0, 0));
    t.Tap(Vec2(2, 478));  // a release anywhere runs the decision
    EXPECT_EQ(GameMain::isAvailibleShock, c.closed) << c.x;
    if (c.closed) {
      EXPECT_EQ(g->bowlObject->transform().position(), Vec3(0)) << c.x;
    }
  }
}

TEST(TableOpenBowl, ExactlyTwoPointFiveUnitsAwayTheBowlIsOpenForTheResult) {
  // The same circle that puts a released bowl back already counts a bowl on it as open: the
  // prepared seeds are waited for as soon as the bowl is 2.5 units away, not only beyond.
  struct Case {
    float x;
    bool open;
  } cases[] = {{2.5f, true}, {-2.5f, true}, {2.49f, false}, {0, false}};
  for (const Case& c : cases) {
    Table t(false);
    GameMain* g = t.game();
    t.ShakeAndSettle();
    const Vec2 bowl = t.BowlOnScreen();
    t.Tap(bowl);  // a lift prepares the seeds; the release at the centre puts the bowl back
    t.Frames(2);
    ASSERT_FALSE(g->shakenSincePrepared()) << c.x;
    ASSERT_FALSE(g->waitingForResult()) << c.x;
    g->bowlObject->transform().SetPosition(Vec3(c.x, 0, 0));
    t.Frames(1);
    EXPECT_EQ(g->waitingForResult() || g->resultShown(), c.open) << c.x;
  }
}

// Points of a label's letters on the screen: a grid over the rectangle its text mesh covers.
std::vector<Vec3> LabelPoints(TextMesh* label) {
  const Bounds& b = label->mesh()->bounds();
  std::vector<Vec3> points;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 2; ++j)
      points.push_back(label->transform().TransformPoint(
          Vec3(b.min.x + (b.max.x - b.min.x) * i / 8, b.min.y + (b.max.y - b.min.y) * j / 2, 0)));
  return points;
}

/// True when one of the bowl's triangles, as the camera draws it, holds the world point's screen
/// position and `counts(nearest depth of that triangle, depth of the point)` says it counts.
template <class Counts>
bool ABowlTriangleOver(GameMain* g, Vec3 point, Counts counts) {
  GameObject* shape = g->bowlObject->FindChild("BowlMesh");
  if (!shape) {
    ADD_FAILURE() << "the bowl has no BowlMesh";
    return false;
  }
  const Mesh& mesh = *shape->GetComponent<MeshFilter>()->mesh;
  Camera* cam = Camera::main();
  const Vec3 p = cam->WorldToScreenPoint(point);
  std::vector<Vec3> screen;
  for (const Vec3& v : mesh.vertices()) screen.push_back(cam->WorldToScreenPoint(shape->transform().TransformPoint(v)));
  const std::vector<uint32_t> tris = mesh.triangles();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec3 &a = screen[tris[i]], &b = screen[tris[i + 1]], &c = screen[tris[i + 2]];
    auto side = [&](const Vec3& u, const Vec3& v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    if (inside && counts(std::min({a.z, b.z, c.z}), p.z)) return true;
  }
  return false;
}

/// The world point is hidden behind one of the bowl's triangles as the camera sees it.
bool HiddenByTheBowl(GameMain* g, Vec3 point) {
  return ABowlTriangleOver(g, point, [](float nearest, float depth) { return nearest < depth; });
}

/// Drags the covered bowl so that it lands at `aim` (x and z) and lets go.
void DropBowlAt(Table& t, Vec3 aim) {
  GameMain* g = t.game();
  const Vec2 from = t.BowlOnScreen();
  const Vec3 grab = t.TablePoint(from) - g->bowlObject->transform().position();
  const Vec2 to = t.Screen(aim + Vec3(grab.x, 0, grab.z));
  t.input().Down(from);
  t.Frames(1);
  for (int i = 1; i <= 12; ++i) {
    t.input().Move(from + (to - from) * (static_cast<float>(i) / 12));
    t.Frames(1);
  }
  t.Frames(8);
  t.input().Up(to);
}

TEST(TableBowlAside, LetGoOverAStakeLabelTheBowlLiesWhereItWasPutAndTheLabelDrawsOverIt) {
  // Drops aimed at ODD's middle and end, the spot beside the plate the player's drag most often
  // ends at (in front of ODD's amount), the gap between the labels, and EVEN's middle and outer
  // end beside the hand. The bowl lies where the finger put it; where it covers a label's letters,
  // they and every copy of their dark rim are drawn over it.
  const Vec3 aims[] = {{8.5f, 0, -6.8f}, {13, 0, -5}, {9, 0, -3}, {4, 0, -7}, {-4, 0, -7}, {-8.5f, 0, -6.8f},
                       {-13, 0, -5}};
  Table t(true);
  GameMain* g = t.game();
  t.CloseAd();
  int covering = 0;
  for (const Vec3& aim : aims) {
    SCOPED_TRACE(::testing::Message() << "aim " << aim.x << ", " << aim.z);
    DropBowlAt(t, aim);
    t.Seconds(1);
    ASSERT_EQ(DumpState(t.engine())["bowl"], "aside");
    const Vec3 bowl = g->bowlObject->transform().position();
    // It drops from where the finger let it go (the fall and its knock move it less than a unit),
    // or, let go where level it would cover part of the plate, from out beside the plate at the
    // same depth (drawn towards the player) or further along the same way (drawn away).
    if (std::hypot(aim.x, aim.z) >= kBowlSetAsideRadius) {
      EXPECT_NEAR(bowl.x, aim.x, 1.0f) << "nothing pushes the bowl aside";
      EXPECT_NEAR(bowl.z, aim.z, 1.0f);
    } else {
      const float out = std::hypot(bowl.x, bowl.z);
      EXPECT_GE(out, kSeedFlatRadius + 0.6f + 5.75f) << "clear of the plate";
      EXPECT_LE(out, kBowlSetAsideRadius + 2) << "and not much further";
      EXPECT_GT(bowl.x * aim.x, 0) << "on the side it was drawn to";
      if (aim.z < 0) {
        EXPECT_NEAR(bowl.z, aim.z, 1.0f) << "at the depth it was let go";
      }
    }
    EXPECT_LT(bowl.y, 0) << "the bowl lies on the mat, not on the hand or the plate";
    for (TextMesh* label : {g->moneyLeft, g->moneyRight}) {
      bool hidden = false;
      for (const Vec3& p : LabelPoints(label)) hidden = hidden || HiddenByTheBowl(g, p);
      if (!hidden) continue;
      ++covering;
      int drawn = 0;
      std::vector<Transform*> open{&label->transform()};
      while (!open.empty()) {
        Transform* o = open.back();
        open.pop_back();
        open.insert(open.end(), o->children().begin(), o->children().end());
        if (auto* r = o->gameObject()->GetComponent<MeshRenderer>()) {
          EXPECT_TRUE(r->drawnOverEverything) << label->text << ": " << o->gameObject()->name();
          ++drawn;
        }
      }
      EXPECT_GT(drawn, 1) << label->text << ": the letters and their rim";
    }
    t.CloseBowl();
    ASSERT_EQ(DumpState(t.engine())["bowl"], "covered");
  }
  EXPECT_GE(covering, 4) << "most of these drops cover a label";
}

TEST(TableBowlAside, SetDownOnTheMatItKnocksOnceAndRaisesOnePuffOfDust) {
  // Beside the plate, at the far right corner, and far back with its rim over the mat's far edge.
  for (const Vec3 aim : {Vec3(9, 0, 2), Vec3(13, 0, 6), Vec3(0, 0, 14)}) {
    SCOPED_TRACE(::testing::Message() << "aim " << aim.x << ", " << aim.z);
    Table t(true);
    t.CloseAd();
    DropBowlAt(t, aim);
    int dust = 0;
    for (int i = 0; i < 30; ++i) {  // the puff lasts 0.6 s: counted while it shows
      t.Frames(1);
      int now = 0;
      for (auto& o : t.engine().objects())
        now += !o->destroyRequested() && o->activeInHierarchy() && o->name() == "effectSetDown";
      dust = std::max(dust, now);
    }
    t.Seconds(1.5f);
    ASSERT_EQ(DumpState(t.engine())["bowl"], "aside");
    EXPECT_EQ(PlaysOf(t.engine(), {"BowlOnFelt", "BowlOnFelt2"}), 1);
    EXPECT_EQ(dust, 1);
    // Lifted and set down again: once more.
    DropBowlAt(t, aim + Vec3(aim.x > 0 ? -1.0f : 1.0f, 0, 1));
    t.Seconds(1.5f);
    EXPECT_EQ(PlaysOf(t.engine(), {"BowlOnFelt", "BowlOnFelt2"}), 2);
  }
}

TEST(TableTwist, OnlyTheCoveredBowlTurnsAndTheFirstTouchsHalfSetsTheWay) {
  struct Case {
    Vec3 bowlAt;
    float touchWorldX;  // where the first finger rests on the covered bowl
    float expectedTurn; // degrees about the vertical for a 30 px upward move
  } cases[] = {{{0, 0, 0}, -3.0f, 30}, {{0, 0, 0}, 3.0f, -30}, {{0.001f, 0, 0}, -3.0f, 0}};
  for (const Case& c : cases) {
    Table t(false);
    GameMain* g = t.game();
    g->bowlObject->transform().SetPosition(c.bowlAt);
    const Vec2 first = t.Screen(Vec3(c.touchWorldX, 3, 0));
    ASSERT_EQ(first.x <= 400, c.touchWorldX < 0) << "the test expects the plate to straddle the screen centre";
    const Vec2 second = t.Screen(Vec3(0, 0, 6));
    t.input().Down(first, 0);
    t.input().Down(second, 1);
    t.Frames(1);
    t.input().Move(first + Vec2(0, 30), 0);
    t.Frames(1);
    const float yaw = glm::degrees(glm::eulerAngles(g->bowlObject->transform().rotation()).y);
    const Quat expected = glm::angleAxis(glm::radians(c.expectedTurn), Vec3(0, 1, 0));
    const Vec3 fwd = g->bowlObject->transform().rotation() * Vec3(0, 0, 1);
    const Vec3 want = expected * Vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, want.x, 1e-3f) << c.touchWorldX << " yaw " << yaw;
    EXPECT_NEAR(fwd.z, want.z, 1e-3f) << c.touchWorldX;
  }
}

std::vector<GameObject*> Seeds(GameMain* g) { return {g->m1Object, g->m2Object, g->m3Object, g->m4Object}; }

TEST(TableResetPos, DealsLaysFlatOrDoesNothingByType) {
  Table t(false);
  GameMain* g = t.game();
  // Types 2 and 4 deal: whole x and z in -3..2 at height 1, each seed on one face or the other.
  for (int type : {2, 4}) {
    g->bowlObject->transform().SetPosition(Vec3(1, 0, 0));
    g->ResetPos(type);
    EXPECT_EQ(g->bowlObject->transform().position(), Vec3(0)) << type;
    for (GameObject* s : Seeds(g)) {
      const Vec3 p = s->transform().position();
      EXPECT_EQ(p.y, 1) << type;
      for (float c : {p.x, p.z}) {
        EXPECT_EQ(c, std::round(c)) << type;
        EXPECT_GE(c, -3) << type;
        EXPECT_LE(c, 2) << type;
      }
      EXPECT_NEAR(std::abs((s->transform().rotation() * Vec3(0, 1, 0)).y), 1, 1e-4f) << type;  // lies flat
    }
  }
  // Type 3 lays each seed flat on the face it shows, where it lies: an edge seed at X = 270 ends
  // turned over, one at Z = 90.5 face up.
  GameObject* a = g->m1Object;
  GameObject* b = g->m2Object;
  a->transform().SetPosition(Vec3(1.5f, 2.5f, -0.5f));
  a->transform().SetEulerAngles(Vec3(270, 40, 0));
  b->transform().SetPosition(Vec3(-1, 1.7f, 2));
  b->transform().SetEulerAngles(Vec3(0, 10, 90.5f));
  g->ResetPos(3);
  EXPECT_EQ(a->transform().position(), Vec3(1.5f, 1, -0.5f));
  EXPECT_TRUE(IsTurnedOver(a->transform().eulerAngles()));
  EXPECT_FALSE(IsTurnedOver(b->transform().eulerAngles()));
  EXPECT_NEAR((b->transform().rotation() * Vec3(0, 1, 0)).y, 1, 1e-4f);
  // Any other type does nothing.
  std::vector<Vec3> before;
  for (GameObject* s : Seeds(g)) before.push_back(s->transform().position());
  g->ResetPos(9);
  g->ResetPos(0);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Seeds(g)[i]->transform().position(), before[i]);
}

TEST(TableCheckSeed, CountsTheSeedsWhoseUpFacePointsDown) {
  Table t(false);
  GameMain* g = t.game();
  struct Case {
    Vec3 eulers[4];
    int count;
  } cases[] = {
      {{{0, 0, 0}, {0, 90, 0}, {0, 0, 180}, {180, 0, 0}}, 2},
      {{{0, 0, 180}, {0, 30, 180}, {180, 10, 0}, {0, 0, 0}}, 3},
      {{{0, 0, 90}, {90, 0, 0}, {0, 0, 270}, {270, 0, 0}}, 0},  // on edge: not counted
      {{{0, 0, 175}, {10, 0, 185}, {180, 0, 0}, {0, 300, 180}}, 4},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) Seeds(g)[static_cast<size_t>(i)]->transform().SetEulerAngles(c.eulers[i]);
    g->CheckSeed();
    EXPECT_EQ(g->countSeed(), c.count);
  }
}

TEST(TableBackKey, WithNoBoxOpenLeavesThroughTheOverlayToTheMenu) {
  Table t(false);
  t.Seconds(1.5f);  // the page has opened
  t.input().Back();
  t.Frames(1);
  EXPECT_EQ(t.engine().activeScene(), "GameMain");
  t.Seconds(0.3f);
  EXPECT_EQ(t.engine().activeScene(), "GameMenu");
}

TEST(TableScreens, AtEveryWindowShapeTheMatTheLabelsTheHandAndEveryButtonAreOnScreen) {
  const struct {
    int w, h;
  } shapes[] = {{480, 640}, {800, 480}, {1280, 800}, {1920, 1080}};
  Table t(true);
  for (const auto& s : shapes) {
    t.engine().screen().width = s.w;
    t.engine().screen().height = s.h;
    t.Frames(2);
    const std::string shape = std::to_string(s.w) + "x" + std::to_string(s.h);
    auto onScreen = [&](Vec3 world, const std::string& what) {
      const Vec2 p = t.Screen(world);
      EXPECT_TRUE(p.x >= 0 && p.x <= s.w && p.y >= 0 && p.y <= s.h)
          << shape << ": " << what << " at " << p.x << ", " << p.y;
    };
    // The mat's four corners, each label's ends and the hand.
    for (float x : {-17.0f, 17.0f})
      for (float z : {-10.0f, 10.0f}) onScreen(Vec3(x, 0.43f, z), "a mat corner");
    for (float x : {-13.5f, -3.5f, 3.5f, 13.5f}) onScreen(Vec3(x, 0.46f, -6.8f), "a label's end");
    onScreen(t.game()->HandBetAni->gameObject()->transform().position(), "the hand");
    // The results board: on the screen, clear of every button, never drawn smaller than on the
    // 800 x 480 screen it is laid out for, and where it grows (an upright screen) it stays off the mat.
    Rect board;
    ASSERT_TRUE(t.engine().Get<UISystem>()->ScreenRect(t.engine().Find("HistoryBoard"), board));
    EXPECT_TRUE(board.x >= 0 && board.y >= 0 && board.x + board.width <= s.w && board.y + board.height <= s.h)
        << shape << ": the board at " << board.x << ", " << board.y;
    EXPECT_GE(board.height, 76 - 0.5f) << shape << ": the board is drawn smaller";
    const float units = t.engine().Find("Canvas")->GetComponent<Canvas>()->ScaleFactor(s.w, s.h);
    if (board.height > 76 * units + 0.5f) {
      EXPECT_LE(board.y + board.height, t.Screen(Vec3(0, 0.43f, -10.0f)).y) << shape << ": the board grew over the mat";
    }
    if (s.w < s.h) {
      EXPECT_GT(board.height, 76 * units + 0.5f) << shape << ": the board did not use the room above it";
    }
    const nlohmann::json dump = DumpState(t.engine());
    for (const auto& b : dump["buttons"]) {
      const auto r = b["rect"];
      const float x = r[0], y = r[1], w = r[2], h = r[3];
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= s.w && y + h <= s.h) << shape << ": the button " << b["name"];
      // The board itself (a tap on it opens the history) and its seal line (a tap opens the seal).
      if (b["name"] == "HistoryBoard" || b["name"] == "textSeal") continue;
      EXPECT_TRUE(x >= board.x + board.width || x + w <= board.x || y >= board.y + board.height || y + h <= board.y)
          << shape << ": the board covers the button " << b["name"];
    }
  }
}


TEST(TableResultPanel, TheResultLeavesWhenTheBowlCoversThePlateRESETLaysTheSeedsOrANewShakeStarts) {
  // One result on the screen at a time: the old one never stays over seeds it no longer reads.
  struct Way {
    const char* name;
    void (*leave)(Table&);
  };
  const Way ways[] = {
      {"the bowl put back over the plate", [](Table& t) { t.CloseBowl(); }},
      {"RESET", [](Table& t) {
         t.input().Click("ResetPosition");
         t.Frames(2);
       }},
      {"a new shake with the bowl put back", [](Table& t) {
         t.CloseBowl();
         t.ShakeAndSettle();
       }},
  };
  for (bool withComputer : {true, false})
    for (const Way& w : ways) {
      SCOPED_TRACE(std::string(w.name) + (withComputer ? ", against the computer" : ", with friends"));
      Table t(withComputer);
      EXPECT_EQ(DumpState(t.engine())["resultPanel"], "hidden");
      t.ShakeAndSettle();
      t.OpenBowl();
      ASSERT_TRUE(t.WaitForResult());
      EXPECT_EQ(DumpState(t.engine())["resultPanel"], "shown");
      t.Seconds(2);  // past the ribbon's own 1.5 s: the word and the line stay while the bowl is away
      EXPECT_EQ(DumpState(t.engine())["resultPanel"], "shown");
      w.leave(t);
      t.Seconds(0.5f);
      const nlohmann::json d = DumpState(t.engine());
      EXPECT_EQ(d["resultPanel"], "hidden");
      EXPECT_EQ(d["resultText"], "");
    }
}


/// The screen point lies inside the bowl's outline as the camera draws it (in front of the seed
/// or behind it alike).
bool InsideTheBowlsOutline(GameMain* g, Vec3 point) {
  return ABowlTriangleOver(g, point, [](float, float) { return true; });
}

TEST(TableBowlLift, AtTheFirstFrameWithAResultEverySeedLiesOutsideTheBowlsOutlineOnEveryScreen) {
  // The bowl opens for the result 2.5 units from the centre, still over most of the plate; drawn
  // away as a hand lifts a real bowl, up and tilted away, it has uncovered every seed by then.
  struct Shape {
    int w, h;
  };
  const Shape shapes[] = {{360, 780}, {480, 640}, {800, 480}, {1280, 800}, {1920, 1080}, {2340, 1080}};
  const Vec3 ways[] = {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0.7f, 0, 0.7f), Vec3(-0.7f, 0, 0.7f)};
  for (const Shape& shape : shapes)
    for (const Vec3& way : ways) {
      SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h) + " drawn towards (" +
                   std::to_string(way.x) + ", " + std::to_string(way.z) + ")");
      Table t(true, 11);
      t.engine().screen().width = shape.w;
      t.engine().screen().height = shape.h;
      t.Frames(2);
      GameMain* g = t.game();
      t.ShakeAndSettle();
      // A slow drag, a little each frame, stopped at the frame the result is first shown.
      const Vec2 from = t.BowlOnScreen();
      const Vec3 grab = t.TablePoint(from);
      t.input().Down(from);
      t.Frames(1);
      bool shown = false;
      for (int i = 1; i <= 240 && !shown; ++i) {
        t.input().Move(t.Screen(grab + way * (0.05f * static_cast<float>(i))));
        t.Frames(1);
        shown = !g->result().empty();
      }
      ASSERT_TRUE(shown) << "no result while the bowl was drawn away";
      for (int s = 1; s <= 4; ++s) {
        const Vec3 seed = (s == 1 ? g->m1Object : s == 2 ? g->m2Object : s == 3 ? g->m3Object : g->m4Object)
                              ->transform()
                              .position();
        EXPECT_FALSE(InsideTheBowlsOutline(g, seed)) << "seed " << s << " at (" << seed.x << ", " << seed.z
                                                     << ") is inside the bowl's outline";
      }
      t.input().Up(t.Screen(grab + way * 12.0f));
      t.Frames(2);
    }
}

TEST(TableBowlLift, ABowlLetGoJustPastTheOpenDistanceIsSetDownClearOfThePlate) {
  // Let go just open, 2.5 units out, a bowl set down level where it is would cover most of the
  // plate again: it goes on out first, and every seed stays in view with the result.
  const Vec3 ways[] = {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(-0.7f, 0, -0.7f)};
  for (const Vec3& way : ways) {
    SCOPED_TRACE("drawn towards (" + std::to_string(way.x) + ", " + std::to_string(way.z) + ")");
    Table t(true, 11);
    GameMain* g = t.game();
    t.ShakeAndSettle();
    const Vec2 from = t.BowlOnScreen();
    const Vec3 grab = t.TablePoint(from);
    t.input().Down(from);
    t.Frames(1);
    Vec2 at = from;
    for (int i = 1; i <= 240 && g->result().empty(); ++i) {
      at = t.Screen(grab + way * (0.05f * static_cast<float>(i)));
      t.input().Move(at);
      t.Frames(1);
    }
    ASSERT_FALSE(g->result().empty());
    const std::string result = g->result();
    t.input().Up(at);
    t.Seconds(2);
    const Vec3 bowl = g->bowlObject->transform().position();
    // Clear of every place a seed can lie (kSeedFlatRadius and a seed's size) by the rim's radius,
    // less the fall's knock.
    EXPECT_GE(std::hypot(bowl.x, bowl.z), kSeedFlatRadius + 0.6f + 5.75f) << "set down at (" << bowl.x << ", " << bowl.z << ")";
    EXPECT_EQ(DumpState(t.engine())["bowl"], "aside");
    EXPECT_EQ(g->result(), result) << "the result read stays";
    for (int s = 1; s <= 4; ++s) {
      const Vec3 seed = (s == 1 ? g->m1Object : s == 2 ? g->m2Object : s == 3 ? g->m3Object : g->m4Object)
                            ->transform()
                            .position();
      EXPECT_FALSE(InsideTheBowlsOutline(g, seed)) << "seed " << s << " is under the bowl set down";
    }
  }
}

TEST(TableBowlLift, ResetWhileTheLetGoBowlStillGoesAsideCoversThePlateForTheNextTurn) {
  // RESET pressed at once after the result, while the let-go bowl still makes its way out: the
  // bowl stays back over the fresh seeds and the next shake and lift play a new turn.
  Table t(true, 11);
  GameMain* g = t.game();
  t.ShakeAndSettle();
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  t.input().Click("ResetPosition");
  t.Seconds(2);
  EXPECT_EQ(DumpState(t.engine())["bowl"], "covered");
  EXPECT_LT(std::hypot(g->bowlObject->transform().position().x, g->bowlObject->transform().position().z), 0.5f);
  EXPECT_FALSE(g->resultPanelShown());
  t.ShakeAndSettle();
  t.OpenBowl();
  EXPECT_TRUE(t.WaitForResult()) << "a second turn after the reset";
  EXPECT_EQ(DumpState(t.engine())["bowl"], "aside");
}

}  // namespace
}  // namespace tv
