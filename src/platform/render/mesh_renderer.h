#pragma once
// The components that put a mesh on screen: MeshFilter holds the shape, MeshRenderer its
// materials (one per sub-mesh) and how it takes part in shadows and sorting.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace tv {

/// The named sorting layers of transparent surfaces, back to front. "Default" is always one of
/// them (first unless the list places it); an unknown name sorts as "Default".
class SortingLayer {
 public:
  static void SetLayers(std::vector<std::string> backToFront);
  /// Position of the layer in the list (0 = farthest back).
  static int GetLayerValueFromName(const std::string& name);
  static const std::vector<std::string>& layers();
};

class MeshFilter : public Component {
  TV_COMPONENT(MeshFilter)
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshPtr m) : mesh(std::move(m)) {}
  /// Shared between copies of the object.
  MeshPtr mesh;
};

class MeshRenderer : public Component {
  TV_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(MaterialPtr m) { sharedMaterials.push_back(std::move(m)); }
  /// A copy of an object gets its own list pointing at the same shared materials; private copies
  /// made by material() are copied again so the two objects never share them.
  MeshRenderer(const MeshRenderer& o);

  /// Materials as assigned, one per sub-mesh (the last one is reused for further sub-meshes).
  std::vector<MaterialPtr> sharedMaterials;

  /// The first shared material (nullptr when there is none).
  MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
  void SetSharedMaterial(MaterialPtr m);
  /// This renderer's own copy of its first material, made on the first request, so changing it
  /// changes no other object. With no material at all a default lit white one is made.
  MaterialPtr material();
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
  /// Private copies of every material (each made once).
  const std::vector<MaterialPtr>& materials();

  bool castShadows = true;
  bool receiveShadows = true;
  /// Transparent surfaces: a later sorting layer (see SortingLayer), then a higher order, draws on
  /// top; within the same layer and order the farther surface draws first.
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// Transparent surfaces only: drawn after every other surface and not hidden by anything nearer
  /// the camera (no depth test), in their own sorting order — writing that must stay readable
  /// whatever is set down on it, such as the stakes written on the mat.
  bool drawnOverEverything = false;

 private:
  bool Owns(const MaterialPtr& m) const;
  MaterialPtr MakeOwnCopy(const MaterialPtr& m);
  std::vector<MaterialPtr> ownCopies_;  // private copies handed out by material() / materials()
};

}  // namespace tv
