#pragma once
// The game's scenes, one builder each. RegisterScenes makes them loadable by name.
namespace tv {

class Engine;

/// Registers every scene of the game with the engine ("GameMain", "GameMenu").
void RegisterScenes(Engine& engine);

/// The table: plate, bowl, seeds, mat, hand, camera, light, the screen UI and its boxes, and the
/// GameMain controller with every scene field set.
void BuildGameMainScene(Engine& engine);

/// The renderer's demonstration table with a 3D title and outlined screen labels in Vietnamese
/// (one written in VNI), registered as "RenderDemo".
void BuildRenderDemoWithText(Engine& engine);

/// Temporary stand-in for the menu until the menu scene is built: a label "GameMenu" only, so
/// leaving the table lands somewhere.
void BuildGameMenuPlaceholderScene(Engine& engine);

}  // namespace tv
