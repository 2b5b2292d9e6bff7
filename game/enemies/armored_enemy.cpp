#include "game/enemies/armored_enemy.h"

#include "core/audio/audio_manager.h"
#include "game/enemies/current_level.h"
#include "game/enemies/simple_enemy.h"
#include "game/levels/level.h"

namespace Tarnwick {

void ArmoredEnemy::StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst) {
  _alertSequence.Kill();
  _alertSequence = AlertReaction::RunToAlertButton(*this, isInst, false);
  Enemy::StartAlert(alertObjectPosition, isSeeBody, isInst);
}

void ArmoredEnemy::Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
                       Engine::Vector3 ammoDiraction, Ammo* ammo) {
  // A corpse's armour protects nothing: a body hit must not alert the dead
  // enemy and mark it for good.
  if (hitRagdoll == _headRagdoll.get() || !IsLive()) {
    Enemy::Hit(killEffect, hitRagdoll, hitPosition, ammoDiraction, ammo);
    return;
  }
  // Like every hit, one on a station ahead of the played one does nothing:
  // it must not alert an enemy the player has not reached.
  if (Tarnwick::Level* stations = CurrentLevel::StationLevel())
    if (LevelPreset() != stations->CurrentPresset()) return;
  if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(Core::SoundGameplay::HitGround);
  if (!IsAlert()) StartAlert(transform()->position() + transform()->forward(), false, false);
}

}  // namespace Tarnwick
