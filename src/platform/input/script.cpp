/*
 * Turns script text into events in time order, or into one error message that carries the line
 * number. LoadScriptFile reads the file and hands its text to ParseScript, which passes the words
 * of each line to a LineReader; ParseEvent and ParseContact then take them from left to right.
 * ParseScript itself checks what spans lines: times that never go back, and fingers that go down
 * before they move or lift. The first failure ends the parse and leaves no events.
 */
#include "platform/input/script.h"
#include "platform/core/number_text.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace tv {
namespace {

constexpr int kMaxFingers = 100;
constexpr int kMaxScreenSide = 16384;
constexpr double kMaxTime = 1e7;        // seconds; about four months of play
constexpr double kMaxCoordinate = 1e6;  // pixels
constexpr double kMaxAcceleration = 100;  // g

// Carriage return counts as blank, so a script with Windows line ends parses the same although the
// file is read as binary.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words are views into the caller's text and are valid only as long as it is.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    size_t j = i;
    while (j < line.size() && !IsSpace(line[j])) ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Writes out only on success. The whole word has to be used up, so "12px" is refused, as are
// infinity and NaN.
bool ParseNumber(std::string_view word, double& out) {
  if (word.empty()) return false;
  // from_chars takes no plus sign; one is allowed, but never before another sign ("+-5").
  if (word.front() == '+') {
    word.remove_prefix(1);
    if (word.empty() || word.front() == '+' || word.front() == '-') return false;
  }
  double v = 0;
  auto [end, ec] = NumberFromText(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Unlike ParseNumber this takes no plus sign: "+5" fails. A value too big for int fails here too,
// so it is reported as not a whole number and not as out of range.
bool ParseWhole(std::string_view word, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return false;
  out = v;
  return true;
}

// Reads the words of one line; every failure becomes one message for the line.
class LineReader {
 public:
  explicit LineReader(std::vector<std::string_view> words) : words_(std::move(words)) {}

  bool Word(std::string_view& out, const char* what) {
    if (next_ >= words_.size()) return Fail(std::string("missing ") + what);
    out = words_[next_++];
    return true;
  }
  // Both bounds are allowed values. After a range failure out already holds the refused number, so
  // callers must go by the result.
  bool Number(double& out, const char* what, double lo, double hi) {
    std::string_view w;
    if (!Word(w, what)) return false;
    if (!ParseNumber(w, out)) return Fail(std::string(what) + " is not a number: \"" + std::string(w) + "\"");
    if (out < lo || out > hi) return Fail(std::string(what) + " out of range: " + std::string(w));
    return true;
  }
  bool Whole(int& out, const char* what, int lo, int hi) {
    std::string_view w;
    if (!Word(w, what)) return false;
    if (!ParseWhole(w, out)) return Fail(std::string(what) + " is not a whole number: \"" + std::string(w) + "\"");
    if (out < lo || out > hi) return Fail(std::string(what) + " out of range: " + std::string(w));
    return true;
  }
  bool HasMore() const { return next_ < words_.size(); }
  bool End() {
    if (HasMore()) return Fail("unexpected \"" + std::string(words_[next_]) + "\" at the end of the line");
    return true;
  }
  bool Fail(std::string message) {
    // The first message is kept, so a later failure cannot cover the cause.
    if (error_.empty()) error_ = std::move(message);
    return false;
  }
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string_view> words_;
  size_t next_ = 0;
  std::string error_;
};

bool ParseContact(LineReader& r, ScriptEvent& e) {
  std::string_view action;
  if (!r.Word(action, "down, move or up")) return false;
  if (action == "down")
    e.action = InputSource::ContactAction::Down;
  else if (action == "move")
    e.action = InputSource::ContactAction::Move;
  else if (action == "up")
    e.action = InputSource::ContactAction::Up;
  else
    return r.Fail("expected down, move or up, found \"" + std::string(action) + "\"");
  double x = 0, y = 0;
  if (!r.Number(x, "X", -kMaxCoordinate, kMaxCoordinate) || !r.Number(y, "Y", -kMaxCoordinate, kMaxCoordinate))
    return false;
  e.position = Vec2(static_cast<float>(x), static_cast<float>(y));
  return true;
}

bool ParseEvent(LineReader& r, ScriptEvent& e) {
  std::string_view at, kind;
  if (!r.Word(at, "\"at\"")) return false;
  if (at != "at") return r.Fail("expected \"at\", found \"" + std::string(at) + "\"");
  if (!r.Number(e.time, "time", 0, kMaxTime)) return false;
  if (!r.Word(kind, "event")) return false;
  if (kind == "touch") {
    e.kind = ScriptEventKind::Touch;
    if (!r.Whole(e.fingerId, "touch ID", 0, kMaxFingers - 1) || !ParseContact(r, e)) return false;
  } else if (kind == "pointer") {
    e.kind = ScriptEventKind::Pointer;
    // The pointer shares finger 0 with "touch 0", so pressing one while the other is down is
    // refused as already down.
    e.fingerId = 0;
    if (!ParseContact(r, e)) return false;
  } else if (kind == "accel") {
    e.kind = ScriptEventKind::Accel;
    double v[3];
    for (int i = 0; i < 3; ++i)
      if (!r.Number(v[i], i == 0 ? "X" : i == 1 ? "Y" : "Z", -kMaxAcceleration, kMaxAcceleration)) return false;
    e.acceleration = Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
  } else if (kind == "shake") {
    e.kind = ScriptEventKind::Shake;
    // The strength may be left out, and the event then keeps its default.
    if (r.HasMore()) {
      double s = 1;
      if (!r.Number(s, "strength", 0, 1e6)) return false;
      // The range check above lets 0 through, so it is refused here.
      if (s <= 0) return r.Fail("strength must be above 0");
      e.strength = static_cast<float>(s);
    }
  } else if (kind == "back") {
    e.kind = ScriptEventKind::Back;
  } else if (kind == "confirm") {
    e.kind = ScriptEventKind::Confirm;
  } else if (kind == "click") {
    e.kind = ScriptEventKind::Click;
    std::string_view command;
    if (!r.Word(command, "COMMAND")) return false;
    // Copied, since the view points into the script text and the event may outlive it.
    e.command = std::string(command);
  } else if (kind == "pause") {
    e.kind = ScriptEventKind::Pause;
  } else if (kind == "resume") {
    e.kind = ScriptEventKind::Resume;
  } else if (kind == "screen") {
    e.kind = ScriptEventKind::Screen;
    if (!r.Whole(e.width, "W", 1, kMaxScreenSide) || !r.Whole(e.height, "H", 1, kMaxScreenSide)) return false;
  } else {
    return r.Fail("unknown event \"" + std::string(kind) + "\"");
  }
  // Leftover words are an error: "at 1 back now" fails on "now".
  return r.End();
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text) {
  ScriptParseResult result;
  std::map<int, bool> fingerDown;
  double lastTime = 0;
  int lineNo = 0;
  size_t pos = 0;
  // With <=, text that is empty or ends in a newline gets one last blank line, which is skipped.
  // At the end of the text pos becomes size + 1, which stops the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // A hash starts a comment even inside a word: "click a#b" gives the command "a".
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    auto fail = [&](const std::string& message) {
      // Events from earlier good lines are dropped too, so a caller never gets half a script.
      result.script.events.clear();
      result.error = "script line " + std::to_string(lineNo) + ": " + message;
      return result;
    };
    LineReader reader(std::move(words));
    ScriptEvent e;
    e.line = lineNo;
    if (!ParseEvent(reader, e)) return fail(reader.error());
    // Equal times pass, and such events keep their order in the file.
    if (e.time < lastTime) {
      std::ostringstream m;
      m << "time " << e.time << " is before the previous event's " << lastTime;
      return fail(m.str());
    }
    lastTime = e.time;
    if (e.kind == ScriptEventKind::Touch || e.kind == ScriptEventKind::Pointer) {
      // A finger not seen before is entered as up, so its first event has to be a down.
      bool& down = fingerDown[e.fingerId];
      const std::string who = e.kind == ScriptEventKind::Pointer ? "the pointer" : "touch " + std::to_string(e.fingerId);
      if (e.action == InputSource::ContactAction::Down && down) return fail(who + " is already down");
      if (e.action != InputSource::ContactAction::Down && !down) return fail(who + " is not down");
      // A move leaves the finger down; only an up frees it for another down.
      down = e.action != InputSource::ContactAction::Up;
    }
    result.script.events.push_back(std::move(e));
  }
  return result;
}

ScriptParseResult LoadScriptFile(const std::string& path) {
  ScriptParseResult r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot read script " + path;
    return r;
  }
  // Read piece by piece and stop at the cap: a device or a pipe that never ends (/dev/zero) is
  // refused after kMaxScriptBytes, never read into memory whole.
  std::string text;
  char buf[64 * 1024];
  while (in) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and sets the stream's fail state, so the bytes it did
    // get are added before the loop tests the stream again.
    text.append(buf, static_cast<size_t>(in.gcount()));
    // Tested after each piece, so the text passes the cap by at most one 64 KB buffer.
    if (text.size() > kMaxScriptBytes) {
      r.error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes / (1024 * 1024)) + " MB";
      return r;
    }
  }
  // Reaching the end of the file also ends the loop; only bad() tells a real read error from it.
  if (in.bad()) {
    r.error = "cannot read script " + path;
    return r;
  }
  return ParseScript(text);
}

}  // namespace tv
