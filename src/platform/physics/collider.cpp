#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_body_internal.h"
#include "platform/physics/physics_tuning.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace tv {

namespace {
// A usable length: finite and positive, else the fallback (with a warning naming the value).
float SaneLength(float v, float fallback, const char* what) {
  if (std::isfinite(v) && v > 0) return v;
  Log::Warning(std::string("collider ") + what + " must be a positive length; using " + std::to_string(fallback));
  return fallback;
}

// Margins eat into a convex shape: keep them below a fifth of its thinnest half extent.
float MarginFor(float minHalf) { return std::min(physics_tuning::kConvexMargin, 0.2f * minHalf); }
}  // namespace

Collider::Collider()
    : friction_(physics_tuning::kDefaultFriction), bounciness_(physics_tuning::kDefaultBounciness) {}

Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), friction_(other.friction_), bounciness_(other.bounciness_),
      rollingFriction_(other.rollingFriction_) {}

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

void Collider::SetCenter(Vec3 c) {
  center_ = c;
  MarkShapeDirty();
}

void Collider::SetFriction(float f) {
  friction_ = std::isfinite(f) ? std::max(0.0f, f) : physics_tuning::kDefaultFriction;
  if (world_) world_->SurfaceChanged(this);
}

void Collider::SetBounciness(float b) {
  bounciness_ = std::isfinite(b) ? std::clamp(b, 0.0f, 1.0f) : physics_tuning::kDefaultBounciness;
  if (world_) world_->SurfaceChanged(this);
}

void Collider::SetRollingFriction(float f) {
  rollingFriction_ = std::isfinite(f) ? std::max(0.0f, f) : 0.0f;
  if (world_) world_->SurfaceChanged(this);
}

void Collider::MarkShapeDirty() {
  shapeDirty_ = true;
  if (world_) world_->MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (world_) return attached_;
  // Outside the world: look it up the way the world will.
  for (const Transform* t = gameObject() ? &gameObject()->transform() : nullptr; t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

GameObject* Collider::ownerObject() const {
  Rigidbody* rb = attachedRigidbody();
  return rb ? rb->gameObject() : gameObject();
}

void Collider::OnEnable() {
  if (world_) return;
  if (auto* w = engine().Get<PhysicsWorld>()) w->Register(this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
  if (world_) world_->Unregister(this);
}

// --- shapes ---

void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  MarkShapeDirty();
}

std::unique_ptr<ColliderShape> BoxCollider::BuildShape(Vec3 scale) {
  const Vec3 half(SaneLength(size_.x * scale.x, 1, "box size x") * 0.5f,
                  SaneLength(size_.y * scale.y, 1, "box size y") * 0.5f,
                  SaneLength(size_.z * scale.z, 1, "box size z") * 0.5f);
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  box->setMargin(MarginFor(std::min({half.x, half.y, half.z})));
  return ColliderShape::Of(std::move(box));
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeDirty();
}

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(Vec3 scale) {
  const float s = std::max({scale.x, scale.y, scale.z});
  return ColliderShape::Of(std::make_unique<btSphereShape>(SaneLength(radius_ * s, 0.5f, "sphere radius")));
}

void CylinderCollider::SetRadius(float r) {
  radius_ = r;
  MarkShapeDirty();
}

void CylinderCollider::SetHeight(float h) {
  height_ = h;
  MarkShapeDirty();
}

std::unique_ptr<ColliderShape> CylinderCollider::BuildShape(Vec3 scale) {
  const float r = SaneLength(radius_ * std::max(scale.x, scale.z), 0.5f, "cylinder radius");
  const float halfH = SaneLength(height_ * scale.y, 1, "cylinder height") * 0.5f;
  auto cyl = std::make_unique<btCylinderShape>(btVector3(r, halfH, r));
  cyl->setMargin(MarginFor(std::min(r, halfH)));
  return ColliderShape::Of(std::move(cyl));
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  MarkShapeDirty();
}

namespace {

// The unscaled tree of one triangle mesh, shared by every collider (at every scale) that uses the
// mesh: the bowl's shell comes and goes each time the bowl is put back, and building a tree of
// its triangles each time was a good part of a covered turn's cost.
struct MeshShape {
  std::weak_ptr<const TriangleMesh> mesh;    // its colliders keep it, and the vertices the tree reads
  std::vector<int> indices;                  // the usable triangles' indices
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> tree;
  size_t skipped = 0;
};

std::shared_ptr<MeshShape> SharedMeshShape(const std::shared_ptr<const TriangleMesh>& mesh) {
  // Kept while the mesh lives, so a collider switched off and on again finds its tree.
  static std::map<const TriangleMesh*, std::shared_ptr<MeshShape>> cache;
  std::erase_if(cache, [](auto& e) { return e.second->mesh.expired(); });
  auto& slot = cache[mesh.get()];
  if (slot && slot->mesh.lock() == mesh) return slot;

  auto built = std::make_shared<MeshShape>();
  built->mesh = mesh;
  const size_t n = mesh->vertices.size();
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    if (a >= n || b >= n || c >= n) {
      ++built->skipped;
      continue;
    }
    built->indices.insert(built->indices.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
  }
  if (!built->indices.empty()) {
    static_assert(sizeof(Vec3) == 3 * sizeof(float), "vertices are read as packed floats");
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(built->indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(built->indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(n);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    built->arrays = std::make_unique<btTriangleIndexVertexArray>();
    built->arrays->addIndexedMesh(part, PHY_INTEGER);
    built->tree = std::make_unique<btBvhTriangleMeshShape>(built->arrays.get(), true);
    built->tree->setMargin(physics_tuning::kMeshMargin);
  }
  slot = built;
  return built;
}

}  // namespace

std::unique_ptr<ColliderShape> MeshCollider::BuildShape(Vec3 scale) {
  if (!mesh_ || mesh_->indices.size() < 3) {
    Log::Warning("MeshCollider on \"" + gameObject()->name() + "\" has no triangles");
    return nullptr;
  }
  std::shared_ptr<MeshShape> shared = SharedMeshShape(mesh_);
  if (shared->skipped)
    Log::Warning("MeshCollider on \"" + gameObject()->name() + "\": " + std::to_string(shared->skipped) +
                 " triangles name missing vertices and were left out");
  if (!shared->tree) return nullptr;
  // A scaled view of the shared tree: nothing of the mesh is copied or searched again.
  auto shape = std::make_unique<btScaledBvhTriangleMeshShape>(shared->tree.get(), ToBt(scale));
  shape->setMargin(physics_tuning::kMeshMargin);
  return ColliderShape::Of(
      std::move(shape),
      std::make_shared<std::pair<std::shared_ptr<MeshShape>, std::shared_ptr<const TriangleMesh>>>(shared, mesh_));
}

}  // namespace tv
