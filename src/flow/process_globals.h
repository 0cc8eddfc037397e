#pragma once
// The one place that points the process-wide classes at the running engine and its store: the
// app's runtime set-up calls it when the engine is ready and again with nothing when it goes, and
// tests do the same through their one helper. `Modules` reads the screen and draws through the
// engine; `SaveLoadData` reads and writes the store, the same store the engine offers its
// components, so there is one route to it.
namespace tv {

class Engine;
class PrefStore;

/// Binds Modules to `engine` and SaveLoadData to `store`, and offers `store` to the engine's
/// components; (nullptr, nullptr) unbinds both.
void BindProcessGlobals(Engine* engine, PrefStore* store);

}  // namespace tv
