/*
 * Spins the model from the throw until the hit or a reset, with an endless tween that has the
 * model as its target. That target is how the other methods find and kill the spin, since no
 * handle is kept.
 */
#include "game/weapons/thrown_ammo.h"

#include "platform/tween/tween.h"

namespace Tarnwick {

namespace {
constexpr float kQuarterTurn = 90;
}  // namespace

void ThrownAmmo::Shoot() {
  Ammo::Shoot();
  if (!_visual) return;
  Engine::Ref<Engine::Transform> visual = _visual;
  // Angles apply to this captured rotation, not to the current one. At 0.1 seconds a turn, 0.25
  // seconds of flight gives 225 degrees from it.
  const Engine::Quaternion start = visual->localRotation();
  // Each loop adds its quarter turn to the last one's, so the spin never jumps back.
  Tween::ToValue(0, kQuarterTurn, _timeVisualRotation,
                 [visual, start](float angle) {
                   if (visual) visual->SetLocalRotation(start * Engine::Quaternion::AngleAxis(angle, Engine::Vector3::right()));
                 })
      .SetEase(Tween::Ease::Linear)
      .SetLoops(-1, Tween::LoopType::Incremental)
      .SetTarget(visual.get());
}

void ThrownAmmo::Hit(Engine::Collider* other, Engine::Vector3 hitPosition, Engine::Vector3 normal) {
  // The spin must end first, or its next step would overwrite the straightened rotation.
  if (_visual) Tween::Kill(_visual.get());
  StickInto(hitPosition, normal);
  if (_visual) {
    _visual->SetLocalRotation(Engine::Quaternion::identity());
    Quiver(_visual.get(), false);
  }
  Ammo::Hit(other, hitPosition, normal);
}

void ThrownAmmo::ResetAmmo() {
  Ammo::ResetAmmo();
  StopSpin();
}

void ThrownAmmo::OnDisable() {
  if (_visual) _visual->SetLocalRotation(Engine::Quaternion::Euler(_startVisualLocalRotation));
}

void ThrownAmmo::StopSpin() {
  if (!_visual) return;
  Tween::Kill(_visual.get());
  _visual->SetLocalRotation(Engine::Quaternion::Euler(_startVisualLocalRotation));
}

}  // namespace Tarnwick
