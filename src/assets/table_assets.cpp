#include "assets/table_assets.h"

#include <functional>
#include <string>
#include <vector>

#include "assets/banknotes.h"
#include "assets/meshes.h"
#include "assets/parallel_jobs_internal.h"
#include "assets/texture_cache.h"
#include "assets/sounds.h"
#include "assets/textures.h"
#include "platform/render/resources.h"

namespace tv {

namespace {

TableAssets Build() {
  TableAssets a;
  // The pictures (or their copies kept by an earlier launch) and the sounds are made side by side,
  // the dearest first; the meshes are quick.
  std::vector<std::function<void()>> jobs{
      [&] { a.felt = CachedTexture("felt", [] { return MakeFeltMatTexture(); }); },
      [&] { a.music = MakeTableMusic(12); },
      [&] {
        a.win = {MakeWinJingle(0), MakeWinJingle(1)};
        a.lose = {MakeLoseJingle(0), MakeLoseJingle(1)};
      },
      [&] {
        a.seedClick = MakeSeedClickSound();
        a.bowlOpen = MakeBowlOpenSound();
        a.bowlClose = MakeBowlCloseSound();
        a.twist = MakeTwistSound();
        a.handTap = MakeHandTapSound();
        a.noteMove = MakeNoteMoveSound();
        a.noteLand = MakeNoteLandSound();
        a.bowlOnFelt = {MakeBowlOnFeltSound(0), MakeBowlOnFeltSound(1)};
      },
      [&] { a.wood = CachedTexture("wood", [] { return MakeWoodTexture(); }); },
      [&] { a.plate = CachedTexture("plate", [] { return MakePlateTexture(); }); },
      [&] { a.bowlOuter = CachedTexture("bowl-outer", [] { return MakeBowlOuterTexture(); }); },
  };
  for (size_t i = 0; i < kNoteValues.size(); ++i)
    for (size_t side = 0; side < 2; ++side)
      jobs.emplace_back([&a, i, side] {
        const int value = kNoteValues[i];
        a.notes[i][side] = CachedTexture("note-" + std::to_string(value) + (side ? "-back" : "-front"),
                                         [&] { return MakeBanknoteTexture(value, side == 1); });
      });
  jobs.insert(jobs.end(), {
                              [&] { a.bowlInner = CachedTexture("bowl-inner", [] { return MakeBowlInnerTexture(); }); },
                              [&] { a.seedRed = CachedTexture("seed-red", [] { return MakeSeedFaceTexture(true); }); },
                              [&] { a.seedWhite = CachedTexture("seed-white", [] { return MakeSeedFaceTexture(false); }); },
                              [&] { a.skin = CachedTexture("skin", [] { return MakeSkinTexture(); }); },
                              [&] { a.panel = CachedTexture("panel", [] { return MakePanelTexture(); }); },
                              [&] { a.glow = CachedTexture("glow", [] { return MakeRadialTexture(); }); },
                              [&] { a.sparkle = CachedTexture("sparkle", [] { return MakeSparkleTexture(); }); },
                          });
  RunJobs(jobs);

  a.plateMesh = MakePlateMesh();
  a.bowlMesh = MakeBowlMesh();
  a.seedMesh = MakeSeedMesh();
  a.noteMesh = MakeBanknoteMesh();
  a.heldNoteMesh = MakeHeldNoteMesh();
  a.bowlInnerShell = MakeBowlInnerShell();
  a.plateCollider = MakePlateRimCollider();
  a.bowlOuterCollider = MakeBowlOuterCollider();

  return a;
}

}  // namespace

TexturePtr TableAssets::Note(int value, bool back) const {
  for (size_t i = 0; i < kNoteValues.size(); ++i)
    if (kNoteValues[i] == value) return notes[i][back ? 1 : 0];
  return nullptr;
}

void RegisterNotePictures(const TableAssets& assets) {
  for (int v : kNoteValues) Resources::Add("Before" + std::to_string(v), assets.Note(v, false));
}

const TableAssets& GetTableAssets() {
  static const TableAssets assets = Build();
  RegisterNotePictures(assets);
  return assets;
}

}  // namespace tv
