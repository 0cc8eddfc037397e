// tarvona: the game program. Parses the command line, builds the engine with its subsystems
// (window or headless), registers the scenes and runs the frame loop.
#include "app/app_options.h"
#include "app/game_app.h"
#include "app/heap_settings.h"

int main(int argc, char** argv) {
  tv::TuneHeap();
  tv::AppOptions options;
  if (auto code = tv::ParseAppOptions(argc, argv, options)) return *code;
  return tv::RunApp(options);
}
