#pragma once
// The names scenes are registered and loaded by, spelled once: the scene registry, the
// controllers that leave for another scene and the app's first scene all use these.
namespace tv::scene_name {

inline constexpr char kStart[] = "Start";          // the start-up chain: settings, consent
inline constexpr char kTrademark[] = "Trademark";  // the logo splash
inline constexpr char kGameMain[] = "GameMain";    // the table
inline constexpr char kGameMenu[] = "GameMenu";    // the main menu
inline constexpr char kListApp[] = "ListApp";      // the studio's other games

}  // namespace tv::scene_name
