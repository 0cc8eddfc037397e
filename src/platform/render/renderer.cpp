/*
 * Connects the GUI pass to the renderer's quad list, closes that list at the end of a frame, and
 * installs the renderer that draws nothing.
 */
#include "platform/render/renderer.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gui.h"

namespace tv {

void Renderer::BeginGui(Engine& e) { GUI::BeginPass(&quads_, e.screen().height); }

void Renderer::EndGui(Engine&) { GUI::EndPass(); }

void Renderer::FinishQuads() {
  quads_.SortInto(lastFrame_);
  quads_.Clear();
}

bool NullRenderer::RequestScreenshot(const std::string& path, float) {
  Log::Error("screenshot " + path + " not taken: no GL renderer is running");
  return false;
}

NullRenderer* InstallNullRenderer(Engine& engine) {
  RegisterRenderAnimationProperties();
  auto r = std::make_unique<NullRenderer>();
  // The engine takes over ownership below, so the plain pointer is fetched before the move.
  NullRenderer* raw = r.get();
  engine.AddSubsystem(std::move(r));
  engine.Provide<Renderer>(raw);
  engine.Provide<ScreenDraw>(&raw->screenQuads());
  return raw;
}

}  // namespace tv
