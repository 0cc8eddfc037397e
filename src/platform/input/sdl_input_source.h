#pragma once
// Input from the devices through SDL2: real touches (several fingers), the mouse as the single
// touch (left button), Escape and the phone's back key, the phone's accelerometer, a gamepad's
// motion sensor, and on desktops the Space key as a shake. It also turns SDL's application events
// into the engine's pause / resume / quit and keeps the screen size in step with the window.
//
// It only pumps events; the renderer makes the window. It starts SDL's event, sensor and game
// controller parts itself (a missing part is logged and done without), so it works with no video.
#include <memory>

#include "platform/input/input_source.h"

namespace tv {

class SdlInputSource : public InputSource {
 public:
  /// Shake strength the Space key plays.
  static constexpr float kKeyboardShakeStrength = 2.0f;

  SdlInputSource();
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  void Poll(Engine& engine, InputState& state) override;
  bool WaitForInput(int milliseconds) override;

  /// SDL's event queue could be started (without it the source reports nothing).
  bool ready() const;
  /// A phone accelerometer was found and opened.
  bool hasDeviceAccelerometer() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv
