#include "assets/table_assets.h"

#include <functional>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "assets/banknotes.h"
#include "assets/meshes.h"
#include "assets/parallel_jobs_internal.h"
#include "assets/texture_cache.h"
#include "assets/sounds.h"
#include "assets/textures.h"
#include "platform/core/thread_priority.h"
#include "platform/render/resources.h"

namespace tv {

namespace {

// The pictures the table's first frame shows have their mipmap levels made here, on the thread
// that reads or makes them, rather than when that frame uploads them (about 10 ms of it). The
// others are left to the upload: levels made ahead would wait in memory until they are drawn.
TexturePtr WithMipLevels(TexturePtr t) {
  if (t && t->filterMode == FilterMode::Trilinear) t->PrepareMipLevels();
  return t;
}

// Set while the program ends: the builder starts nothing more and its result is not kept.
std::atomic<bool> g_stopping{false};

TableAssets Build() {
  TableAssets a;
  // The pictures and the sounds (or their copies kept by an earlier launch) are made side by side,
  // the dearest first; the meshes are quick.
  std::vector<std::function<void()>> jobs{
      [&] { a.felt = WithMipLevels(CachedTexture("felt", [] { return MakeFeltMatTexture(); })); },
      [&] { a.music = CachedClip("table-music", [] { return MakeTableMusic(12); }); },
      [&] {
        a.win = {CachedClip("win-0", [] { return MakeWinJingle(0); }), CachedClip("win-1", [] { return MakeWinJingle(1); })};
      },
      [&] {
        a.lose = {CachedClip("lose-0", [] { return MakeLoseJingle(0); }),
                  CachedClip("lose-1", [] { return MakeLoseJingle(1); })};
      },
      [&] {
        a.seedClick = CachedClip("seed-click", MakeSeedClickSound);
        a.bowlOpen = CachedClip("bowl-open", MakeBowlOpenSound);
        a.bowlClose = CachedClip("bowl-close", MakeBowlCloseSound);
        a.twist = CachedClip("twist", MakeTwistSound);
        a.handTap = CachedClip("hand-tap", MakeHandTapSound);
        a.noteMove = CachedClip("note-move", MakeNoteMoveSound);
        a.noteLand = CachedClip("note-land", MakeNoteLandSound);
        a.bowlOnFelt = {CachedClip("bowl-on-felt-0", [] { return MakeBowlOnFeltSound(0); }),
                        CachedClip("bowl-on-felt-1", [] { return MakeBowlOnFeltSound(1); })};
      },
      [&] { a.wood = WithMipLevels(CachedTexture("wood", [] { return MakeWoodTexture(); })); },
      [&] { a.plate = WithMipLevels(CachedTexture("plate", [] { return MakePlateTexture(); })); },
      [&] { a.bowlOuter = WithMipLevels(CachedTexture("bowl-outer", [] { return MakeBowlOuterTexture(); })); },
  };
  // Most notes are first seen long after the table opens (staked, or won): their kept copies are
  // read when first drawn. The one in the hand is read at once, with its mipmap levels.
  for (size_t i = 0; i < kNoteValues.size(); ++i)
    for (size_t side = 0; side < 2; ++side)
      jobs.emplace_back([&a, i, side] {
        const int value = kNoteValues[i];
        const bool inHand = i == 0 && side == 0;  // the note in the hand: on the first frame
        a.notes[i][side] = CachedTexture("note-" + std::to_string(value) + (side ? "-back" : "-front"),
                                         [&] { return MakeBanknoteTexture(value, side == 1); },
                                         inHand ? KeptRead::Now : KeptRead::WhenPainted);
        if (inHand) WithMipLevels(a.notes[i][side]);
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
  RunJobs(jobs, &g_stopping);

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

namespace {

std::mutex g_buildLock;
std::unique_ptr<const TableAssets> g_built;  // one build, whichever thread asks first

const TableAssets& Built() {
  const std::lock_guard<std::mutex> lock(g_buildLock);
  if (!g_built) {
    TableAssets a = Build();
    if (g_stopping) {
      static const TableAssets none;  // a build cut short is not kept: asked again, it runs again
      return none;
    }
    g_built = std::make_unique<const TableAssets>(std::move(a));
  }
  return *g_built;
}

}  // namespace

std::future<void>& Preparing() {
  static std::future<void> f;
  return f;
}

void StopTableAssetsWork() {
  std::future<void>& f = Preparing();
  if (!f.valid()) return;
  // What the builder's jobs use (the caption font, the picture cache folder, the sounds' tables)
  // lives in objects the program's exit destroys: the builder must be done before that begins.
  g_stopping = true;
  f.wait();
  f = {};
  g_stopping = false;
}

void PrepareTableAssetsInBackground(bool behindFrames) {
  std::future<void>& f = Preparing();
  if (!f.valid())
    f = std::async(std::launch::async, [behindFrames] {
      if (behindFrames) LowerThisThreadsPriority();  // its helper threads inherit it
      Built();
    });
}

bool TableAssetsReady() {
  std::future<void>& f = Preparing();
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const TableAssets& GetTableAssets() {
  const TableAssets& assets = Built();
  RegisterNotePictures(assets);
  return assets;
}

}  // namespace tv
