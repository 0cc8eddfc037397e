#pragma once
// The table's numbers in one place, each with its unit: distances in world units (a seed is about
// one unit wide; the table centre is the origin), masses in the engine's units, times in seconds,
// volumes as factors of the player's volume setting, money in whole dollars.
#include <cstddef>

#include "platform/core/math.h"
#include "storage/money_amounts.h"

namespace tv {

// --- Where the bowl is ---

/// The bowl is open once it is this far from the table centre, measured flat (height ignored).
inline constexpr float kBowlOpenRadius = 2.5f;
inline constexpr float kBowlOpenRadiusSq = kBowlOpenRadius * kBowlOpenRadius;  // 6.25
/// Squared flat distance of a bowl position from the table centre.
inline float BowlDistanceSq(Vec3 bowl) { return bowl.x * bowl.x + bowl.z * bowl.z; }
/// Open for the result: at least kBowlOpenRadius away, held or set aside. The frame loop reads
/// the seeds of an open bowl.
inline constexpr bool IsBowlOpen(float d2) { return d2 >= kBowlOpenRadiusSq; }
/// Over the plate: within kBowlOpenRadius. A release here puts the bowl back (closed), anywhere
/// else sets it aside. Exactly on the circle both hold: the frame that releases the bowl there
/// has already read it as open, and the release still puts it back.
inline constexpr bool IsBowlOverPlate(float d2) { return d2 <= kBowlOpenRadiusSq; }

// --- Touch ---

/// The pointer's ray hits only colliders on this layer (the bowl, the plate, the seeds, the mat
/// and the hand), within kTouchRayLength of the camera.
inline constexpr int kTouchLayer = 9;
inline constexpr int kTouchMask = 1 << kTouchLayer;  // 512
inline constexpr float kTouchRayLength = 50;

/// Upward force per unit of shake strength on each seed, acting for one physics step.
inline constexpr float kShakeForce = 700;
/// The second push 0.1 s after a shake: a force drawn per seed from this range.
inline constexpr float kShakeSecondPushMin = 500;
inline constexpr float kShakeSecondPushMax = 700;
/// Gravity while the bowl covers the plate: about six times normal, so seeds settle fast.
inline constexpr float kShakeGravity = -60;

/// Seed masses: light under the covered bowl (the shake throws them), heavy once uncovered (the
/// player's drags and the tilt move them, the bowl does not push them around).
inline constexpr float kSeedMassCovered = 1;
inline constexpr float kSeedMassOpen = 100;
/// A seed's weight lies in its hard rim: its moments of inertia across its face are those of a
/// ring (1.9 times a uniform disc's), so a seed set spinning keeps turning as it lands instead of
/// dropping back on the face it left. Local axes; y is the seed's axis.
inline const Vec3 kSeedInertiaScale{1.9f, 1.0f, 1.9f};
/// For this long after a shake's first push the seeds spring off the bowl's inside, the plate's
/// floor and each other (bounciness, multiplied per contact); then every surface is dead again
/// and the seeds settle well before the bowl can be lifted.
inline constexpr float kShakeLivelySeconds = 0.5f;
inline constexpr float kSeedBounceLively = 1.0f;
inline constexpr float kShellBounceLively = 1.0f;
inline constexpr float kFloorBounceLively = 0.9f;
/// Once the surfaces are dead the seeds also resist rolling and turning in place (0 none): a seed
/// thrown onto its rim settles on a face near where it landed instead of running on like a coin
/// into the bowl's wall. While lively they roll freely.
inline constexpr float kSeedRollingFrictionSettled = 0.1f;
/// A seed laid flat when the bowl is lifted lies at most this far from the plate's centre: one
/// that came to rest leaning on the bowl's wall would otherwise lie with its rim in the wall (and be
/// pushed out through it when the bowl comes back).
inline constexpr float kSeedFlatRadius = 4.4f;
/// Height of a dragged seed above the table, and how far from the centre it may be dragged.
inline constexpr float kSeedDragHeight = 1.025f;
inline constexpr float kSeedDragRadius = 4.5f;

/// Where new banknotes appear and where notes taken back return; notes lie at this height.
inline const Vec3 kWalletSpot{-12.5f, 0.5f, 9};
inline constexpr float kNoteHeight = 0.5f;
/// Where lost notes are swept to, and where the table's own sounds play.
inline const Vec3 kTableCentre{0, 0, 0};
/// The result effect shown on the result panel stands here, in world space.
inline const Vec3 kResultEffectSpot{0, 0, -5};
/// A note lands up to this far from the finger along each table axis, drawn at random.
inline constexpr float kNoteScatter = 1.5f;
/// The side-bet spots along the mat's near edge (z = -10), left to right FOUR WHITE, FOUR RED,
/// THREE WHITE, THREE RED: each this wide and deep, their middles at these x and at kSideSpotZ;
/// the outer ones stay clear of the results board and of the buttons on the right.
inline constexpr float kSideSpotWidth = 5.6f;
inline constexpr float kSideSpotDepth = 2.1f;
inline constexpr float kSideSpotZ = -8.75f;
inline constexpr float kSideSpotX[4] = {-9.0f, -3.0f, 3.0f, 9.0f};
/// The spots' edge towards the plate: while they are on, EVEN and ODD notes keep beyond it by
/// half a note's depth.
inline constexpr float kSideSpotsFarEdge = kSideSpotZ + kSideSpotDepth / 2;
inline constexpr float kNoteHalfDepth = 0.8f;
/// A note laid on a side-bet spot lands up to this far from the spot's middle (the spots are
/// small: the scatter keeps a note on its spot).
inline constexpr float kSideNoteScatterX = 0.9f;
inline constexpr float kSideNoteScatterZ = 0.25f;
/// A note sent away (swept or taken back) is removed this long after, seconds.
inline constexpr float kNoteRemoveDelay = 0.5f;

// --- Money ---

/// Notes a side holds at most from ordinary staking: a side holding kMaxNotesPerSide or more
/// refuses the next stake and opens the bet-limit box instead.
inline constexpr size_t kMaxNotesPerSide = 100;
inline constexpr bool IsSideFull(size_t notes) { return notes >= kMaxNotesPerSide; }
/// CreateBet itself places nothing only beyond the limit, so an all-in spread that starts below
/// it may lay one note past it.
inline constexpr bool IsPastNoteLimit(size_t notes) { return notes > kMaxNotesPerSide; }
// The grant and the reward: storage/money_amounts.h.
/// After a refused save (a full disk, a file locked by another program), seconds until the money
/// in play is stored again; frames go on meanwhile.
inline constexpr float kSaveRetryEvery = 1.0f;
/// Seconds the table shows that the store was found damaged (and recovered, or kept aside).
inline constexpr float kStoreNoticeTime = 8.0f;

// --- Times, seconds ---

/// Hold-repeat period of staking: a held finger lays one note per period.
inline constexpr float kStakeRepeat = 0.25f;
/// The second push of a shake follows the first by this long.
inline constexpr float kShakeSecondPushDelay = 0.1f;
/// A second press of the clear-bets button within this long of the first takes every note back.
inline constexpr float kDoublePressWindow = 0.5f;
/// The result panel shows this long; an empty wallet's box follows kOutOfMoneyBoxDelay later.
inline constexpr float kResultPanelTime = 1.5f;
inline constexpr float kOutOfMoneyBoxDelay = 0.5f;
/// Seconds a notice over the mat stays (a refused stake, no video to show).
inline constexpr float kNoticeSeconds = 2.5f;
/// After a win the hand waves this long before returning to rest.
inline constexpr float kHandWaveTime = 2;
/// A hand tap changes the note picture this long after, and the hand rests kHandRestDelay later.
inline constexpr float kNotePictureDelay = 0.25f;
inline constexpr float kHandRestDelay = 0.5f;
/// Box housekeeping: a sweep every kBoxSweepPeriod deactivates a box found closed
/// kBoxDisableDelay earlier; the backdrop goes kBackdropOffDelay after a box closes.
inline constexpr float kBoxSweepPeriod = 1;
inline constexpr float kBoxDisableDelay = 1;
inline constexpr float kBackdropOffDelay = 1;
/// "Exit" quits this long after the box starts closing.
inline constexpr float kExitDelay = 0.5f;

// --- Following the finger, and volumes ---

/// Per frame, a lifted bowl closes this share of the way to the finger, the first held seed this.
inline constexpr float kBowlFollow = 0.5f;
inline constexpr float kSeedFollow = 0.1f;
/// Result sounds play at this share of the music volume, seed clicks at this share.
inline constexpr float kResultSoundVolume = 0.75f;
inline constexpr float kSeedClickVolume = 0.5f;
/// A note's own move sound plays at this share of the action volume.
inline constexpr float kNoteSoundVolume = 0.5f;

/// The bowl follows the finger at this height while lifted.
inline constexpr float kBowlLiftHeight = 6;
/// Degrees the held bowl has swung up about its far rim by the time it is open (bowl_lift.h).
inline constexpr float kBowlLiftTilt = 80;
/// Units the held bowl's shape rises above the held height by then.
inline constexpr float kBowlLiftRaise = 1;
/// How much of the swing always goes away from the player, whichever way the bowl is drawn.
inline constexpr float kBowlLiftAwayBias = 0.6f;
/// A bowl let go open but still partly over the plate glides out to this distance from the
/// plate's centre before it is set down, so that level on the table it covers none of the plate
/// (the plate's outer edge, 5.9, plus the bowl's rim, 5.75, and a little room).
inline constexpr float kBowlSetAsideRadius = 12;
/// The bowl set aside on the table: a box collider and a falling rigid body.
inline const Vec3 kBowlBoxSize{12, 6, 12};
inline const Vec3 kBowlBoxCenter{0, 4.5f, 0};
inline constexpr float kBowlMass = 100;
inline constexpr float kBowlDrag = 1;
inline constexpr float kBowlAngularDrag = 0.5f;
inline const Vec3 kBowlDropVelocity{0, -25, 0};

}  // namespace tv
