#pragma once
// Work made ahead that no frame waits for yet (an ad card painted while the ad is held, the table's
// pictures built during the menu) runs below the frame's own threads: on a software rasteriser
// the frame that changes the scene is drawn on every core at once, and a painter beside it at the
// same priority takes a core away from it and makes it miss the refresh. The work still has every
// core the frames leave idle. thread_priority.cpp / thread_priority_web.cpp.
namespace tv {

/// Lowers the calling thread's priority for the rest of its life (threads it starts inherit it).
void LowerThisThreadsPriority();

}  // namespace tv
