#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/expect_assert.h"

namespace tv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Records every hook it receives, and offers a few named operations.
class Probe : public Component {
  TV_COMPONENT(Probe)
 public:
  std::vector<std::string>* log = nullptr;
  std::string id = "p";
  void Awake() override {
    Add("awake");
    Bind("Ping", [this] { Add("ping@" + std::to_string(engine().time().frameCount)); });
    Bind("Pong", [this] { Add("pong"); });
  }
  void Start() override { Add("start"); }
  void Update() override { Add("update"); }
  void FixedUpdate() override { Add("fixed"); }
  void OnGUI() override { Add("gui"); }
  void OnDestroy() override { Add("destroy"); }
  void Add(const std::string& s) {
    if (log) log->push_back(id + ":" + s);
  }
};

Probe* MakeProbe(Engine& e, std::vector<std::string>& log, const std::string& id = "p") {
  GameObject* o = e.CreateObject(id);
  Probe* p = o->AddComponent<Probe>();
  p->log = &log;
  p->id = id;
  e.Awaken();
  return p;
}

int Count(const std::vector<std::string>& log, const std::string& s) {
  return static_cast<int>(std::count(log.begin(), log.end(), s));
}

TEST(Lifecycle, AwakeThenStartOnceThenFrameHooksInOrder) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  MakeProbe(e, log);
  for (int i = 0; i < 3; ++i) e.RunFrame(kFrame);
  // Frame 1: 1/60 s is less than a physics step; frame 2 crosses 0.02 s.
  std::vector<std::string> expected = {"p:awake", "p:start", "p:update", "p:gui",  "p:fixed",
                                       "p:update", "p:gui",  "p:fixed", "p:update", "p:gui"};
  EXPECT_EQ(log, expected);
}

TEST(Lifecycle, InactiveObjectReceivesNothingUntilActivated) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  Probe* p = MakeProbe(e, log);
  GameObject* parent = e.CreateObject("parent");
  p->gameObject()->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  log.clear();
  for (int i = 0; i < 5; ++i) e.RunFrame(kFrame);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  e.RunFrame(kFrame);
  EXPECT_EQ(Count(log, "p:start"), 1);
  EXPECT_EQ(Count(log, "p:update"), 1);
}

TEST(Lifecycle, SlowFrameRunsAtMostTheStepCap) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  MakeProbe(e, log);
  e.RunFrame(2.0f);  // would be 100 steps
  EXPECT_EQ(Count(log, "p:fixed"), Time::kMaxStepsPerFrame);
  log.clear();
  e.RunFrame(0.02f);
  EXPECT_EQ(Count(log, "p:fixed"), 1);  // the backlog was dropped
}

TEST(TimedCalls, OnceRepeatCancelAndSameNameTwice) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  Probe* p = MakeProbe(e, log);
  e.RunFrame(kFrame);
  log.clear();
  p->Invoke("Pong", 0.05f);
  p->Invoke("Pong", 0.05f);             // the same name twice runs twice
  p->InvokeRepeating("Ping", 0, 0.1f);  // now, then every 0.1 s
  for (int i = 0; i < 30; ++i) e.RunFrame(kFrame);  // 0.5 s
  EXPECT_EQ(Count(log, "p:pong"), 2);
  auto pings = [&] {
    int n = 0;
    for (auto& s : log) n += s.rfind("p:ping@", 0) == 0;
    return n;
  };
  EXPECT_EQ(pings(), 6);  // 0, 0.1, 0.2, 0.3, 0.4, 0.5
  p->CancelInvoke("Ping");
  log.clear();
  for (int i = 0; i < 30; ++i) e.RunFrame(kFrame);
  EXPECT_EQ(pings(), 0);
  EXPECT_FALSE(p->IsInvoking("Ping"));
}

TEST(TimedCalls, RunAfterTheFrameHooksAndEarliestFirst) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  Probe* a = MakeProbe(e, log, "a");
  Probe* b = MakeProbe(e, log, "b");
  e.RunFrame(kFrame);
  log.clear();
  b->Invoke("Pong", 0.02f);
  a->Invoke("Pong", 0.01f);
  e.RunFrame(kFrame);
  e.RunFrame(kFrame);
  // Within the frame, calls follow the updates and precede the GUI pass; a's call was due first.
  auto posA = std::find(log.begin(), log.end(), "a:pong");
  auto posB = std::find(log.begin(), log.end(), "b:pong");
  ASSERT_NE(posA, log.end());
  ASSERT_NE(posB, log.end());
  EXPECT_LT(posA, posB);
  EXPECT_EQ(*(posA - 1), "b:update");
  EXPECT_EQ(*(posB + 1), "a:gui");
}

