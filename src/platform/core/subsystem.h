#pragma once
// A part of the engine (input, physics, animation, audio, rendering) that takes its turn in the
// frame loop. Subsystems run in the order they were added to the engine.

namespace tv {

class Engine;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// Start of the frame: poll input.
  virtual void BeginFrame(Engine&) {}
  /// One physics step of `dt` seconds, after every component's FixedUpdate.
  virtual void PhysicsStep(Engine&, float dt) {}
  /// After every component's Update (animation, audio, UI layout).
  virtual void AfterUpdate(Engine&) {}
  /// The 3D render.
  virtual void Render(Engine&) {}
  /// Around the components' GUI pass.
  virtual void BeginGui(Engine&) {}
  virtual void EndGui(Engine&) {}
  /// After the GUI pass, before deferred destruction (present the frame, take screenshots).
  virtual void EndFrame(Engine&) {}
};

}  // namespace tv
