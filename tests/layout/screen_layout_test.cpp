// The layout check over every scene a player meets, with its boxes open one at a time, at six
// screen shapes (phones held upright and sideways, a laptop, a desktop, a 19.5:9 phone) in both
// languages: every text on the screen, whole inside its box, over no other text or button, clear
// of the banner, its capitals at least 11 px tall. Read from the state dump, as a script sees it.
// Each visit prints its row of the table (shape x language: "ok" or the number of findings).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/screen_layout.h"
#include "app/state_dump.h"
#include "app/table_hand.h"
#include "platform/core/log.h"
#include "menu/page_menu.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "storage/stored_keys.h"
#include "storage/save_load_data.h"
#include "support/process_globals_scope.h"
#include "support/table_rig.h"
#include "table/game_main.h"

namespace tv::testing {
namespace {

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{360, 780}, {480, 640}, {800, 480}, {1280, 800}, {1920, 1080}, {2340, 1080}};

class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
  ~Env() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1); else ::unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

/// One launch of the game at a scene, on a screen of one shape from its first frame, in one
/// language, with the house ads loading quickly and paced as they ship.
class Launch {
 public:
  Launch(const std::string& scene, Shape s, int lang, const std::string& mode, const std::string& tag,
         const std::function<void(PrefStore&)>& plant, const char* region)
      : region_("TARVONA_REGION", region), consent_("TARVONA_CONSENT_SCRIPT", nullptr),
        load_("TARVONA_AD_LOAD_SECONDS", "0.2") {
    PrepareHeadlessEnvironment(true);
    dir_ = FreshDataDir("layout-" + tag);
    {
      auto store = OpenPrefStore(dir_);
      store->SetInt(stored::kLanguage.name, lang);
      if (plant) plant(*store);
      store->Save();
    }
    AppOptions o;
    o.headless = true;
    o.dataDir = dir_;
    o.seed = 3;
    o.seedGiven = true;
    o.scene = scene;
    o.mode = mode;
    o.windowWidth = s.w;
    o.windowHeight = s.h;
    auto in = std::make_unique<LiveInput>();
    input_ = in.get();
    std::string error;
    rt_ = CreateRuntime(o, std::move(in), error);
    if (!rt_) ADD_FAILURE() << error;
  }
  ~Launch() {
    rt_.reset();
    GameMain::isPlayWithCom = true;
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return rt_ != nullptr; }
  Engine& engine() { return *rt_->engine; }
  LiveInput& input() { return *input_; }
  TableHand hand() { return TableHand(engine(), *input_); }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) engine().RunFrame(1.0f / 60);
  }
  void Click(const std::string& command, float settle = 0.8f) {
    input_->Click(command);
    Seconds(settle);
  }
  void Tap(Vec2 p, float settle = 0.8f) {
    input_->Down(p);
    Seconds(1.0f / 60);
    input_->Up(p);
    Seconds(settle);
  }
  /// Taps a 3D button of the menu where the camera shows it.
  void Press(const std::string& name, float settle = 0.8f) {
    GameObject* b = engine().Find(name);
    ASSERT_NE(b, nullptr) << name;
    const auto* box = b->GetComponent<BoxCollider>();
    const Vec3 p = Camera::main()->WorldToScreenPoint(b->transform().TransformPoint(box->center()));
    Tap(Vec2(p.x, p.y), settle);
  }

 private:
  Env region_, consent_, load_;
  std::string dir_;
  LiveInput* input_ = nullptr;
  std::unique_ptr<Runtime> rt_;
};

/// A visit: a scene, and the moments in it that are looked at ("look" checks the screen).
struct Visit {
  std::string name;
  std::string scene;
  std::string mode;
  std::function<void(PrefStore&)> plant;
  std::function<void(Launch&, const std::function<void(const std::string&)>& look)> walk;
  /// Where the player is: in the EEA the consent form applies (and Settings offers privacy choices).
  const char* region = "US";
};

/// An empty wallet: a stake opens the out-of-money box.
void Broke(PrefStore& s) {
  ProcessGlobalsScope globals(nullptr, &s);
  SaveLoadData::SaveData(stored::kMoneyTotal, "0", true);
}