TEST(TimedCalls, UnknownNameIsLoggedNotRun) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  Probe* p = MakeProbe(e, log);
  e.RunFrame(kFrame);
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  p->Invoke("Nothing", 0);
  p->Invoke("Pong", 0);  // a known call due in the same frame still runs
  log.clear();
  e.RunFrame(kFrame);
  e.RunFrame(kFrame);
  Log::SetSink(nullptr);
  ASSERT_EQ(errors.size(), 1u) << "logged once, then dropped";
  EXPECT_NE(errors[0].find("Nothing"), std::string::npos) << errors[0];
  EXPECT_EQ(Count(log, "p:pong"), 1);
  EXPECT_FALSE(p->IsInvoking("Nothing"));
}

class Waiter : public Component {
  TV_COMPONENT(Waiter)
 public:
  std::vector<std::string> steps;
  bool flag = false;
  Routine Run() {
    steps.push_back("begin@" + std::to_string(engine().time().frameCount));
    co_await NextFrame{};
    steps.push_back("next@" + std::to_string(engine().time().frameCount));
    co_await WaitForSeconds{0.25f};
    steps.push_back("seconds@" + std::to_string(engine().time().frameCount));
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back("until@" + std::to_string(engine().time().frameCount));
  }
};

TEST(Routines, WaitNextFrameSecondsAndCondition) {
  Engine e;
  GameObject* o = e.CreateObject("w");
  Waiter* w = o->AddComponent<Waiter>();
  e.Awaken();
  w->StartCoroutine(w->Run());
  EXPECT_EQ(w->steps, std::vector<std::string>{"begin@0"});
  e.RunFrame(kFrame);  // frame 0 ends
  EXPECT_EQ(w->steps.back(), "next@0");
  for (int i = 0; i < 14; ++i) e.RunFrame(kFrame);  // 14 frames = 0.233 s: not yet
  EXPECT_EQ(w->steps.size(), 2u);
  e.RunFrame(kFrame);  // 15 frames = 0.25 s
  EXPECT_EQ(w->steps.back(), "seconds@15");
  for (int i = 0; i < 5; ++i) e.RunFrame(kFrame);
  EXPECT_EQ(w->steps.size(), 3u);
  w->flag = true;
  e.RunFrame(kFrame);
  EXPECT_EQ(w->steps.back(), "until@21");
}

// A driver that waits between frames asks how long it may: until the next timed call, or the end
// of a routine's wait in seconds; a routine waiting for a frame or a condition needs every frame.
TEST(TimedCalls, TheSchedulerSaysHowLongUntilSomethingIsDue) {
  std::vector<std::string> log;
  Engine e;
  Probe* p = MakeProbe(e, log);
  e.RunFrame(kFrame);
  auto toNext = [&] { return e.scheduler().SecondsToNext(e.time().time); };
  EXPECT_GT(toNext(), 1e6) << "nothing waits";
  const float pongDue = e.time().time + 0.5f;
  p->Invoke("Pong", 0.5f);
  p->Invoke("Ping", 2.0f);
  EXPECT_NEAR(toNext(), 0.5, 1e-4);
  for (int i = 0; i < 12; ++i) e.RunFrame(kFrame);  // 0.2 s
  EXPECT_NEAR(toNext(), 0.3, 1e-3);
  Waiter* w = e.CreateObject("w")->AddComponent<Waiter>();
  e.Awaken();
  w->StartCoroutine(w->Run());
  EXPECT_EQ(toNext(), 0) << "the routine waits for the next frame";
  e.RunFrame(kFrame);
  EXPECT_NEAR(toNext(), 0.25, 1e-4) << "its wait of 0.25 s comes before the call";
  for (int i = 0; i < 15; ++i) e.RunFrame(kFrame);
  EXPECT_EQ(toNext(), 0) << "it waits for a condition";
  w->gameObject()->SetActive(false);
  EXPECT_NEAR(toNext(), pongDue - e.time().time, 1e-3) << "an inactive routine's wait counts for nothing";
}

