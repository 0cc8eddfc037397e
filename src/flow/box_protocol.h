#pragma once
// The pop-up box protocol shared by the table and the menu, spelled once. A box is a scene object
// with an animation state machine: it is opened by activating it and firing kMessageOpen on it
// (kBGBlurOpen on the backdrop), and closed by firing kMessageClose or kTopUserHide (kBGBlurClose
// on the backdrop). Its resting states tell open from closed. Scene builders name their states and
// triggers with these; controllers fire and poll them.
#include <string_view>

namespace tv::box {

// Triggers.
inline constexpr char kMessageOpen[] = "MessageOpen";
inline constexpr char kMessageClose[] = "MessageClose";
inline constexpr char kTopUserHide[] = "TopUserHide";
inline constexpr char kBGBlurOpen[] = "BGBlurOpen";
inline constexpr char kBGBlurClose[] = "BGBlurClose";

// Resting states: open, and closed.
inline constexpr char kMessageBoxShow[] = "MessageBoxShow";
inline constexpr char kTopUserShowIdle[] = "TopUserShowIdle";
inline constexpr char kMessageBoxWait[] = "MessageBoxWait";
inline constexpr char kTopUserHideIdle[] = "TopUserHideIdle";
// On the way closed.
inline constexpr char kMessageBoxClose[] = "MessageBoxClose";
inline constexpr char kTopUserHiding[] = "TopUserHiding";

/// A box resting open, or resting closed (a box between the two is neither).
inline bool IsOpen(std::string_view state) { return state == kMessageBoxShow || state == kTopUserShowIdle; }
inline bool IsClosed(std::string_view state) { return state == kMessageBoxWait || state == kTopUserHideIdle; }
inline bool IsClosing(std::string_view state) { return state == kMessageBoxClose || state == kTopUserHiding; }

}  // namespace tv::box
