#pragma once
// One weapon kind the scene offers: the weapon and the hands that hold it.
#include "game/weapons/character_weapon.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <string>

namespace Tarnwick {

class Hands;

struct CharacterWeaponSelector {
  template <class V>
  void Reflect(V& v) {
    v("WeaponType", WeaponType);
    v("CharacterWeapon", CharacterWeapon);
    v("Hands", Hands);
  }
  // How designers see the entry: "Bow Data".
  std::string Label() const;
  // Makes this kind the main character's weapon (the scene's game manager,
  // or the one found in the scene when none is set yet).
  void Select() const;

  Core::WeaponType WeaponType = Core::WeaponType::Bow;
  Engine::Ref<Tarnwick::CharacterWeapon> CharacterWeapon;
  Engine::Ref<Tarnwick::Hands> Hands;
};

}  // namespace Tarnwick
