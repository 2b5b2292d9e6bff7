#include "enemies/enemy.h"

#include "audio/audio_manager.h"
#include "economy/loot_keys_manager.h"
#include "engine/world.h"
#include "flow/game_manager.h"
#include "levels/level.h"
#include "levels/level_manager.h"
#include "levels/level_preset.h"
#include "weapons/ammo.h"

namespace Tarnwick {

void Enemy::Kill(bool isKilledByPlayer) {
  if (!_isLive) return;
  _isLive = false;
  OnKilled.Invoke(isKilledByPlayer, this);
}

void Enemy::Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
                Engine::Vector3 ammoDiraction, Ammo* ammo) {
  // On foot only the station being played is in reach; enemies of the
  // stations ahead ignore arrows that fly that far.
  GameManager* game = GameManager::Instance();
  LevelBase* level = game && game->LevelManager() ? game->LevelManager()->CurrentLevel().LevelBase() : nullptr;
  if (level && level->LevelType() == LevelType::Escape) {
    auto* stations = static_cast<Tarnwick::Level*>(level);
    if (LevelPreset() != stations->CurrentPresset()) return;
  }
  if (ammo) _hittedAmmos.emplace_back(ammo);
  if (IsLive()) {
    StartKillEffect(killEffect, hitPosition, ammoDiraction, true);
    Kill(hitPosition);
  } else {
    if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(Core::SoundGameplay::HitGround);
  }
  AddForce(ammoDiraction);
}

void Enemy::ResetEnemy() {
  _isLive = true;
  for (const Engine::Ref<Ammo>& ammo : _hittedAmmos)
    if (ammo && ammo->PoolableElement()) ammo->PoolableElement()->Return();
  _hittedAmmos.clear();
}

LevelPreset* Enemy::LevelPreset() const { return GetComponentInParent<Tarnwick::LevelPreset>(true); }

bool KeyCage::Init(bool isGarantChest) {
  if (!gameObject()->activeSelf()) return false;
  if (isGarantChest) return true;
  // Without a key manager in the scene no key can be won, so the cage is hidden.
  const LootKeysManager* keys = Engine::FindObjectOfType<LootKeysManager>();
  if (!keys || !keys->RandomChance()) gameObject()->SetActive(false);
  return true;
}

}  // namespace Tarnwick
