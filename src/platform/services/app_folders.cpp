/*
 * Fetches SDL's two folder paths and copies them into strings.
 */
#include "platform/services/app_folders.h"

#include <SDL.h>

namespace tv {

namespace {
std::string Take(char* path) {
  if (!path) return {};
  std::string s(path);
  // SDL allocated the path for its caller, so it is released once copied.
  SDL_free(path);
  return s;
}
}  // namespace

std::string UserPrefFolder(const std::string& organisation, const std::string& app) {
  return Take(SDL_GetPrefPath(organisation.c_str(), app.c_str()));
}

std::string ProgramFolder() { return Take(SDL_GetBasePath()); }

}  // namespace tv
