#pragma once
// The meta-game pages' rewarded button: tapped, it shows a rewarded
// advertisement for its placement and raises OnRewarded when the reward
// arrives. While no advertisement is ready it shows a turning spinner
// instead of its icon, and switches back as soon as one has loaded. Each
// time it is enabled it reports the offer to analytics.
#include "game/services/ad_reward_type.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer.h"

namespace Tarnwick {

class RewardButton : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
  TW_REFLECT(RewardButton, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_loading", _loading);
    v("_icon", _icon);
    v("_adRewardType", _adRewardType);
    v("_loadAnimationDelay", _loadAnimationDelay);
    v("_rotationStep", _rotationStep);
  }

  // Raised when the advertisement started by a tap rewards.
  Engine::Event<> OnRewarded;

  // With no advertisement loaded it only shows the spinner again.
  void OnPointerClick(const Engine::UI::PointerEventData& e) override;
  // An advertisement became ready: the icon replaces the spinner.
  virtual void RewardedLoaded();
  // Shows the spinner (turning by _rotationStep every _loadAnimationDelay)
  // exactly while `isActive`, and the icon, when there is one, otherwise.
  virtual void SetActiveLoading(bool isActive);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Engine::Ref<Engine::GameObject> _loading;
  Engine::Ref<Engine::GameObject> _icon;  // optional
  AdRewardType _adRewardType = AdRewardType::revive;
  float _loadAnimationDelay = 0.3f;
  float _rotationStep = 0.25f;

 private:
  Tween::Sequence _loadingAnimationTween;
  Engine::Subscription _loadedSubscription = 0;
};

}  // namespace Tarnwick
