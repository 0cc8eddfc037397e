#pragma once
// DropDown: eases its child panel "Container" open and shut, following one process-wide flag.
#include "platform/core/component.h"

namespace tv {

class DropDown : public Component {
  TV_COMPONENT(DropDown)
 public:
  /// Whether the panels should be open (one flag for every drop-down).
  static bool isOpen;

  void Start() override;
  void Update() override;

 private:
  Transform* _container = nullptr;
};

}  // namespace tv
