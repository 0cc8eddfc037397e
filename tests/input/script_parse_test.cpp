/*
 * Tests the input script parser on text held in memory, and the file loader on two paths that must
 * fail. A good script yields events that carry their time, line number and the fields of their
 * kind. A bad one yields a message naming the line and no events at all. Some rules span lines:
 * times may not go backwards, and a finger must be down before it moves or lifts.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/script.h"

namespace tv {
namespace {

using Action = InputSource::ContactAction;

// One script line and the event it must give. Only the fields that belong to the kind are
// compared, so the others in a row are filler.
struct GoodCase {
  const char* text;
  ScriptEventKind kind;
  double time;
  int fingerId;
  Action action;
  Vec2 position;
  Vec3 acceleration;
  float strength;
  const char* command;
  int width, height;
};

TEST(ParseScript, ReadsEveryKindOfLine) {
  const Vec3 flat(0, 0, -1);
  // The rows also cover spelling: leading blanks, a tab, a trailing comment, a carriage return at
  // the end, an exponent and a plus sign. A shake with no number gets strength 1.
  const GoodCase cases[] = {
      {"at 0 pointer down 10.5 20", ScriptEventKind::Pointer, 0, 0, Action::Down, {10.5f, 20}, flat, 1, "", 0, 0},
      {"at 1.25 touch 3 down -4 7", ScriptEventKind::Touch, 1.25, 3, Action::Down, {-4, 7}, flat, 1, "", 0, 0},
      {"  at\t2 accel 0.1 -0.2 -0.98  # tilted", ScriptEventKind::Accel, 2, 0, Action::Down, {0, 0}, {0.1f, -0.2f, -0.98f}, 1, "", 0, 0},
      {"at 3 shake", ScriptEventKind::Shake, 3, 0, Action::Down, {0, 0}, flat, 1, "", 0, 0},
      {"at 3 shake +2.5", ScriptEventKind::Shake, 3, 0, Action::Down, {0, 0}, flat, 2.5f, "", 0, 0},
      {"at 4 click MoneyBet\r", ScriptEventKind::Click, 4, 0, Action::Down, {0, 0}, flat, 1, "MoneyBet", 0, 0},
      {"at 5 screen 1280 720", ScriptEventKind::Screen, 5, 0, Action::Down, {0, 0}, flat, 1, "", 1280, 720},
      {"at 1e-1 back", ScriptEventKind::Back, 0.1, 0, Action::Down, {0, 0}, flat, 1, "", 0, 0},
      {"at 6 pause", ScriptEventKind::Pause, 6, 0, Action::Down, {0, 0}, flat, 1, "", 0, 0},
      {"at 7 resume", ScriptEventKind::Resume, 7, 0, Action::Down, {0, 0}, flat, 1, "", 0, 0},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParseResult r = ParseScript(c.text);
    // An ASSERT leaves the whole test, so later rows are not run after a failure here; the trace
    // names the row that failed.
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.script.events.size(), 1u);
    const ScriptEvent& e = r.script.events[0];
    EXPECT_EQ(e.kind, c.kind);
    // Compared as double: 0.1 cut down to float on the way would fail the "1e-1" row.
    EXPECT_DOUBLE_EQ(e.time, c.time);
    EXPECT_EQ(e.line, 1);
    if (c.kind == ScriptEventKind::Touch || c.kind == ScriptEventKind::Pointer) {
      EXPECT_EQ(e.fingerId, c.fingerId);
      EXPECT_EQ(e.action, c.action);
      EXPECT_EQ(e.position, c.position);
    }
    if (c.kind == ScriptEventKind::Accel) {
      EXPECT_EQ(e.acceleration, c.acceleration);
    }
    if (c.kind == ScriptEventKind::Shake) {
      EXPECT_FLOAT_EQ(e.strength, c.strength);
    }
    if (c.kind == ScriptEventKind::Click) {
      EXPECT_EQ(e.command, c.command);
    }
    if (c.kind == ScriptEventKind::Screen) {
      EXPECT_EQ(e.width, c.width);
      EXPECT_EQ(e.height, c.height);
    }
  }
}

TEST(ParseScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  ScriptParseResult r = ParseScript(
      "# a tap on the mat\n"
      "\n"
      "at 0.5 pointer down 100 100\n"
      "   \t\n"
      "at 0.5 pointer up 100 100   # same frame\n"
      "at 0.6 touch 1 down 1 1\n"
      "at 0.7 touch 1 move 2 2\n"
      "at 0.8 touch 1 up 2 2\n"
      "at 0.9 pointer down 5 5\n");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.script.events.size(), 6u);
  EXPECT_EQ(r.script.events[0].line, 3);
  EXPECT_EQ(r.script.events[1].line, 5);
  EXPECT_EQ(r.script.events[5].line, 9);
}

struct BadCase {
  const char* text;
  int line;
  const char* says;  ///< a fragment the message must hold
};

TEST(ParseScript, BadLinesNameTheirLine) {
  const BadCase cases[] = {
      {"at 1 jump", 1, "unknown event \"jump\""},
      {"at 0 back\n# note\nwhen 1 back", 3, "expected \"at\""},
      {"at 0 back\nat 1 pointer down 5", 2, "missing Y"},
      {"at 1", 1, "missing event"},
      {"at abc back", 1, "time is not a number"},
      {"at 1 touch x down 1 2", 1, "touch ID is not a whole number"},
      {"at 1 touch 1.5 down 1 2", 1, "touch ID is not a whole number"},
      {"at 1 touch 100 down 1 2", 1, "touch ID out of range"},
      {"at 1 accel 0 0 z", 1, "Z is not a number"},
      {"at 1 accel nan 0 0", 1, "X is not a number"},
      {"at 1 accel 0 inf 0", 1, "Y is not a number"},
      {"at 1 shake fast", 1, "strength is not a number"},
      {"at 1 shake 0", 1, "strength must be above 0"},
      {"at 1 back now", 1, "unexpected \"now\""},
      {"at 1 click A B", 1, "unexpected \"B\""},
      {"at 1 click", 1, "missing COMMAND"},
      {"at 1 pause 2", 1, "unexpected \"2\""},
      {"at 1 pointer down 1 2 3", 1, "unexpected \"3\""},
      {"at 2 back\nat 1 back", 2, "before the previous"},
      {"at -1 back", 1, "time out of range"},
      {"at 1 screen 0 480", 1, "W out of range"},
      {"at 1 screen 800 480.5", 1, "H is not a whole number"},
      {"at 1 pointer press 1 2", 1, "expected down, move or up"},
      {"at 1 pointer up 1 2", 1, "the pointer is not down"},
      {"at 1 touch 2 down 1 1\nat 2 touch 2 down 1 1", 2, "touch 2 is already down"},
      {"at 1 pointer down 1 1\nat 2 touch 0 down 1 1", 2, "touch 0 is already down"},
      {"at 1 touch 4 move 1 1", 1, "touch 4 is not down"},
      {"At 1 back", 1, "expected \"at\""},
      {"at +-1 back", 1, "time is not a number"},
      {"at 1 pointer down ++5 1", 1, "X is not a number"},
      {"at 1 accel 0 0 +-1", 1, "Z is not a number"},
      {"at 1 shake +", 1, "strength is not a number"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptParseResult r = ParseScript(c.text);
    ASSERT_FALSE(r.ok());
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(r.error.rfind("script line " + std::to_string(c.line) + ": ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    // Good lines before the bad one are dropped too: "at 0 back" is valid in the third row, yet no
    // event may remain.
    EXPECT_TRUE(r.script.events.empty());
  }
}

TEST(ParseScript, AFileThatNeverEndsIsRefusedAtTheCap) {
  // /dev/zero would grow without bound if read whole; it must stop at the cap with a message.
  ScriptParseResult r = LoadScriptFile("/dev/zero");
  ASSERT_FALSE(r.ok());
  // The reason is checked as well, because a parse error on the zero bytes would also make ok()
  // false.
  EXPECT_NE(r.error.find("larger than 16 MB"), std::string::npos) << r.error;
}

TEST(ParseScript, MissingFileIsNamed) {
  ScriptParseResult r = LoadScriptFile("/nonexistent/dir/run.script");
  ASSERT_FALSE(r.ok());
  // The message must carry the full path, as there is no script line to point to.
  EXPECT_NE(r.error.find("/nonexistent/dir/run.script"), std::string::npos);
}

}  // namespace
}  // namespace tv
