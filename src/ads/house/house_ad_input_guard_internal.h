#pragma once
// While a house card is on the screen it has the screen to itself, as a phone's full-screen ad
// does: right after the input is read each frame this guard takes the pointer, the touches, the
// back key and the motion for the card, so the scene below sees none of them.
//   - a finger already down when the card came up is let go for the scene (nothing stays grabbed);
//   - a press and release on the close button (or an interstitial's call to action) closes the
//     card; the back key closes it when its
//     close button shows;
//   - a script's clicks reach only the card's own buttons; others are dropped with a warning;
//   - the fingers are hidden from the scene for the frame only: they are put back at the end of
//     the frame, so the input keeps following them and their release arrives.
// It must run after the input subsystem: InstallHouseAds adds it in the right place.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subsystem.h"
#include "platform/input/input.h"

namespace tv {

class Button;
class HouseAdNetwork;

class HouseAdInputGuard : public Subsystem {
 public:
  explicit HouseAdInputGuard(HouseAdNetwork& network) : network_(network) {}
  void BeginFrame(Engine& engine) override;
  void EndFrame(Engine& engine) override;

 private:
  HouseAdNetwork& network_;
  bool capturing_ = false;
  /// The close control pressed and still held, or nullptr.
  Button* pressed_ = nullptr;
  Vec3 heldAcceleration_{0, 0, -1};
  /// The fingers taken from the scene this frame, given back to the input at its end.
  std::vector<Touch> hiddenTouches_;
  bool hidden_ = false;
};

}  // namespace tv