// A routine that counts the frames it is resumed in, into a counter outside its component.
Routine CountFrames(int* resumed) {
  for (;;) {
    ++*resumed;
    co_await NextFrame{};
  }
}

TEST(Routines, StopWithTheirComponent) {
  struct Case {
    const char* what;
    bool wholeObject;
  } cases[] = {{"the component destroyed", false}, {"its object destroyed", true}};
  for (const Case& c : cases) {
    Engine e;
    GameObject* o = e.CreateObject("w");
    Waiter* w = o->AddComponent<Waiter>();
    e.Awaken();
    int resumed = 0;
    w->StartCoroutine(CountFrames(&resumed));
    for (int i = 0; i < 3; ++i) e.RunFrame(kFrame);
    ASSERT_EQ(resumed, 4) << c.what;  // the start, then once a frame
    if (c.wholeObject) {
      e.Destroy(o);
    } else {
      e.Destroy(w);
    }
    for (int i = 0; i < 30; ++i) e.RunFrame(kFrame);
    EXPECT_LE(resumed, 5) << c.what;  // at most in the frame the destruction was asked in
    if (c.wholeObject) {
      EXPECT_TRUE(e.objects().empty());
    } else {
      EXPECT_EQ(o->GetComponent<Waiter>(), nullptr);
    }
  }
}

TEST(Destruction, DeferredToTheEndOfTheFrameAndAfterADelay) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  Probe* p = MakeProbe(e, log);
  Probe* q = MakeProbe(e, log, "q");
  GameObject* child = e.CreateObject("child", &p->gameObject()->transform());
  Ref<GameObject> childRef = child->ref();
  Ref<Probe> qRef = q->ref<Probe>();
  e.RunFrame(kFrame);
  e.Destroy(p->gameObject());
  EXPECT_TRUE(childRef);  // still there until the frame ends
  e.Destroy(q->gameObject(), 0.1f);
  e.RunFrame(kFrame);
  EXPECT_FALSE(childRef);  // children go with their parent
  EXPECT_EQ(Count(log, "p:destroy"), 1);
  EXPECT_EQ(Count(log, "p:update"), 1);  // no frame hooks after the request
  EXPECT_TRUE(qRef);
  for (int i = 0; i < 6; ++i) e.RunFrame(kFrame);
  EXPECT_FALSE(qRef);
  EXPECT_EQ(Count(log, "q:destroy"), 1);
}

TEST(Objects, CopyOfATemplateWithChildrenAndFindByName) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  GameObject* tmpl = e.CreateObject("Note");
  tmpl->SetTag("x5");
  tmpl->SetLayer(9);
  GameObject* face = e.CreateObject("Face", &tmpl->transform());
  e.CreateObject("Corner", &face->transform());
  Probe* pr = tmpl->AddComponent<Probe>();
  pr->log = &log;
  pr->id = "t";
  e.Awaken();
  GameObject* copy = e.Instantiate(tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  ASSERT_NE(copy, tmpl);
  EXPECT_EQ(copy->tag(), "x5");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
  ASSERT_NE(copy->FindChild("Corner"), nullptr);
  EXPECT_NE(copy->FindChild("Corner"), tmpl->FindChild("Corner"));
  EXPECT_EQ(copy->FindChild("Note"), nullptr);  // never the object itself
  EXPECT_EQ(Count(log, "t:awake"), 2);          // the copy has a component of its own
}

TEST(Scenes, LoadReplacesEverythingButSurvivors) {
  Engine e;
  int built = 0;
  e.RegisterScene("A", [&](Engine& en) {
    en.CreateObject("a1");
    ++built;
  });
  e.RegisterScene("B", [&](Engine& en) { en.CreateObject("b1"); });
  ASSERT_TRUE(e.LoadSceneNow("A"));
  GameObject* keeper = e.CreateObject("keeper");
  keeper->SetDontDestroyOnLoad(true);
  e.CreateObject("keeperChild", &keeper->transform());
  e.LoadScene("B");
  EXPECT_EQ(e.activeScene(), "A");  // loads at the end of the frame
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeScene(), "B");
  EXPECT_EQ(e.Find("a1"), nullptr);
  EXPECT_NE(e.Find("b1"), nullptr);
  EXPECT_NE(e.Find("keeper"), nullptr);
  EXPECT_NE(e.Find("keeperChild"), nullptr);
  EXPECT_EQ(built, 1);
}

