/*
 * Turns an object about Z from a spin kept in degrees per second. Step adds the stored torque,
 * applies drag and writes the new angle through SetRotation, which remembers the rotation it left
 * on the transform. If the next Step finds another rotation there, it takes its angle from the
 * transform.
 */
#include "platform/physics/rigidbody2d.h"

#include "platform/physics/world_internal.h"

namespace Engine {

namespace {
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
}  // namespace

Rigidbody2D::~Rigidbody2D() { PhysicsWorld::Get().Leave(this); }

void Rigidbody2D::OnEnable() {
  rotation_ = transform()->eulerAngles().z;
  hasWritten_ = false;
  PhysicsWorld::Get().Enter(this);
}

void Rigidbody2D::OnDisable() { PhysicsWorld::Get().Leave(this); }

void Rigidbody2D::SetRotation(float degrees) {
  rotation_ = degrees;
  transform()->SetRotation(Quaternion::Euler(0, 0, rotation_));
  // Read back from the transform, so that Same can compare exactly.
  written_ = transform()->rotation();
  hasWritten_ = true;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (mode == ForceMode2D::Force)
    pendingTorque_ += torque;
  else
    angularVelocity_ += torque / std::max(1e-4f, inertia_) * Mathf::Rad2Deg;
}

void Rigidbody2D::Step(float dt) {
  Transform* t = transform();
  // Otherwise the angle is kept unwrapped: 350 plus 20 is 370.
  if (hasWritten_ && !Same(t->rotation(), written_)) rotation_ = t->eulerAngles().z;  // turned by code
  // Content may hold any number: some inertia always, and drag only slows.
  angularVelocity_ += pendingTorque_ / std::max(1e-4f, inertia_) * dt * Mathf::Rad2Deg;
  // A force lasts one step only.
  pendingTorque_ = 0.0f;
  angularVelocity_ /= 1.0f + std::max(0.0f, angularDrag_) * dt;
  SetRotation(rotation_ + angularVelocity_ * dt);
}

}  // namespace Engine
