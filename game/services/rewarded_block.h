#pragma once
// The result pages' advertisement offer: a rewarded button shown while an
// advertisement is loaded, an alternative button shown while none is, and a
// no-thanks button that appears at once or after the manager's delay. The
// no-thanks and the alternative button are the way out without an
// advertisement.
//
// Each time it is enabled the block resets itself: the rewarded or the
// alternative part by the loaded state, its buttons usable, the no-thanks
// button hidden. The owning page then applies its own choice. A page enabled
// together with the block makes that choice before the block's own enable
// runs; such a choice is kept and applied again after the reset, so the
// page's choice always wins.
#include "game/services/ad_reward_type.h"
#include "game/services/advertising_manager.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/selectable.h"

#include <optional>

namespace Tarnwick {

class RewardedBlock : public Engine::Behaviour {
  TW_REFLECT(RewardedBlock, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_parentButtons", _parentButtons);
    v("_rewaededLoadedParent", _rewaededLoadedParent);
    v("_alternativeParent", _alternativeParent);
    v("_rewardedButton", _rewardedButton);
    v("_noThanksButton", _noThanksButton);
    v("_alternativeButton", _alternativeButton);
    v("_noThanksCanvasGroup", _noThanksCanvasGroup);
  }

  static constexpr float kNoThanksFadeSeconds = 0.3f;

  // Wires the buttons anew (earlier listeners are removed): the rewarded
  // button asks for a rewarded advertisement for `adRewardType` and runs
  // `rewarded` when it rewards; the no-thanks and the alternative button run
  // `noThanks`. Either callback may be empty.
  void Init(AdRewardType adRewardType, AdvertisingManager::Callback rewarded, AdvertisingManager::Callback noThanks);

  // Which part shows: the rewarded button's, the alternative button's, or neither.
  void EnableRewarded();
  void EnableAlternative();
  void DisableAll();
  // Reveals the no-thanks button: at once, or after the manager's
  // NoThanksDelay it becomes usable and fades in.
  void Show(bool isImmediate);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Offer { Rewarded, Alternative, None };
  void Apply(Offer offer);
  void ApplyShow(bool isImmediate);
  void Reset();

  Engine::Ref<Engine::UI::CanvasGroup> _parentButtons;
  Engine::Ref<Engine::GameObject> _rewaededLoadedParent;
  Engine::Ref<Engine::GameObject> _alternativeParent;
  Engine::Ref<Engine::UI::Button> _rewardedButton;
  Engine::Ref<Engine::UI::Button> _noThanksButton;
  Engine::Ref<Engine::UI::Button> _alternativeButton;
  Engine::Ref<Engine::UI::CanvasGroup> _noThanksCanvasGroup;

  Tween::Sequence _noThanksSequence;
  bool _isEnabled = false;  // between its OnEnable and OnDisable
  // Choices made while the block waited to be enabled, applied after its reset.
  std::optional<Offer> _pendingOffer;
  std::optional<bool> _pendingShow;
};

}  // namespace Tarnwick
