#pragma once
// The bow: it shoots arrows carrying the kill effect of the selected bow
// skin (or the designers' fixed one), shows the nocked arrow while loaded,
// and fires the super shot when the super-shot button is pressed: a 1.5 s
// charge, then an arrow whose landing kills every enemy of the level around
// the landing point.
#include <optional>

#include "engine/object.h"
#include "engine/reflect.h"
#include "weapons/arrow_ammo.h"
#include "weapons/character_weapon.h"
#include "weapons/weapon_skin_selector.h"

namespace Tarnwick {

class BowWeapon : public CharacterWeapon {
  TW_REFLECT(BowWeapon, Tarnwick::CharacterWeapon)
 public:
  template <class V>
  void Reflect(V& v) {
    CharacterWeapon::Reflect(v);
    v("_weaponSkinSelector", _weaponSkinSelector);
    v("_isUseGameProgressForKillEffect", _isUseGameProgressForKillEffect);
    v("_usingKillEffect", _usingKillEffect);
  }

  // Arrows aim this far above the aim point.
  static constexpr float kArrowAimRaise = 0.25f;

  void Init() override;
  // Shows the skin of the current kill effect and nocks its arrow.
  void UpdateVisual() override;
  void Shoot() override;
  void Reload() override;
  // The super-shot button was pressed with a charge ready.
  void SuperShoot();
  // The super-shot arrow landed: the level's enemies around it die.
  void SuperShootHited(Tarnwick::KillEffect killEffect);

  // The selected bow skin's effect, or the designers' fixed one.
  Tarnwick::KillEffect KillEffect() const;
  Tarnwick::WeaponSkinSelector* WeaponSkinSelector() const { return _weaponSkinSelector.get(); }
  Engine::GameObject* VisualArrow() const { return _visualArrow.get(); }

 private:
  // A fresh arrow with this shot's kill radius and effect, nocked and aimed.
  ArrowAmmo* NockArrow(std::optional<float> killRadius);
  // Lets the arrow fly; in flight it follows the character, not the bow.
  void Release(ArrowAmmo* arrow);
  void ShowVisualArrow(bool isShown);

  Engine::Ref<Tarnwick::WeaponSkinSelector> _weaponSkinSelector;
  bool _isUseGameProgressForKillEffect = true;
  Tarnwick::KillEffect _usingKillEffect = Tarnwick::KillEffect::Default;
  Engine::Ref<Engine::GameObject> _visualArrow;
  Engine::Ref<ArrowAmmo> _superShootArrow;
};

}  // namespace Tarnwick
