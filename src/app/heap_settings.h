#pragma once
// How the program's heap hands memory back to the system. Call TuneHeap() first thing in main(),
// before any thread starts.

namespace tv {

/// Largest block, in bytes, the heap carves from its shared arena; larger ones get mappings of
/// their own, returned to the system as soon as they are freed.
inline constexpr int kOwnMappingBytes = 128 * 1024;

/// Keeps large blocks (pictures, render targets, sound buffers, the driver's big work buffers) in
/// mappings of their own. By default the C library raises that bound each time such a block is
/// freed, so later ones come from the shared heap, and the holes they leave there stay resident
/// for the rest of the run. Does nothing with a C library that has no such setting.
void TuneHeap();

}  // namespace tv
