#pragma once
// What the main character asks of the weapon in its hands. The weapon kinds
// (bow, knives, shurikens) derive from it; a press on the aiming area reaches
// the held weapon through IAimPointerReceiver.
#include "engine/enum.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "player/aim_pointer.h"

namespace Core {

enum class WeaponType { Knife = 0, Bow = 1, Shuriken = 2 };
TW_ENUM(WeaponType, Knife, Bow, Shuriken)

}  // namespace Core

namespace Tarnwick {

class CharacterWeapon : public Engine::Behaviour, public IAimPointerReceiver {
  TW_REFLECT(CharacterWeapon, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }

  // Once, when the game starts.
  virtual void Init() = 0;
  // The equipped skin changed: the weapon shows it.
  virtual void UpdateVisual() = 0;
  // Every (re)start of a level: unloaded shots and running animations go.
  virtual void ResetWeapon() = 0;
  // The aim returns to straight ahead (the character is about to run).
  virtual void ResetRotation() = 0;
};

}  // namespace Tarnwick
