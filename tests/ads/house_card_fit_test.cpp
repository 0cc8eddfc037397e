// Every house ad card (each interstitial and rewarded promotion, so also the one the $25 grant
// shows) and the banner on every screen shape a phone or a desktop gives, both ways up and in
// both languages: the whole card on the screen, its texts wrapped inside their boxes and inside
// the card, none over another, and the close button and the call to action whole touch targets
// clear of the screen's edges. Read from what the UI lays out, as the state dump gives it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "ads/ad_settings.h"
#include "ads/house/house_ad_network.h"
#include "ads/house/house_ad_screen.h"
#include "ads/house/house_card_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "flow/modules.h"
#include "support/table_rig.h"

namespace tv::testing {
namespace {

// A screen size in pixels, width first.
struct Shape {
  int w, h;
};
// From the narrowest phone held upright to a 1440p monitor, each also turned; 19.5:9 included.
const Shape kShapes[] = {{360, 780}, {780, 360}, {480, 640}, {640, 480}, {800, 480}, {480, 800},
                         {1280, 800}, {800, 1280}, {1920, 1080}, {1080, 1920}, {2340, 1080}, {1080, 2340},
                         {2560, 1440}, {1440, 2560}};
constexpr float kEdge = 8;  // pixels kept clear of every screen edge

// The slack forgives rounding in the layout: with the default, an edge 0.4 px outside still counts
// as inside and one 0.6 px outside does not.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}
// Used for failure messages only; the casts drop the fraction, so 7.9 is printed as 7.
std::string Str(const Rect& r) {
  return "[" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) + "x" +
         std::to_string(int(r.height)) + "]";
}
// The state dump gives a rectangle as x, y, width, height, in that order.
Rect RectOf(const nlohmann::json& a) { return Rect{a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()}; }

// A real table with house ads whose screen can be resized under an open card. The tests read
// positions from the state dump and the UI's own list of texts.
struct CardBench {
  CardBench() {
    HouseAdSettings settings;
    settings.cataloguePath = DefaultAdCatalogue();
    settings.loadSeconds = 0.1f;
    TableRig::Options o;
    o.makeAds = [settings](Engine& e) { return std::unique_ptr<AdNetwork>(InstallHouseAds(e, settings)); };
    if (!t.Load(o)) ADD_FAILURE() << t.error();
    t.Frames(2);
  }
  HouseAdScreen& screen() { return t.houseAds()->screen(); }
  // The new size takes effect in the layout of the next frame, so one is run before anything is
  // measured.
  void Resize(Shape s) {
    t.engine().screen().width = s.w;
    t.engine().screen().height = s.h;
    t.Frames(1);
  }
  // The canvas's scale factor is pixels per design unit and this is its inverse: at a factor of
  // 0.5 a pixel is 2 units, so a button 50 px wide measures 100 units.
  float UnitsPerPixel() {
    const Screen& s = t.engine().screen();
    return 1 / t.engine().Find("HouseAds")->GetComponent<Canvas>()->ScaleFactor(s.width, s.height);
  }
  nlohmann::json Dump() {
    nlohmann::json out;
    screen().DumpState(out);
    return out["ads"]["screen"];
  }
  // rfind with position 0 matches only at the start of the path, so this keeps the texts below one
  // object and leaves out the table's own.
  std::vector<TextInfo> TextsUnder(const std::string& prefix) {
    std::vector<TextInfo> out;
    for (const TextInfo& i : t.engine().Get<UISystem>()->Texts())
      if (i.path.rfind(prefix, 0) == 0) out.push_back(i);
    return out;
  }
  TableRig t;
};

// The minimum is asked for in pixels and in design units, because either can be the stricter:
// below a scale factor of 1 it is the pixels, above 1 the units.
void ExpectTouchTarget(const Rect& r, const Rect& screen, float unitsPerPixel, const std::string& what) {
  EXPECT_GE(r.width, HouseCardLayout::kMinTouch) << what << " " << Str(r);
  EXPECT_GE(r.height, HouseCardLayout::kMinTouch) << what << " " << Str(r);
  EXPECT_GE(r.width * unitsPerPixel, HouseCardLayout::kMinTouch - 0.5f) << what << " in design units";
  EXPECT_GE(r.height * unitsPerPixel, HouseCardLayout::kMinTouch - 0.5f) << what << " in design units";
  // On a 360x780 screen this leaves x from 8 to 352 and y from 8 to 772.
  const Rect clear{screen.x + kEdge, screen.y + kEdge, screen.width - 2 * kEdge, screen.height - 2 * kEdge};
  EXPECT_TRUE(Inside(r, clear)) << what << " " << Str(r) << " is not 8 px clear of the edges";
}

TEST(HouseCardFit, EveryCardFitsEveryScreenShapeInBothLanguages) {
  CardBench b;
  const HouseCatalogue& catalogue = b.t.houseAds()->catalogue();
  std::vector<const HousePromotion*> cards = catalogue.OfFormat(AdFormat::Interstitial);
  for (const HousePromotion* p : catalogue.OfFormat(AdFormat::Rewarded)) cards.push_back(p);
  ASSERT_GE(cards.size(), 2u);
  int checked = 0;
  for (int lang : {0, 1}) {
    Modules::SetLanguage(lang);
    for (const HousePromotion* p : cards) {
      HouseCard card;
      card.promotion = *p;
      card.format = p->format;
      card.personalised = false;  // the longest top line: "non-personalised" beside the badge
      // Opened straight on the ad screen, without the network choosing or loading an ad, so each
      // promotion gets its turn.
      ASSERT_TRUE(b.screen().Open(card));
      b.t.Seconds(p->duration + 0.2f);  // an interstitial's close button has appeared
      // The same open card is resized through all the shapes, so it has to lay itself out anew
      // each time and not only when it opens.
      for (const Shape& s : kShapes) {
        SCOPED_TRACE(p->id + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + (lang ? " vi" : " en"));
        b.Resize(s);
        const Rect screen{0, 0, float(s.w), float(s.h)};
        const nlohmann::json d = b.Dump()["card"];
        ASSERT_TRUE(d.is_object());
        const Rect cardRect = RectOf(d["rect"]);
        EXPECT_TRUE(Inside(cardRect, Rect{kEdge, kEdge, s.w - 2 * kEdge, s.h - 2 * kEdge})) << "card " << Str(cardRect);
        ASSERT_TRUE(d["closeButton"].is_array());
        ExpectTouchTarget(RectOf(d["closeButton"]), screen, b.UnitsPerPixel(), "close button");
        // A card may have no call to action; one that does must also keep it inside the card,
        // which is not asked of the close button.
        if (d.contains("actionButton")) {
          const Rect action = RectOf(d["actionButton"]);
          ExpectTouchTarget(action, screen, b.UnitsPerPixel(), "call to action");
          EXPECT_TRUE(Inside(action, cardRect)) << "call to action " << Str(action);
        }
        const std::vector<TextInfo> texts = b.TextsUnder("HouseAds/HouseCard");
        // Without this the loop below would pass on a card that shows no text at all.
        EXPECT_GE(texts.size(), 4u);
        for (size_t i = 0; i < texts.size(); ++i) {
          const TextInfo& ti = texts[i];
          EXPECT_TRUE(Inside(ti.block, ti.box, 1.5f)) << "\"" << ti.text << "\" " << Str(ti.block) << " spills out of "
                                                      << Str(ti.box);
          EXPECT_TRUE(Inside(ti.block, cardRect)) << "\"" << ti.text << "\" " << Str(ti.block) << " leaves the card";
          EXPECT_GE(ti.capHeight, 8) << "\"" << ti.text << "\"";
          // Starting at i + 1 compares each pair once and no text with itself: four texts make six
          // pairs.
          for (size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(ti.block.Overlaps(texts[j].block))
                << "\"" << ti.text << "\" " << Str(ti.block) << " over \"" << texts[j].text << "\" " << Str(texts[j].block);
        }
        ++checked;
      }
      b.screen().Close();
      b.t.Frames(2);
    }
  }
  // The language outlives the test, so it is set back to 0 for whatever runs next in this process.
  Modules::SetLanguage(0);
  // Two languages times cards times 14 shapes, so two cards make 56 checks.
  EXPECT_EQ(checked, 2 * static_cast<int>(cards.size() * std::size(kShapes)));
}

TEST(HouseCardFit, TheBannerLiesWholeOnEveryScreenShape) {
  CardBench b;
  b.t.Seconds(0.5f);
  // The banner is loaded and shown through the controller, as the game asks for it, and not opened
  // directly like the cards above.
  AdController::instance->loadBannerAd();
  AdController::instance->showBannerAd();
  b.t.Seconds(0.5f);
  for (int lang : {0, 1}) {
    Modules::SetLanguage(lang);
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + (lang ? " vi" : " en"));
      b.Resize(s);
      b.t.Frames(1);
      const nlohmann::json d = b.Dump()["banner"];
      ASSERT_TRUE(d.is_object()) << "no banner on the screen";
      const Rect banner = RectOf(d["rect"]);
      // The banner may touch the screen's edges, so the 8 px margin asked of the cards is not
      // applied here.
      EXPECT_TRUE(Inside(banner, Rect{0, 0, float(s.w), float(s.h)})) << Str(banner);
      for (const TextInfo& ti : b.TextsUnder("HouseAds/HouseBanner"))
        EXPECT_TRUE(Inside(ti.block, banner)) << "\"" << ti.text << "\" " << Str(ti.block);
    }
  }
  Modules::SetLanguage(0);
}

}  // namespace
}  // namespace tv::testing
