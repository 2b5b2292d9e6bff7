#pragma once
// The bow: it shoots arrows carrying the kill effect of the selected bow
// skin (or the designers' fixed one), shows the nocked arrow while loaded,
// and fires the super shot when the super-shot button is pressed: a 1.5 s
// charge, then an arrow whose landing kills every enemy of the level around
// the landing point.
#include "game/weapons/arrow_ammo.h"
#include "game/weapons/character_weapon.h"
#include "game/weapons/super_shoot_effect.h"
#include "game/weapons/weapon_skin_selector.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <optional>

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
  // Takes the selected bow's super-shot glow from its pool onto the charge point.
  void StrartSuperShootCharge(Tarnwick::KillEffect killEffect) override;
  // The super-shot button was pressed with a charge ready.
  void SuperShoot();
  // The super-shot arrow landed: the level's enemies around it die.
  void SuperShootHited(Tarnwick::KillEffect killEffect);

  // The selected bow skin's effect, or the designers' fixed one.
  Tarnwick::KillEffect KillEffect() const;
  Tarnwick::WeaponSkinSelector* WeaponSkinSelector() const { return _weaponSkinSelector.get(); }
  Engine::GameObject* VisualArrow() const { return _visualArrow.get(); }
  // The glow of the super shot under way; null when none is.
  SuperShootEffect* LastSuperShootEffect() const { return _lastSuperShootEffect.get(); }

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
  Engine::Ref<SuperShootEffect> _lastSuperShootEffect;
  Engine::Ref<ArrowAmmo> _superShootArrow;
};

}  // namespace Tarnwick
