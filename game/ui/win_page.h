#pragma once
// The page of a won level. It shows the experience earned in the level,
// offers to multiply it by watching a rewarded advertisement while the
// dial's needle swings, adds the (possibly multiplied) experience to the
// stored total with a count on the rank widget, celebrates a rank rise, may
// then offer a skin through the claim-gift page, and moves on: to the chests
// with three loot keys or more, otherwise to the next level.
//
// The no-thanks button is two-staged: before the experience is added it adds
// it unmultiplied; afterwards it leaves the page. The page leaves at most
// once per opening, however many of its ways out are taken.
#include "game/economy/multiplier_xp.h"
#include "game/economy/rank_controller.h"
#include "game/economy/rank_progress_menu.h"
#include "game/services/rewarded_block.h"
#include "game/ui/level_progression.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

#include <memory>

namespace Tarnwick {

class WinPage : public Engine::Behaviour {
  TW_REFLECT(WinPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_multiplierXp", _multiplierXp);
    v("_canvasGroup", _canvasGroup);
    v("_levelText", _levelText);
    v("_rewardedBlock", _rewardedBlock);
    v("_levelProgression", _levelProgression);
    v("_xpForLevel", _xpForLevel);
    v("_rankProgressMenu", _rankProgressMenu);
  }

  static constexpr float kInterstitialDelay = 0.5f;
  static constexpr float kPulseScale = 1.3f;
  static constexpr float kPulseHalfTime = 0.25f;
  static constexpr float kTimeXpAnimation = 0.6f;
  // After the count, before the page moves on.
  static constexpr float kAfterCountPause = kTimeXpAnimation + 0.5f;
  static constexpr float kSlideX = -60.0f;
  static constexpr float kSlideTime = 0.3f;
  static constexpr float kFadeTime = 0.4f;
  static constexpr int kKeysForChests = 3;

  Engine::UI::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }
  Tarnwick::RankProgressMenu* RankProgressMenu() const { return _rankProgressMenu.get(); }
  // The experience of this opening, as the character had it when the page opened.
  int XpOfLevel() const { return _tmpXpForLevel; }
  bool IsMoneyAdded() const { return _moneyAdded; }

  // Adds the level's experience (times the dial's multiplier when asked) to
  // the stored total and plays the count; the page moves on once it ends.
  void AddXp(bool withMultiplier);
  // Leaves the page: the chests with three keys or more, else the next level.
  void NextEvent();

  // Once: wires the offer's buttons.
  void Awake() override;
  // Each opening: the strip, the label, the rank widget and the offer.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct XpCount;
  bool IsMultiplierOffered() const;
  void ResetProgression();
  void PrepareXpLabel();
  void ResetRankMenu();
  void ShowOffer(bool isOffered);
  void OnRewarded();
  void OnNoThanks();
  void PlayCount(const std::shared_ptr<XpCount>& count, int newTotalXp);
  void OnCount(XpCount& count, float value);
  void AfterCount(const XpCount& count);

  Engine::Ref<MultiplierXp> _multiplierXp;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::UI::Text> _levelText;  // designer-written
  Engine::Ref<RewardedBlock> _rewardedBlock;
  Engine::Ref<LevelProgression> _levelProgression;
  Engine::Ref<Engine::UI::Text> _xpForLevel;
  Engine::Ref<Tarnwick::RankProgressMenu> _rankProgressMenu;
  int _tmpXpForLevel = 0;
  bool _moneyAdded = false;
  // Counts openings, so that a count still running from an earlier opening
  // never moves a later one on.
  int _opening = 0;
  bool _hasLeft = false;
  Tween::Handle _interstitial;
  Engine::Subscription _claimSubscription = 0;  // to the claim-gift page's OnClaim
};

}  // namespace Tarnwick
