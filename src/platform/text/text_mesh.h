#pragma once
// TextMesh: text standing in the 3D scene. It lays its text out with the game font and keeps the
// Mesh of the MeshFilter on its object up to date (adding a MeshFilter and a MeshRenderer when the
// object has none); the renderer draws it like any other mesh, one sub-mesh per atlas page, with
// the renderer's materials textured by the pages.
//
// Size: one font pixel is characterSize x kUnitsPerPixel world units, so fontSize only sets how
// sharp the glyphs are rasterised, and characterSize scales the whole text.
//
// Fields are plain: the mesh is laid out again whenever any of them (or the font's atlas) has
// changed since the last build. Refresh() does that; it runs at Start, at every Update, and, for
// changes made later in the frame, through TextMeshUpdater (a subsystem to add before the renderer).
#include <string>

#include "platform/core/component.h"
#include "platform/core/subsystem.h"
#include "platform/render/mesh.h"
#include "platform/text/text_layout.h"

namespace tv {

class MeshFilter;
class MeshRenderer;

class TextMesh : public Component {
  TV_COMPONENT(TextMesh)
 public:
  /// World units per font pixel at characterSize 1.
  static constexpr float kUnitsPerPixel = 0.1f;

  TextMesh() = default;
  /// A copy keeps the field values and builds a mesh of its own.
  TextMesh(const TextMesh& o);

  std::string text;
  /// nullptr uses the game font (Font::Default()).
  FontPtr font;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  /// Scales the whole text (see kUnitsPerPixel).
  float characterSize = 1;
  /// Pixel size glyphs are rasterised at; 0 = the font's default size.
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  /// A tab advances this many space widths.
  float tabSize = 4;
  /// Multiple of the font's line height between baselines.
  float lineSpacing = 1;
  /// Distance of the text plane from the object's origin along its Z axis, world units.
  float offsetZ = 0;
  /// Vertex colour of the text (rich-text colours replace it where they apply).
  Color color{1, 1, 1, 1};
  /// Vni texts are decoded to Unicode first.
  TextEncoding encoding = TextEncoding::Unicode;

  void Awake() override;
  void Enroll(bool joining) override;
  void Start() override { Refresh(); }
  void Update() override { Refresh(); }

  /// Builds the mesh again if a field or the atlas changed. True when it did.
  bool Refresh();
  /// The mesh shown (also in the object's MeshFilter).
  const MeshPtr& mesh() const { return mesh_; }
  /// The last layout, in the object's local units.
  const TextLayoutResult& layout() const { return layout_; }
  /// The layout settings the fields stand for.
  TextSettings Settings() const;

 private:
  void Attach();
  /// The fields still stand for the settings of the last build.
  bool MatchesBuilt() const;
  void UpdateMaterials(MeshRenderer& renderer, const std::vector<TexturePtr>& pages);

  MeshPtr mesh_;
  Ref<MeshFilter> filter_;
  MeshFilter* filterSeen_ = nullptr;  // what filter_ points to, read while filter_ has not expired
  TextSettings built_;
  float builtOffsetZ_ = 0;
  bool hasBuilt_ = false;
  TextLayoutResult layout_;
};

/// Refreshes every active TextMesh after the frame's updates and again just before the 3D render,
/// so texts changed by other components or subsystems show the same frame.
class TextMeshUpdater : public Subsystem {
 public:
  void AfterUpdate(Engine& engine) override { RefreshAll(engine); }
  void Render(Engine& engine) override { RefreshAll(engine); }
  static void RefreshAll(Engine& engine);
};

}  // namespace tv
