#pragma once
// Internal to the table scene's builder: the pieces built in one file and used by another. The
// pieces every scene shares are in scene_parts_internal.h.
#include "scenes/scene_parts_internal.h"

namespace tv {

class Engine;
class GameMain;
class GameObject;
struct TableAssets;

/// The screen UI of the table (game_main_ui.cpp): canvas, wallet panel, result text and panel,
/// buttons, drop-down, backdrop, the two boxes and the page overlay; sets the controller's fields.
void BuildTableUI(Engine& engine, GameMain& game, const TableAssets& assets);

/// The history board (game_main_board.cpp): bead road, EVEN/ODD share, record and the turn's seal,
/// in a panel at the bottom left of `canvas`.
void BuildHistoryBoard(Engine& engine, GameMain& game, const TableAssets& assets, GameObject* canvas);

/// The history box (game_main_history.cpp) over `canvas`, closed; sets game.historyViewer and
/// answers the box, for the table's list of boxes.
GameObject* BuildHistoryViewer(Engine& engine, GameMain& game, const TableAssets& assets, GameObject* canvas);

/// The seal box (game_main_history.cpp) over `canvas`, closed; sets game.sealBox and answers the
/// box, for the table's list of boxes.
GameObject* BuildSealBox(Engine& engine, GameMain& game, const TableAssets& assets, GameObject* canvas);

}  // namespace tv
