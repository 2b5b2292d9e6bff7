#pragma once
// The tables of bow and hand skins and which of each is selected. Offers of
// random skins and equipping join with the gifts.
#include "game/economy/gift_data.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Tarnwick {

class GiftController : public Engine::Behaviour {
  TW_REFLECT(GiftController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_bowWithEffectDatas", _bowWithEffectDatas);
    v("_handGiftDatas", _handGiftDatas);
  }

  const std::vector<BowWithEffectData>& BowWithEffectDatas() const { return _bowWithEffectDatas; }
  const std::vector<HandGiftData>& HandGiftDatas() const { return _handGiftDatas; }
  // The skins at the stored selected indices; null when a table has no such entry.
  const BowWithEffectData* SelectedBowEffectData() const;
  const HandGiftData* SelectedHandGiftData() const;
  // Plays the kill sound of an effect (an enemy killed by a bow skin's arrow).
  void PlayAudioByKillEffect(KillEffect killEffect) const;

 private:
  std::vector<BowWithEffectData> _bowWithEffectDatas;
  std::vector<HandGiftData> _handGiftDatas;
};

}  // namespace Tarnwick
