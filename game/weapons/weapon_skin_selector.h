#pragma once
// The bow's looks: one set of objects per kill effect (the bow body, string
// decorations, the nocked arrow tagged "Arrow"), of which only the current
// effect's set is shown, and the point where the super shot's charge glows.
#include "game/weapons/kill_effect.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Tarnwick {

struct SkinSelectorData {
  template <class V>
  void Reflect(V& v) {
    v("KillEffect", KillEffect);
    v("Visuals", Visuals);
  }

  Tarnwick::KillEffect KillEffect = Tarnwick::KillEffect::Default;
  std::vector<Engine::Ref<Engine::GameObject>> Visuals;
};

class WeaponSkinSelector : public Engine::Behaviour {
  TW_REFLECT(WeaponSkinSelector, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_chargePoint", _chargePoint);
    v("_skinSelectorData", _skinSelectorData);
  }

  // Shows the sets of `killEffect` and hides every other set. Returns the
  // last entry of that effect, or an empty default entry when none has it.
  SkinSelectorData SelectSkin(Tarnwick::KillEffect killEffect) const;
  // The first entry of `killEffect`, or an empty default entry.
  SkinSelectorData GetSkinSelectorData(Tarnwick::KillEffect killEffect) const;
  Engine::Transform* ChargePoint() const { return _chargePoint.get(); }

 private:
  Engine::Ref<Engine::Transform> _chargePoint;
  std::vector<SkinSelectorData> _skinSelectorData;
};

}  // namespace Tarnwick
