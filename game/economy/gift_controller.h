#pragma once
// The tables of bow skins, hand skins and experience gifts, which bow and
// hands are selected, and the offer of a random still-locked skin.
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
    v("_xpGiftDatas", _xpGiftDatas);
  }

  const std::vector<BowWithEffectData>& BowWithEffectDatas() const { return _bowWithEffectDatas; }
  const std::vector<HandGiftData>& HandGiftDatas() const { return _handGiftDatas; }
  // The skins at the stored selected indices; null when a table has no such entry.
  const BowWithEffectData* SelectedBowEffectData() const;
  const HandGiftData* SelectedHandGiftData() const;
  // The last entry of that effect or type; null when there is none.
  const BowWithEffectData* GetBowData(KillEffect killEffect) const;
  const HandGiftData* GetHandData(HandType handType) const;
  // The highest index whose entry is that very record; 0 (the first) when none is.
  int GetBowDataIndex(const GiftData& gift) const;
  int GetHandDataIndex(const GiftData& gift) const;
  // A uniformly random locked skin that random offers may open: a bow when
  // the stored kind is 0, else (or when no bow is left) hands. With none
  // left, a random experience gift; null only when that table is empty too.
  const GiftData* GetRandomLockedSkin() const;
  // The best reward of a chests page or the lucky wheel: a random locked
  // skin, or `alternative` when the offer is experience (no skin is left).
  RewardedGiftData GetBestReward(const RewardedGiftData& alternative) const;
  // Plays the kill sound of an effect (an enemy killed by a bow skin's arrow).
  void PlayAudioByKillEffect(KillEffect killEffect) const;

 private:
  std::vector<BowWithEffectData> _bowWithEffectDatas;
  std::vector<HandGiftData> _handGiftDatas;
  std::vector<XpGiftData> _xpGiftDatas;
};

}  // namespace Tarnwick
