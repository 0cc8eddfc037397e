#pragma once
// Every procedural asset of the table, made once per process on first use. Making them also
// registers the note-value pictures "Before1" ... "Before100" in the resource store (again on every
// call, so a store that was cleared gets them back).
#include <array>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace tv {

struct TableAssets {
  // Pictures.
  TexturePtr wood, felt, plate, bowlOuter, bowlInner, seedRed, seedWhite, skin, panel, glow, sparkle;
  /// notes[i][0] is the front ("Before") of kNoteValues[i], notes[i][1] its back ("After").
  std::array<std::array<TexturePtr, 2>, 5> notes;
  // Shapes.
  MeshPtr plateMesh, bowlMesh, seedMesh, noteMesh, heldNoteMesh;
  std::shared_ptr<TriangleMesh> bowlInnerShell, bowlOuterCollider, plateCollider;
  // Sounds.
  std::shared_ptr<AudioClip> seedClick, bowlOpen, bowlClose, twist, handTap, noteMove, noteLand;
  std::array<std::shared_ptr<AudioClip>, 2> bowlOnFelt;  ///< the bowl set down on the mat
  std::array<std::shared_ptr<AudioClip>, 2> win, lose;
  std::shared_ptr<AudioClip> music;

  /// The note picture of a value and side, nullptr for a value the table does not use.
  TexturePtr Note(int value, bool back) const;
};

/// Starts building the table's assets (reading them from the cache folder when kept) on a worker,
/// so a launch has them ready by the time its window and GL have opened; GetTableAssets() waits
/// for that build. Call from the main thread once the cache folder is set; later calls do nothing.
/// `behindFrames`: nothing waits for them yet (a menu shows), so the build runs below the frames'
/// threads (LowerThisThreadsPriority).
void PrepareTableAssetsInBackground(bool behindFrames = false);
/// Ends the background build (no further picture or sound is started; the ones under way finish)
/// and waits for it. Called before the program ends, while everything the builder uses still
/// stands; a later GetTableAssets() builds anew.
void StopTableAssetsWork();
/// The build PrepareTableAssetsInBackground() started has finished, so GetTableAssets() will not
/// wait (never waits itself; false before the build has started).
bool TableAssetsReady();
/// The shared assets (built on the first call; later calls return the same ones).
const TableAssets& GetTableAssets();
/// Registers "Before<value>" for every note value in the resource store.
void RegisterNotePictures(const TableAssets& assets);

}  // namespace tv
