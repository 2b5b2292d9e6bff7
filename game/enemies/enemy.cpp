#include "enemies/enemy.h"

#include "economy/loot_keys_manager.h"
#include "engine/world.h"
#include "levels/level_preset.h"

namespace Tarnwick {

void Enemy::Kill(bool isKilledByPlayer) {
  if (!_isLive) return;
  _isLive = false;
  OnKilled.Invoke(isKilledByPlayer, this);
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
