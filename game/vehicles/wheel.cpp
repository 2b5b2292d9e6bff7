/*
 * Keeps a visible wheel model on the pose of a simulated wheel collider, and on breaking replaces
 * it with a copy that has its own rigidbody. Break disables the collider, which also ends the work
 * of UpdateVisual.
 */
#include "game/vehicles/wheel.h"

#include "platform/engine/world.h"
#include "platform/physics/collider.h"

#include <cmath>

namespace Tarnwick {

void Wheel::UpdateVisual() {
  if (!_wheelCollider || !_wheelCollider->enabled() || !_visual) return;
  Engine::Vector3 position;
  Engine::Quaternion rotation;
  _wheelCollider->GetWorldPose(position, rotation);
  _visual->SetRotation(rotation);
  // The collider's centre may lie away from this transform, so the pose is shifted by the gap
  // between them. When the two coincide the shift is zero.
  const Engine::Vector3 centre = _wheelCollider->transform()->TransformPoint(_wheelCollider->center());
  _visual->SetPosition(position + (transform()->position() - centre));
}

void Wheel::Break() {
  if (!_wheelCollider || !_visual) return;
  _wheelCollider->SetEnabled(false);
  Engine::GameObject* piece = Engine::Instantiate(_visual->gameObject(), _visual->parent());
  piece->transform()->SetPosition(_visual->position());
  piece->transform()->SetRotation(_visual->rotation());
  // A round tyre rolls away like a ball of its size.
  piece->AddComponent<Engine::SphereCollider>()->SetRadius(_wheelCollider->radius());
  auto* body = piece->AddComponent<Engine::Rigidbody>();
  body->SetMass(_wheelCollider->mass());
  // The sign of the local x tells the side of the car; exactly 0 counts as the right.
  const float side = transform()->localPosition().x < 0 ? -1.0f : 1.0f;
  const Engine::Vector3 outward =
      transform()->parent() ? transform()->parent()->TransformDirection({side, 0, 0}) : Engine::Vector3{side, 0, 0};
  // VelocityChange ignores the mass set above, so heavy and light wheels leave equally fast. The
  // backward push runs along the world's z axis, not the car's.
  body->AddForce(outward * kBreakOutward + Engine::Vector3::up() * kBreakUp - Engine::Vector3::forward() * kBreakBack,
                 Engine::ForceMode::VelocityChange);
  _visual->gameObject()->SetActive(false);
  _brokenWheel.Reset(body);
}

void Wheel::SetActiveDust(bool isEnabled) {
  // An unchanged state returns early, so repeated calls do not restart the particles.
  if (isEnabled == _isDustEnabled) return;
  _isDustEnabled = isEnabled;
  if (!_dust) return;
  if (isEnabled)
    _dust->Play();
  else
    _dust->Stop();
}

}  // namespace Tarnwick
