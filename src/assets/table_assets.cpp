#include "assets/table_assets.h"

#include <string>

#include "assets/banknotes.h"
#include "assets/meshes.h"
#include "assets/sounds.h"
#include "assets/textures.h"
#include "platform/render/resources.h"

namespace tv {

namespace {

TableAssets Build() {
  TableAssets a;
  a.wood = MakeWoodTexture();
  a.felt = MakeFeltMatTexture();
  a.plate = MakePlateTexture();
  a.bowlOuter = MakeBowlOuterTexture();
  a.bowlInner = MakeBowlInnerTexture();
  a.seedRed = MakeSeedFaceTexture(true);
  a.seedWhite = MakeSeedFaceTexture(false);
  a.skin = MakeSkinTexture();
  a.panel = MakePanelTexture();
  a.glow = MakeRadialTexture();
  a.sparkle = MakeSparkleTexture();
  for (size_t i = 0; i < kNoteValues.size(); ++i)
    for (int side = 0; side < 2; ++side) a.notes[i][static_cast<size_t>(side)] = MakeBanknoteTexture(kNoteValues[i], side == 1);

  a.plateMesh = MakePlateMesh();
  a.bowlMesh = MakeBowlMesh();
  a.seedMesh = MakeSeedMesh();
  a.noteMesh = MakeBanknoteMesh();
  a.heldNoteMesh = MakeHeldNoteMesh();
  a.bowlInnerShell = MakeBowlInnerShell();
  a.plateCollider = MakePlateRimCollider();
  a.bowlOuterCollider = MakeBowlOuterCollider();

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
