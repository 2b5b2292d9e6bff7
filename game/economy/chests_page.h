#pragma once
// The chests page shown after a win that leaves the player with all the
// keys a player can hold. Each key opens one chest; a chest pays a reward
// drawn from the designers' list (without repeats until all were given), and
// the last chest left always holds the page's best reward, shown from the
// start: a random locked skin, or the designers' substitute when no skin is
// left. With the keys spent the page offers more for a rewarded
// advertisement, a few times a visit (+3, +2, +1 by default), and then only
// the way on to the next level.
#include "game/economy/gift_data.h"
#include "game/economy/loot_keys.h"
#include "game/enemies/animator_parameters.h"
#include "game/services/reward_button.h"
#include "game/ui/ui_fader.h"
#include "platform/animation/animator.h"
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

#include <memory>
#include <vector>

namespace Tarnwick {

// A chest's animation triggers; its state machine names them so.
enum class ChestAnimationTrigger { Void = 0, Show = 1, Open = 2 };
TW_ENUM(ChestAnimationTrigger, Void, Show, Open)

// Shows one reward: its experience or the skin's icon.
class ChestRewardPanel : public Engine::Behaviour {
  TW_REFLECT(ChestRewardPanel, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_isUseBestRewardParticle", _isUseBestRewardParticle);
    v("_bestRewardParticle", _bestRewardParticle);
    v("_xpRewardParent", _xpRewardParent);
    v("_xpIcon", _xpIcon);
    v("_xpCountText", _xpCountText);
    v("_skinRewardParent", _skinRewardParent);
    v("_skinIcon", _skinIcon);
  }

  void Set(const RewardedGiftData& data);
  // Neither look: a closed chest shows nothing yet.
  void Clear();

 private:
  bool _isUseBestRewardParticle = false;
  Engine::Ref<Engine::ParticleSystem> _bestRewardParticle;  // optional
  Engine::Ref<Engine::GameObject> _xpRewardParent;
  Engine::Ref<Engine::UI::Image> _xpIcon;
  Engine::Ref<Engine::UI::Text> _xpCountText;
  Engine::Ref<Engine::GameObject> _skinRewardParent;
  Engine::Ref<Engine::UI::Image> _skinIcon;
};

// One chest of the page, opened by a tap while a key is held.
class ChestUiElement : public Engine::Behaviour {
  TW_REFLECT(ChestUiElement, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_openButton", _openButton);
    v("_openParticle", _openParticle);
    v("_centerPlayOpenParticle", _centerPlayOpenParticle);
    v("_chestRewardPanel", _chestRewardPanel);
    v("_animator", _animator);
    v("_closedLook", _closedLook);
    v("_openedLook", _openedLook);
  }

  static constexpr float kShowDuration = 0.35f;
  static constexpr float kOpenPunch = 1.15f;
  static constexpr float kOpenPunchDuration = 0.15f;

  void Init();
  // Appears (unless opened): pops up from nothing.
  void Show();
  // Closed again at once, its reward hidden.
  void ResetChest();
  bool IsOpened() const { return _isOpened; }

  // Raised after the chest opened and paid its reward.
  Engine::Event<> OnOpened;

  void OnDestroy() override;

 private:
  void TryOpen();
  void Open(const RewardedGiftData& reward);
  void KillTweens();

  Engine::Ref<Engine::UI::Button> _openButton;
  Engine::Ref<Engine::ParticleSystem> _openParticle;  // optional
  Engine::Ref<Engine::Transform> _centerPlayOpenParticle;
  Engine::Ref<ChestRewardPanel> _chestRewardPanel;
  Engine::Ref<Engine::Animator> _animator;  // optional
  Engine::Ref<Engine::GameObject> _closedLook;
  Engine::Ref<Engine::GameObject> _openedLook;
  std::unique_ptr<AnimatorController> _animatorController;
  bool _isOpened = false;
  Tween::Handle _scaleTween;
};

class ChestsPage : public Engine::Behaviour {
  TW_REFLECT(ChestsPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_content", _content);
    v("_showElementsDelay", _showElementsDelay);
    v("_bestRewardPanel", _bestRewardPanel);
    v("_rewards", _rewards);
    v("_alternativeBestReward", _alternativeBestReward);
    v("_lootKeys", _lootKeys);
    v("_addKeysByRewardState", _addKeysByRewardState);
    v("_rewardedButton", _rewardedButton);
    v("_rewardedKeysCountText", _rewardedKeysCountText);
    v("_noThanksButton", _noThanksButton);
    v("_continueButton", _continueButton);
  }

  // Once, when the game starts: the chests (the children of the content, in
  // order), the page's key display and the buttons.
  void Init();
  // The reward of the chest opening now: the best one for the last chest
  // left, else the next draw from the bag of ordinary rewards.
  RewardedGiftData GetReward();
  const RewardedGiftData& BestReward() const { return _bestReward; }
  const std::vector<Engine::Ref<ChestUiElement>>& Chests() const { return _chestUiElements; }

  // Each opening of the page: the chests closed and shown one after another,
  // the best reward chosen, the buttons hidden.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OpenedChest();
  void AddKeysByReward();
  void ShowButton(const Engine::Ref<Core::UI::UiFader>& fader, bool shown, bool isInst);
  void CancelNoThanks();
  RewardedGiftData GetBestReward() const;
  void Continue();

  Engine::Ref<Engine::Transform> _content;
  float _showElementsDelay = 0.1f;
  Engine::Ref<ChestRewardPanel> _bestRewardPanel;
  std::vector<RewardedGiftData> _rewards;
  RewardedGiftData _alternativeBestReward;
  Engine::Ref<LootKeys> _lootKeys;
  std::vector<int> _addKeysByRewardState{3, 2, 1};
  Engine::Ref<RewardButton> _rewardedButton;
  Engine::Ref<Engine::UI::Text> _rewardedKeysCountText;
  Engine::Ref<Engine::UI::Button> _noThanksButton;
  Engine::Ref<Engine::UI::Button> _continueButton;

  std::vector<Engine::Ref<ChestUiElement>> _chestUiElements;
  Engine::Ref<Core::UI::UiFader> _rewardedFader;
  Engine::Ref<Core::UI::UiFader> _noThanksFader;
  Engine::Ref<Core::UI::UiFader> _continueFader;
  Tween::Handle _delayNotThanksTween;
  std::vector<Tween::Handle> _showTweens;
  std::vector<RewardedGiftData> _tempRewards;  // the bag the ordinary rewards are drawn from
  RewardedGiftData _bestReward;
  int _openedChests = 0;
  bool _isInited = false;
  int _rewardState = 0;  // rewarded key grants used in this visit
};

// Scene data of the page refers to this type; it has no behaviour of its own.
class СhestRewardsKeysController : public Engine::Behaviour {
  TW_REFLECT(СhestRewardsKeysController, Engine::Behaviour)
};

}  // namespace Tarnwick
