#include "platform/input/page_input.h"

namespace tv {

// The desktop has no page: its sensors and keys all come through SDL.
bool StartPageInput() { return false; }
PageInput TakePageInput() { return {}; }

}  // namespace tv
