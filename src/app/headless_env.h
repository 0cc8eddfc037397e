#pragma once
// Headless runs: the environment that makes SDL draw off screen and play into nothing.

namespace tv {

/// Chooses SDL's offscreen video and dummy audio drivers when there is no display or no sound
/// card (or when asked to run headless), unless the environment already names a driver.
void PrepareHeadlessEnvironment(bool headless);

}  // namespace tv
