#pragma once
// The page overlay's protocol, spelled once: every scene's overlay is an animation state machine
// that ChangeEffect drives. It rests covered (kChangePageBlurCloseIdle) or open
// (kChangePageBlurOpenIdle); kOpenPage fades the cover away, kClosePage fades it back in before a
// scene change. kBlurOpen and kBlurClose are accepted and may be left without transitions.
namespace tv::page {

// Triggers.
inline constexpr char kOpenPage[] = "OpenPage";
inline constexpr char kClosePage[] = "ClosePage";
inline constexpr char kBlurOpen[] = "BlurOpen";
inline constexpr char kBlurClose[] = "BlurClose";

// Resting states: covered, and open (the page transition is done).
inline constexpr char kChangePageBlurCloseIdle[] = "ChangePageBlurCloseIdle";
inline constexpr char kChangePageBlurOpenIdle[] = "ChangePageBlurOpenIdle";

}  // namespace tv::page
