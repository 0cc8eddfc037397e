#include "platform/services/url_opener.h"

#include <SDL.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/subsystem.h"
#include "platform/services/url_check_internal.h"

namespace tv {

bool UrlOpener::Open(const std::string& address) {
  if (!IsWebAddress(address)) {
    Log::Warning("url refused (only http and https addresses are opened): \"" + address + "\"");
    return false;
  }
  ++opened_;
  Log::Trace("url open " + address);
  if (!launch_) return true;
  return Launch(address);
}

bool UrlOpener::Launch(const std::string& address) {
  // SDL answers success even when no browser exists, so a failure here is all we can report.
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::Warning("url open failed: " + std::string(SDL_GetError()));
    return false;
  }
  return true;
}

namespace {
/// Keeps the opener alive exactly as long as the engine (subsystems are owned by it).
class UrlOpenerHolder : public Subsystem {
 public:
  explicit UrlOpenerHolder(bool launch) : opener(launch) {}
  UrlOpener opener;
};
}  // namespace

UrlOpener* InstallUrlOpener(Engine& engine, bool launch) {
  auto holder = std::make_unique<UrlOpenerHolder>(launch);
  UrlOpener* opener = &holder->opener;
  engine.AddSubsystem(std::move(holder));
  engine.Provide<UrlOpener>(opener);
  return opener;
}

}  // namespace tv
