#pragma once
// The page of a lost level. It names the failed level and offers to revive
// the player where he failed by watching a rewarded advertisement, once he
// has got somewhere (a station cleared, or any chase); otherwise, and when
// the player declines, it restarts the level after asking for an
// interstitial advertisement.
#include "game/services/rewarded_block.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"

namespace Tarnwick {

class LosePage : public Engine::Behaviour {
  TW_REFLECT(LosePage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_levelText", _levelText);
    v("_rewardedBlock", _rewardedBlock);
  }

  // Whether the current level may continue where it was lost: always on a
  // chase, on a station level once its first station is behind the player,
  // never on the kinds that have no revive.
  static bool IsReviveOffered();

  // Once: wires the offer's buttons.
  void Awake() override;
  // Each opening: the title and the offer.
  void OnEnable() override;

 private:
  void OnRewarded();
  void OnNoThanks();

  Engine::Ref<Engine::UI::Text> _levelText;
  Engine::Ref<RewardedBlock> _rewardedBlock;
};

}  // namespace Tarnwick
