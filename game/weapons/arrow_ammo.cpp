/*
 * Gives the projectile a visual for its kill effect and a quiver on impact, which a reset stops
 * and straightens before the arrow is used again.
 */
#include "game/weapons/arrow_ammo.h"

#include "game/flow/game_manager.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

void ArrowAmmo::SetKillEffect(Tarnwick::KillEffect killEffect) {
  SetKillEffectValue(killEffect);
  for (const auto& [effect, visual] : _effectToVisual)
    if (visual) visual->SetActive(effect == killEffect);
}

void ArrowAmmo::Hit(Engine::Collider* other, Engine::Vector3 hitPosition, Engine::Vector3 normal) {
  // Placed before Ammo::Hit, which may attach the arrow to the struck body and which reads its
  // position as the point of impact.
  StickInto(hitPosition, normal);
  if (_visual) {
    _visual->SetLocalRotation(Engine::Quaternion::identity());
    // A hit in slow motion quivers at real-time pace.
    Quiver(_visual.get(), GameManager::IsIndependetUpdate());
  }
  Ammo::Hit(other, hitPosition, normal);
}

void ArrowAmmo::ResetAmmo() {
  Ammo::ResetAmmo();
  StraightenVisual();
}

void ArrowAmmo::OnDisable() {
  if (_visual) _visual->SetLocalRotation(Engine::Quaternion::identity());
}

void ArrowAmmo::StraightenVisual() {
  if (!_visual) return;
  // The shake has to end first, or its next update would write over the straightened rotation.
  Tween::Kill(_visual.get());
  _visual->SetLocalRotation(Engine::Quaternion::identity());
}

}  // namespace Tarnwick
