// The first-turn hint at the table, from the outside: shown against the computer until the first
// result ever (stored), in the stored language, and clear of every button on any screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kEnglish = "Hold on EVEN or ODD to stake · shake · drag the bowl away";
const std::string kVietnamese = "Giữ trên CHẴN hoặc LẺ để đặt tiền · xóc · kéo bát ra";

nlohmann::json Table(const fs::path& data, const std::string& args) {
  const tv::testing::Outcome r = tv::testing::RunCommand("TARVONA_ADS=none " + std::string(TARVONA_EXE) +
                                                         " --headless --dump-state --data-dir " + data.string() + " " +
                                                         args + " 2>/dev/null");
  EXPECT_EQ(r.code, 0) << args;
  return r.code == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

const std::string kFirstTurn =
    (fs::path(TARVONA_SOURCE_DIR) / "tests" / "scripts" / "table-first-turn.txt").string();

TEST(FirstTurnHint, ShowsAtEveryOpeningUntilTheFirstResultAndNeverAfter) {
  const fs::path data = tv::testing::FreshTempDir("hint", "once");
  const std::string table = "--scene GameMain --mode computer --frames 5";
  for (int opening = 0; opening < 2; ++opening) {  // leaving without a turn keeps it
    const auto j = Table(data, table);
    EXPECT_EQ(j["firstTurnHint"]["shown"], true);
    EXPECT_EQ(j["firstTurnHint"]["text"], kEnglish);
  }
  const auto turn = Table(data, "--scene GameMain --mode computer --seed 5 --seconds 7 --script " + kFirstTurn);
  ASSERT_EQ(turn["bowl"], "aside");
  ASSERT_FALSE(turn["result"].is_null());
  EXPECT_EQ(turn["firstTurnHint"]["shown"], false);
  EXPECT_EQ(Table(data, table)["firstTurnHint"]["shown"], false);
}

TEST(FirstTurnHint, SpeaksTheStoredLanguageAndIsNotShownWithFriends) {
  struct Case {
    const char* lang;
    const char* mode;
    bool shown;
    const std::string* text;
  };
  for (const Case& c : {Case{"0", "computer", true, &kEnglish}, Case{"1", "computer", true, &kVietnamese},
                        Case{"0", "friends", false, nullptr}, Case{"1", "friends", false, nullptr}}) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.mode);
    const fs::path data = tv::testing::FreshTempDir("hint", "lang");
    tv::testing::RunCommand(std::string(TARVONA_EXE) + " --data-dir " + data.string() + " prefs set strLang " + c.lang +
                            " --type int");
    const auto j = Table(data, std::string("--scene GameMain --frames 5 --mode ") + c.mode);
    EXPECT_EQ(j["firstTurnHint"]["shown"], c.shown);
    if (c.text) {
      EXPECT_EQ(j["firstTurnHint"]["text"], *c.text);
    }
  }
}

bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
  const double ax = a[0], ay = a[1], aw = a[2], ah = a[3], bx = b[0], by = b[1], bw = b[2], bh = b[3];
  if (aw <= 0 || ah <= 0 || bw <= 0 || bh <= 0) return false;  // folded away
  return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// On a phone held upright, the reference screen, a laptop and a large screen: the line lies inside
// the screen, under no button and over no other text; while the "$ +" drop-down is open (its
// reward button unfolds into the line's row) the hint steps aside, and comes back when it closes.
TEST(FirstTurnHint, LiesClearOfEveryButtonOnEveryScreen) {
  const fs::path data = tv::testing::FreshTempDir("hint", "layout");
  const fs::path script = data / "drop.txt";
  std::ofstream(script) << "at 0.5 click DropButton\nat 2.5 click DropButton\n";
  for (const char* size : {"480x640", "800x480", "1280x800", "1920x1080"}) {
    SCOPED_TRACE(size);
    const std::string args = std::string("--scene GameMain --mode computer --window ") + size;
    const auto j = Table(data, args + " --frames 5");
    const auto& rect = j["firstTurnHint"]["rect"];
    ASSERT_TRUE(rect.is_array()) << j["firstTurnHint"];
    const double w = j["screen"]["width"], h = j["screen"]["height"];
    EXPECT_TRUE(rect[0] >= 0 && rect[1] >= 0 && rect[0].get<double>() + rect[2].get<double>() <= w &&
                rect[1].get<double>() + rect[3].get<double>() <= h)
        << rect;
    for (const auto& b : j["buttons"]) EXPECT_FALSE(Overlap(rect, b["rect"])) << b.dump() << " under " << rect;
    // Nor over another text (the wallet, the board, the mat labels, the not-saved line...).
    ASSERT_TRUE(j["texts"].is_array());
    for (const auto& t : j["texts"]) {
      if (t["text"] == kEnglish) continue;
      EXPECT_FALSE(Overlap(rect, t["rect"])) << t.dump() << " under " << rect;
    }
    // The hand and its note, top left of the mat.
    const auto& hand = j["objects"]["hand"]["screen"];
    EXPECT_FALSE(hand[0] >= rect[0] && hand[0] <= rect[0].get<double>() + rect[2].get<double>() && hand[1] >= rect[1] &&
                 hand[1] <= rect[1].get<double>() + rect[3].get<double>())
        << "over the hand at " << hand;

    const auto open = Table(data, args + " --seconds 2 --script " + script.string());
    EXPECT_EQ(open["firstTurnHint"]["shown"], false);
    bool rewardOpen = false;
    for (const auto& b : open["buttons"]) rewardOpen |= b["name"] == "BetButton" && b["rect"][3].get<double>() > 40;
    EXPECT_TRUE(rewardOpen) << open["buttons"];
    EXPECT_EQ(Table(data, args + " --seconds 5 --script " + script.string())["firstTurnHint"]["shown"], true);
  }
}

}  // namespace
