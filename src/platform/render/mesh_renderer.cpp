/*
 * Keeps the program-wide list of sorting layer names, and gives a renderer private material copies
 * on request. material() and materials() replace a shared pointer in sharedMaterials with a copy
 * and record it in ownCopies_, which is how Owns later tells private from shared. Because the copy
 * sits in the slot itself, sharedMaterial() returns it from then on.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

namespace tv {

namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> backToFront) {
  // GetLayerValueFromName falls back on "Default", so the list must hold it: {"Mat", "Cards"}
  // becomes {"Default", "Mat", "Cards"}.
  if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
    backToFront.insert(backToFront.begin(), "Default");
  Layers() = std::move(backToFront);
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  const auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
  return static_cast<int>(it - l.begin());
}

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o), sharedMaterials(o.sharedMaterials), castShadows(o.castShadows),
      receiveShadows(o.receiveShadows), sortingLayerName(o.sortingLayerName), sortingOrder(o.sortingOrder),
      drawnOverEverything(o.drawnOverEverything) {
  // Ownership is looked up in o, because this object's own ownCopies_ starts empty.
  for (auto& m : sharedMaterials)
    if (o.Owns(m)) m = MakeOwnCopy(m);
}

bool MeshRenderer::Owns(const MaterialPtr& m) const {
  return m && std::find(ownCopies_.begin(), ownCopies_.end(), m) != ownCopies_.end();
}

MaterialPtr MeshRenderer::MakeOwnCopy(const MaterialPtr& m) {
  auto copy = m ? std::make_shared<Material>(*m) : std::make_shared<Material>();
  ownCopies_.push_back(copy);
  return copy;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = std::move(m);
}

MaterialPtr MeshRenderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
  if (!Owns(sharedMaterials[0])) sharedMaterials[0] = MakeOwnCopy(sharedMaterials[0]);
  return sharedMaterials[0];
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
  // A shared material assigned to two slots becomes two separate copies, one per slot.
  for (auto& m : sharedMaterials)
    if (!Owns(m)) m = MakeOwnCopy(m);
  // Forget copies that are no longer assigned.
  std::erase_if(ownCopies_, [&](const MaterialPtr& c) {
    return std::find(sharedMaterials.begin(), sharedMaterials.end(), c) == sharedMaterials.end();
  });
  return sharedMaterials;
}

}  // namespace tv