TEST(Scenes, AGateHoldsALoadWhileTheSceneInPlaceRunsOn) {
  Engine e;
  e.RegisterScene("A", [](Engine& en) { en.CreateObject("a1"); });
  e.RegisterScene("B", [](Engine& en) { en.CreateObject("b1"); });
  ASSERT_TRUE(e.LoadSceneNow("A"));
  bool ready = false;
  std::vector<std::string> asked;
  e.SetSceneLoadGate([&](const std::string& name) {
    asked.push_back(name);
    return ready;
  });
  e.LoadScene("B");
  for (int i = 0; i < 3; ++i) e.RunFrame(kFrame);
  EXPECT_EQ(e.activeScene(), "A");
  EXPECT_NE(e.Find("a1"), nullptr);
  EXPECT_EQ(e.time().frameCount, 3);
  EXPECT_EQ(asked, std::vector<std::string>(3, "B"));  // asked again at every frame's end
  ready = true;
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeScene(), "B");
  EXPECT_NE(e.Find("b1"), nullptr);
  e.RunFrame(kFrame);
  EXPECT_EQ(asked.size(), 4u);  // nothing pending: not asked
}

// Programmer errors are checked loudly: a debug build stops, a release build logs the check and
// leaves the engine as it was.
TEST(Misuse, AFailedCheckNamesItsConditionAndPlaceAndAnswersFalse) {
  EXPECT_TRUE(TV_ASSERT(1 + 1 == 2, "never shown"));
  testing::ExpectAssert([] { EXPECT_FALSE(TV_ASSERT(1 + 1 == 3, "arithmetic")); },
                        "arithmetic (1 + 1 == 3) at engine_test.cpp:");
}

TEST(Misuse, LoadingAnUnknownSceneIsCheckedAndChangesNothing) {
  Engine e;
  e.RegisterScene("B", [](Engine& en) { en.CreateObject("b1"); });
  ASSERT_TRUE(e.LoadSceneNow("B"));
  testing::ExpectAssert([&] { e.LoadScene("Nowhere"); }, "no scene named \"Nowhere\" to load");
  testing::ExpectAssert([&] { EXPECT_FALSE(e.LoadSceneNow("Elsewhere")); }, "no scene named \"Elsewhere\"");
  e.RunFrame(kFrame);
  EXPECT_EQ(e.activeScene(), "B");
  EXPECT_NE(e.Find("b1"), nullptr);
}

TEST(Misuse, DestroyingTwiceIsCheckedAndDestroysOnce) {
  std::vector<std::string> log;  // outlives the engine, which logs OnDestroy when it goes
  Engine e;
  Probe* p = MakeProbe(e, log);
  Probe* q = MakeProbe(e, log, "q");
  e.RunFrame(kFrame);
  e.Destroy(p->gameObject());
  testing::ExpectAssert([&] { e.Destroy(p->gameObject()); }, "object \"p\" destroyed twice");
  e.Destroy(q);
  testing::ExpectAssert([&] { e.Destroy(q); }, "a component of \"q\" destroyed twice");
  e.RunFrame(kFrame);
  EXPECT_EQ(Count(log, "p:destroy"), 1);
  EXPECT_EQ(Count(log, "q:destroy"), 1);
  EXPECT_EQ(e.Find("p"), nullptr);
  EXPECT_NE(e.Find("q"), nullptr);  // only its component went
}

TEST(Transforms, WorldAndLocalThroughParents) {
  Engine e;
  GameObject* parent = e.CreateObject("parent");
  parent->transform().SetPosition(Vec3(10, 0, 0));
  parent->transform().SetEulerAngles(Vec3(0, 90, 0));
  GameObject* child = e.CreateObject("child", &parent->transform());
  child->transform().SetLocalPosition(Vec3(0, 0, 1));
  const Vec3 wp = child->transform().position();
  EXPECT_NEAR(wp.x, 11, 1e-5f);
  EXPECT_NEAR(wp.z, 0, 1e-5f);
  child->transform().SetParent(nullptr, true);
  EXPECT_NEAR(child->transform().position().x, 11, 1e-5f);
}

}  // namespace
}  // namespace tv
