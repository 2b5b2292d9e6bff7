#include "game/enemies/key_cage.h"

#include "game/economy/loot_keys_manager.h"
#include "platform/engine/world.h"

namespace Tarnwick {

bool KeyCage::Init(bool isGarantChest) {
  if (!gameObject()->activeSelf()) return false;
  if (isGarantChest) return true;
  // Without a key manager in the scene no key can be won, so the cage is hidden.
  const LootKeysManager* keys = Engine::FindObjectOfType<LootKeysManager>();
  if (!keys || !keys->RandomChance()) gameObject()->SetActive(false);
  return true;
}

}  // namespace Tarnwick
