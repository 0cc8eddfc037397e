#include "assets/table_assets.h"

#include <functional>
#include <string>
#include <vector>

#include "assets/banknotes.h"
#include "assets/meshes.h"
#include "assets/parallel_jobs.h"
#include "assets/sounds.h"
#include "assets/textures.h"
#include "platform/render/resources.h"

namespace tv {

namespace {

TableAssets Build() {
  TableAssets a;
  // The pictures and the sounds are made side by side, the dearest first; the meshes are quick.
  // Sounds stay on one worker: clips number themselves as they are made.
  std::vector<std::function<void()>> jobs{
      [&] { a.felt = MakeFeltMatTexture(); },
      [&] {
        a.seedClick = MakeSeedClickSound();
        a.bowlOpen = MakeBowlOpenSound();
        a.bowlClose = MakeBowlCloseSound();
        a.twist = MakeTwistSound();
        a.handTap = MakeHandTapSound();
        a.noteMove = MakeNoteMoveSound();
        a.noteLand = MakeNoteLandSound();
        a.win = {MakeWinJingle(0), MakeWinJingle(1)};
        a.lose = {MakeLoseJingle(0), MakeLoseJingle(1)};
        a.music = MakeTableMusic(12);
      },
      [&] { a.wood = MakeWoodTexture(); },
      [&] { a.plate = MakePlateTexture(); },
      [&] { a.bowlOuter = MakeBowlOuterTexture(); },
  };
  for (size_t i = 0; i < kNoteValues.size(); ++i)
    for (size_t side = 0; side < 2; ++side)
      jobs.emplace_back([&a, i, side] { a.notes[i][side] = MakeBanknoteTexture(kNoteValues[i], side == 1); });
  jobs.insert(jobs.end(), {
                              [&] { a.bowlInner = MakeBowlInnerTexture(); },
                              [&] { a.seedRed = MakeSeedFaceTexture(true); },
                              [&] { a.seedWhite = MakeSeedFaceTexture(false); },
                              [&] { a.skin = MakeSkinTexture(); },
                              [&] { a.panel = MakePanelTexture(); },
                              [&] { a.glow = MakeRadialTexture(); },
                              [&] { a.sparkle = MakeSparkleTexture(); },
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
