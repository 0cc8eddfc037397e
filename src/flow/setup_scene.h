#pragma once
// SetupScene: the first scene's copy of stored and scene-set values into Modules, once, before its
// first frame: the two stored volumes (1 when absent; a stored 0 stays 0), the scene the timed
// scene changer opens and the reference screen size of the GUI layout.
#include <string>

#include "flow/scene_names.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "storage/stored_keys.h"

namespace tv {

class SetupScene : public Component {
  TV_COMPONENT(SetupScene)
 public:
  /// Preference key of the background-music volume.
  std::string nameVarAudioB = stored::kAudioBackground.name;
  /// Preference key of the action-sound volume.
  std::string nameVarAudioA = stored::kAudioAction.name;
  /// The scene ChangeScene loads.
  std::string nameNextScene = scene_name::kTrademark;
  /// Design-space size the GUI rectangles are scaled from.
  Vec2 KTCScenes{800, 480};

  void Start() override;
};

}  // namespace tv