std::vector<Visit> Visits() {
  std::vector<Visit> v;
  v.push_back({"Start (consent form)", "Start", "", {},
               [](Launch& l, auto look) {
                 l.Seconds(0.5f);
                 look("form");
               },
               "DE"});
  v.push_back({"Trademark", "Trademark", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1.2f);
                 look("logo");
               }});
  v.push_back({"GameMenu", "GameMenu", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1.5f);
                 look("menu");
               }});
  v.push_back({"GameMenu settings", "GameMenu", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1);
                 l.Press("BtnPlaySetting");
                 look("settings");
               }});
  v.push_back({"GameMenu settings in the EEA", "GameMenu", "", {},
               [](Launch& l, auto look) {
                 l.Seconds(1);
                 l.Press("BtnPlaySetting");
                 look("settings");
                 l.Click("SettingPrivacy");
                 look("privacy choices");
               },
               "DE"});
  v.push_back({"GameMenu information", "GameMenu", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1);
                 l.Press("BtnPlayInfor");
                 look("page 1");
                 l.Click("InforNext");
                 look("page 2");
                 l.Click("InforNext");
                 look("page 3");
               }});
  v.push_back({"GameMenu rating and quit", "GameMenu", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1);
                 l.engine().FindComponent<PageMenu>()->ShowBoxRate();
                 l.Seconds(0.8f);
                 look("rating");
                 l.input().Back();
                 l.Seconds(0.8f);
                 l.Press("BtnPlayQuit");
                 look("quit");
               }});
  v.push_back({"GameMenu converter", "GameMenu", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1);
                 l.Click("ConvertMoneyOpen");
                 look("box");
                 l.Click("HideShow", 0.5f);
                 look("list open");
               }});
  v.push_back({"GameMain computer", "GameMain", "computer", {}, [](Launch& l, auto look) {
                 l.Seconds(1);
                 look("first turn");
                 l.input().Shake(2);
                 l.Seconds(2);
                 l.hand().OpenBowl();
                 l.Seconds(1.5f);
                 look("result");
                 l.Click("History");
                 look("history");
               }});
  v.push_back({"GameMain out of money", "GameMain", "computer", Broke, [](Launch& l, auto look) {
                 l.Seconds(1);
                 l.Tap(Vec2(2, 2), 0.2f);  // the first release of a visit enables staking
                 l.Tap(l.hand().Screen(Vec3(-9, 0, -4)));
                 look("box");
               }});
  v.push_back({"GameMain friends", "GameMain", "friends", {}, [](Launch& l, auto look) {
                 l.Seconds(1);
                 look("table");
                 l.input().Shake(2);
                 l.Seconds(2);
                 l.hand().OpenBowl();
                 l.Seconds(1.5f);
                 look("result");
               }});
  v.push_back({"ListApp", "ListApp", "", {}, [](Launch& l, auto look) {
                 l.Seconds(1.5f);
                 look("games");
               }});
  return v;
}

/// What the check still finds and is not yet mended, by kind and the text's object path (a
/// prefix): each is reported in the table as known. An entry the check no longer finds anywhere
/// fails the test, so the list only shrinks.
struct Known {
  const char* kind;
  const char* path;
  const char* why;
};
const Known kKnown[] = {
    {"small", "Canvas/HistoryBoard/", "the history board's lines on phones and at 800x480"},
    {"small", "Canvas/HistoryBox/", "the history box's table on phones"},
    {"small", "Slot", "the menu's 3D tiles' labels at 360x780"},
    {"small", "TitleLogo", "the menu's subtitle and high score at 360x780"},
    {"small", "Canvas/InformationBox/", "9 to 10 px at 360x780"},
    {"small", "Canvas/ConvertMoneyBox/", "9 to 10 px at 360x780"},
    {"small", "ConsentForm/", "the consent form on phones held upright"},
    {"small", "Canvas/Card", "the other games' cards on phones held upright"},
    {"small", "Canvas/ButtonBack/", "the other games' back button on phones held upright"},
    {"small", "Canvas/Title/", "the other games' heading at 360x780"},
};

const Known* KnownFor(const LayoutFinding& f) {
  for (const Known& k : kKnown)
    if (f.kind == k.kind && f.detail.rfind(k.path, 0) == 0) return &k;
  return nullptr;
}

TEST(ScreenLayout, EveryTextOnTheScreenIsWholeApartAndLegibleInEverySceneShapeAndLanguage) {
  Log::SetSink([](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Warning && line.find("paced") == std::string_view::npos) std::cerr << line << "\n";
  });
  std::vector<int> knownSeen(std::size(kKnown), 0);
  std::ostringstream table;
  int fresh = 0;
  for (size_t v = 0; v < Visits().size(); ++v) {
    const Visit visit = Visits()[v];
    table << visit.name << ":\n";
    for (const Shape& s : kShapes)
      for (int lang : {0, 1}) {
        const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h) + (lang ? " vi" : " en");
        SCOPED_TRACE(visit.name + " at " + where);
        Launch l(visit.scene, s, lang, visit.mode, std::to_string(v), visit.plant, visit.region);
        ASSERT_TRUE(l.ok());
        table << "  " << std::left << std::setw(13) << where;
        visit.walk(l, [&](const std::string& moment) {
          const nlohmann::json dump = DumpState(l.engine());
          int known = 0, found = 0;
          for (const LayoutFinding& f : CheckLayout(dump)) {
            if (const Known* k = KnownFor(f)) {
              ++knownSeen[k - kKnown];
              ++known;
              continue;
            }
            ++found;
            ADD_FAILURE() << visit.name << " (" << moment << ") at " << where << ": " << f.kind << " \"" << f.text
                          << "\" " << f.detail;
          }
          fresh += found;
          table << " " << moment << ": " << (found ? std::to_string(found) + " found" : "ok")
                << (known ? " (" + std::to_string(known) + " known)" : "") << ";";
        });
        table << "\n";
      }
  }
  Log::SetSink(nullptr);
  std::cout << table.str();
  for (size_t k = 0; k < std::size(kKnown); ++k)
    EXPECT_GT(knownSeen[k], 0) << "no longer found: " << kKnown[k].kind << " " << kKnown[k].path
                               << " (take it off the list)";
  EXPECT_EQ(fresh, 0);
}

}  // namespace
}  // namespace tv::testing
