#pragma once
#include "app/app_options.h"

namespace tv {

/// Runs the game (or the prefs tool) as the options say; returns the process exit code.
int RunApp(const AppOptions& options);

}  // namespace tv
