#pragma once
// The page of the daily reward calendar, one element per day: the days
// already claimed are marked, the day that can be claimed now is
// highlighted. With a claim due it offers the claim (and, for an experience
// day, twice the experience for a rewarded advertisement); without one only
// the way back to the start page.
#include "game/economy/daily_reward_manager.h"
#include "game/services/reward_button.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include <vector>

namespace Tarnwick {

// One day on the page.
class DailyRewardElement : public Engine::Behaviour {
  TW_REFLECT(DailyRewardElement, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_dayText", _dayText);
    v("_rewardText", _rewardText);
    v("_claimedScreen", _claimedScreen);
    v("_claimBackground", _claimBackground);
    v("_rewardIcon", _rewardIcon);
    v("_xpSprite", _xpSprite);
    v("_skinsSprite", _skinsSprite);
  }

  // "天 {0}" with the day's number; the experience, or the skins day's
  // label; the icon of the kind of reward.
  void Init(const DailyRewardData& data, int index);
  void SetClaimed(bool isClaimed);
  // The highlight of the day that can be claimed now.
  void SetCanClaim(bool isClaim);
  int Index() const { return _index; }

 private:
  Engine::Ref<Engine::UI::Text> _dayText;
  Engine::Ref<Engine::UI::Text> _rewardText;
  Engine::Ref<Engine::GameObject> _claimedScreen;
  Engine::Ref<Engine::UI::Image> _claimBackground;
  Engine::Ref<Engine::UI::Image> _rewardIcon;
  Engine::Ref<Engine::Sprite> _xpSprite;
  Engine::Ref<Engine::Sprite> _skinsSprite;
  int _index = 0;
  DailyRewardData _data;
};

class DailyRewardPage : public Engine::Behaviour {
  TW_REFLECT(DailyRewardPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_rewardsParent", _rewardsParent);
    v("_rewardButton", _rewardButton);
    v("_claimButton", _claimButton);
    v("_returnButton", _returnButton);
  }

  static constexpr float kRewardedMultiplier = 2.0f;

  // Once, when the game starts: the day elements (the children of the
  // rewards parent, in order) and the buttons.
  void Init();
  const std::vector<Engine::Ref<DailyRewardElement>>& Elements() const { return _dailyRewardElements; }

  // Each showing reflects the calendar position and the last claim's date.
  void OnEnable() override;

 private:
  void Claim(float multiplier);
  void Return();

  Engine::Ref<Engine::Transform> _rewardsParent;
  Engine::Ref<RewardButton> _rewardButton;
  Engine::Ref<Engine::UI::Button> _claimButton;
  Engine::Ref<Engine::UI::Button> _returnButton;
  std::vector<Engine::Ref<DailyRewardElement>> _dailyRewardElements;
  bool _isInited = false;
};

}  // namespace Tarnwick
