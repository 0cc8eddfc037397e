#pragma once
// The game's scenes, one builder each. RegisterScenes makes them loadable by name.
#include <functional>
#include <string>
#include <vector>

namespace tv {

class Engine;
class Font;

/// Registers every scene of the game with the engine ("Start", "Trademark", "GameMain", "GameMenu",
/// "ListApp").
void RegisterScenes(Engine& engine);
/// The names RegisterScenes registers, in that order (for --help and error messages).
std::vector<std::string> SceneNames();

/// The first scene "Start": SetupScene and the consent gate, which leaves for "Trademark" after 1 s.
void BuildStartScene(Engine& engine);

/// The logo splash "Trademark": the Orvik logo frames and sounds, then "GameMenu".
void BuildTrademarkScene(Engine& engine);

/// The table: plate, bowl, seeds, mat, hand, camera, light, the screen UI and its boxes, and the
/// GameMain controller with every scene field set.
void BuildGameMainScene(Engine& engine);

/// Rasterises into a font the glyphs the table's mat labels show (either language), so the table's
/// first frame need not: for Font::OpenDefaultInBackground while the window and GL start. The
/// texts are copied when it is made, so the worker running it reads nothing shared.
std::function<void(Font&)> TableLabelGlyphWarmer();

/// The renderer's demonstration table with a 3D title and outlined screen labels in Vietnamese
/// (one written in VNI), registered as "RenderDemo".
void BuildRenderDemoWithText(Engine& engine);

/// The menu "GameMenu": the 3D buttons on the table, the title, the dish in the chosen style, the
/// five boxes and the PageMenu controller with every scene field set.
void BuildGameMenuScene(Engine& engine);

/// The other-games scene "ListApp"; the back key returns to the menu.
void BuildListAppScene(Engine& engine);

/// The ad controller's object with its scene values (ad unit identifiers, banner at the bottom).
void BuildAdController(Engine& engine);

}  // namespace tv
