/*
 * Passes collider changes on to PhysicsWorld. Enabling and disabling enter and leave the world; a
 * setter stores its field and calls Refresh, which only marks the collider dirty, so several
 * changes in a row can share one rebuild. Reads that depend on the world call Flush to apply
 * pending changes before they answer. Describe reports the current fields unscaled, in the
 * object's local space.
 */
#include "platform/physics/collider.h"

#include "platform/physics/world_internal.h"

namespace Engine {

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

// state_ is destroyed after this body runs, so the world can still use it during Forget.
Collider::~Collider() { PhysicsWorld::Get().Forget(this); }

void Collider::OnEnable() { PhysicsWorld::Get().Enter(this); }

void Collider::OnDisable() { PhysicsWorld::Get().Leave(this); }

void Collider::Refresh() {
  // Out of the world there is nothing to rebuild; the new value waits in its field for Describe.
  if (state_->inWorld) PhysicsWorld::Get().MarkDirty(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Flushes only when this collider itself has a pending change, unlike bounds() and
  // ClosestPoint(), which flush every time.
  if (state_->dirty) PhysicsWorld::Get().Flush();
  return state_->body;
}

Bounds Collider::bounds() const {
  PhysicsWorld::Get().Flush();
  return PhysicsWorld::Get().BoundsOf(*this);
}

Vector3 Collider::ClosestPoint(Vector3 point) const {
  PhysicsWorld::Get().Flush();
  return PhysicsWorld::Get().ClosestPointOn(*this, point);
}

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  Refresh();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  Refresh();
}

ShapeDescription BoxCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Box;
  d.center = center_;
  d.size = size_;
  return d;
}

void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  Refresh();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Refresh();
}

ShapeDescription SphereCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Sphere;
  d.center = center_;
  d.radius = radius_;
  return d;
}

void CapsuleCollider::SetCenter(Vector3 center) {
  center_ = center;
  Refresh();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  Refresh();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  Refresh();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
  direction_ = direction;
  Refresh();
}

ShapeDescription CapsuleCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Capsule;
  d.center = center_;
  d.radius = radius_;
  d.height = height_;
  d.direction = direction_;
  return d;
}

void MeshCollider::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  Refresh();
}

ShapeDescription MeshCollider::Describe() const {
  ShapeDescription d;
  d.kind = ShapeDescription::Kind::Convex;
  // Borrowed, not copied: the description must not outlive this collider.
  d.vertices = &vertices_;
  return d;
}

}  // namespace Engine
