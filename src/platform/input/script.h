#pragma once
// Timed input scripts (--script FILE): one event a line, times in game seconds from the start.
//
//   at T touch ID down|move|up X Y    finger ID (0..99) on the screen at pixel X, Y
//   at T pointer down|move|up X Y     the single touch (it is finger 0)
//   at T accel X Y Z                  accelerometer in g, held until the next accel line
//   at T shake [STRENGTH]             a swing the shake detector accepts (default 1, 0.25..10)
//   at T back                         the back key
//   at T click COMMAND                press the UI button bound to COMMAND
//   at T pause | at T resume          the application goes to the background / comes back
//   at T screen W H                   the screen size in pixels
//
// Pixels have their origin at the bottom-left. `#` starts a comment; blank lines are skipped.
// Parsing is strict: an unknown word, a missing or malformed number, extra words, times that go
// backwards, or a finger pressed twice or lifted without a press, is an error naming the line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_source.h"

namespace tv {

enum class ScriptEventKind { Touch, Pointer, Accel, Shake, Back, Confirm, Click, Pause, Resume, Screen };

struct ScriptEvent {
  double time = 0;  ///< game seconds from the start
  int line = 0;     ///< line of the script, from 1
  ScriptEventKind kind = ScriptEventKind::Back;
  int fingerId = 0;                                              ///< touch, pointer (always 0)
  InputSource::ContactAction action = InputSource::ContactAction::Down;  ///< touch, pointer
  Vec2 position{0, 0};                                           ///< touch, pointer: pixels
  Vec3 acceleration{0, 0, -1};                                   ///< accel: g
  float strength = 1;                                            ///< shake
  std::string command;                                           ///< click
  int width = 0, height = 0;                                     ///< screen
};

struct Script {
  std::vector<ScriptEvent> events;  ///< in time order
};

struct ScriptParseResult {
  Script script;
  std::string error;  ///< empty on success, else "script line N: ..."
  bool ok() const { return error.empty(); }
};

/// Largest script file read: 16 MB, far more than any hand-written or recorded session.
constexpr size_t kMaxScriptBytes = 16u * 1024 * 1024;

/// Parses a whole script.
ScriptParseResult ParseScript(std::string_view text);
/// Reads and parses a script file; a file that cannot be read, or one larger than
/// kMaxScriptBytes, is an error naming it.
ScriptParseResult LoadScriptFile(const std::string& path);

}  // namespace tv
