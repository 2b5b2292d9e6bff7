/*
 * Changes the stored key count through one path, SetKeys, which clamps, stores and then announces
 * it, so listeners read the new count.
 */
#include "game/economy/loot_keys_manager.h"

#include "core/cheat/cheat_manager.h"
#include "core/prefs/prefs_container.h"
#include "platform/engine/random.h"

#include <algorithm>

namespace Tarnwick {

void LootKeysManager::Init() {
  // The menu outlives the scene, so its buttons hold the manager weakly.
  Engine::Ref<LootKeysManager> self(this);
  Core::CheatManager::AddButton("Loot Keys", "", "Add key", [self] {
    if (self) self->AddKey(1);
  });
  Core::CheatManager::AddButton("Loot Keys", "", "Remove key", [self] {
    if (self) self->RemoveKey(1);
  });
}

void LootKeysManager::SetKeys(int count) {
  // With a maximum of 3, adding a key to 3 stores 3 again and removing one from 0 stores 0; the
  // event fires even then.
  Core::PrefsContainer::SetLootKey(std::clamp(count, 0, _maxKeys));
  OnChangedValue.Invoke();
}

void LootKeysManager::AddKey(int value) { SetKeys(Core::PrefsContainer::LootKey() + value); }

void LootKeysManager::RemoveKey(int value) { SetKeys(Core::PrefsContainer::LootKey() - value); }

bool LootKeysManager::RandomChance() const { return Engine::Random::Value() < _chenseSpawnKey; }

}  // namespace Tarnwick
