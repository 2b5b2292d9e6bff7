#pragma once
// The loot keys the player holds (found in key cages, spent on chests).
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class LootKeysManager : public Engine::Behaviour {
  TW_REFLECT(LootKeysManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_maxKeys", _maxKeys);
    v("_chenseSpawnKey", _chenseSpawnKey);
  }

  // Once, when the game starts: the cheat buttons that add and remove a key.
  void Init();
  // The stored count moves by `value`, within 0 and the most keys a player can hold.
  void AddKey(int value);
  void RemoveKey(int value);
  // Whether a key cage that is not guaranteed stays on its level.
  bool RandomChance() const;

  // After every change of the count.
  Engine::Event<> OnChangedValue;

 private:
  void SetKeys(int count);

  int _maxKeys = 3;
  float _chenseSpawnKey = 0.33f;
};

}  // namespace Tarnwick
