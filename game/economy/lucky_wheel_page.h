#pragma once
// The lucky wheel page: each spin is paid for with a rewarded advertisement.
// A few segments (two by default) carry the page's best reward, a random
// locked skin (or the designers' substitute when none is left); the others
// carry random ordinary rewards. The stopped segment's reward is granted at
// once and the segment pulses until the wheel is prepared again. The page is
// opened by a button of the start page and closed by its no-thanks button.
#include "game/economy/gift_data.h"
#include "game/economy/lucky_wheel.h"
#include "game/services/reward_button.h"
#include "game/ui/ui_fader.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace Tarnwick {

// One segment's face and reward.
class LuckyWheelSegment : public Engine::Behaviour {
  TW_REFLECT(LuckyWheelSegment, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_icon", _icon);
    v("_descriptionText", _descriptionText);
  }

  static constexpr float kPulseScale = 1.15f;
  static constexpr float kPulseDuration = 0.5f;

  const Tarnwick::RewardedGiftData& RewardedGiftData() const { return _rewardedGiftData; }
  // The face of the reward: experience as a number, a skin by its icon.
  void SetRewardData(const Tarnwick::RewardedGiftData& data);
  // Grants the reward, then pulses until the next SetRewardData.
  void ClaimReward();
  bool IsPulsing() const;

  void OnDestroy() override;

 private:
  Engine::Ref<Engine::UI::Image> _icon;
  Engine::Ref<Engine::UI::Text> _descriptionText;
  Tarnwick::RewardedGiftData _rewardedGiftData;
  Tween::Handle _pulse;
};

class LuckyWheelPage : public Engine::Behaviour {
  TW_REFLECT(LuckyWheelPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_luckyWheel", _luckyWheel);
    v("_rewardedButton", _rewardedButton);
    v("_noThanksButton", _noThanksButton);
    v("_segmentsParent", _segmentsParent);
    v("_tapToSpinParent", _tapToSpinParent);
    v("_tapToSpinButton", _tapToSpinButton);
    v("_spiningParticle", _spiningParticle);
    v("_stopingParticle", _stopingParticle);
    v("_rewardedParticle", _rewardedParticle);
    v("_bestRewardsCount", _bestRewardsCount);
    v("_rewards", _rewards);
    v("_alternativeBestReward", _alternativeBestReward);
  }

  // Once, when the game starts: the segments (the children of the segments
  // parent, in segment order) and the buttons.
  void Init();
  const std::vector<Engine::Ref<LuckyWheelSegment>>& Segments() const { return _segments; }
  Tarnwick::LuckyWheel* LuckyWheel() const { return _luckyWheel.get(); }
  // A spin can be paid for now: a rewarded advertisement is ready (what the start page's badge asks).
  bool IsSpinReady() const;

  // Each opening: a freshly prepared wheel, the rewarded button shown and
  // the no-thanks button after the usual delay.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RandomizeWheel();
  void Rewarded();
  void StartSpin();
  void SpinComplete(int index);
  void Close();
  void ShowNoThanksLater();

  Engine::Ref<Tarnwick::LuckyWheel> _luckyWheel;
  Engine::Ref<RewardButton> _rewardedButton;
  Engine::Ref<Engine::UI::Button> _noThanksButton;
  Engine::Ref<Engine::Transform> _segmentsParent;
  Engine::Ref<Engine::GameObject> _tapToSpinParent;
  Engine::Ref<Engine::UI::Button> _tapToSpinButton;
  Engine::Ref<Engine::ParticleSystem> _spiningParticle;   // optional
  Engine::Ref<Engine::ParticleSystem> _stopingParticle;   // optional
  Engine::Ref<Engine::ParticleSystem> _rewardedParticle;  // optional
  int _bestRewardsCount = 2;
  std::vector<Tarnwick::RewardedGiftData> _rewards;
  Tarnwick::RewardedGiftData _alternativeBestReward;

  Engine::Ref<Core::UI::UiFader> _rewardedFader;
  Engine::Ref<Core::UI::UiFader> _noThanksFader;
  Tween::Handle _delayNotThanksTween;
  std::vector<Engine::Ref<LuckyWheelSegment>> _segments;
  bool _isInited = false;
  bool _isFirstSpeen = true;
};

}  // namespace Tarnwick
