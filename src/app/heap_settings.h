#pragma once
// How the program's heap hands memory back to the system. Call TuneHeap() first thing in main(),
// before any thread starts.

namespace tv {

/// Blocks of this many bytes or more get mappings of their own, returned to the system as soon as
/// they are freed: pictures, render targets, the shadow map, the music. Smaller ones (the driver's
/// work buffers of each frame among them) come from the shared heap, so each frame does not map
/// and fault in fresh pages for them.
inline constexpr int kOwnMappingBytes = 1024 * 1024;
/// Free memory the heap keeps at its top before giving it back: what one frame takes and gives
/// back stays, instead of being returned and faulted in again on the next frame.
inline constexpr int kKeptTopBytes = 4 * 1024 * 1024;

/// Keeps large blocks in mappings of their own and a few frames' worth of free memory at the top
/// of the heap. By default the C library raises the first bound each time such a block is freed,
/// so later ones come from the shared heap, and the holes they leave there stay resident for the
/// rest of the run. Does nothing with a C library that has no such settings.
void TuneHeap();

}  // namespace tv
