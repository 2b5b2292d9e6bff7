#pragma once
// The full-screen offer shown after a rank rise on the win page: one gift
// (a bow, hands or experience) presented with its look and name, unlocked
// by watching a rewarded advertisement. A claimed skin is stored as the
// selected one (the character wears it from its next rebuild) and the claim
// button closes the page; claimed experience is added and the page closes by
// itself. Declining unlocks nothing and closes at once.
#include "game/economy/gift_data.h"
#include "game/services/rewarded_block.h"
#include "game/skins/skin_selector.h"
#include "platform/animation/animator.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Tarnwick {

// The box shown for an experience gift; it opens when claimed.
class GiftXpBox : public Engine::Behaviour {
  TW_REFLECT(GiftXpBox, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_animator", _animator);
    v("_xpCount", _xpCount);
  }

  // The "Open" trigger, and "+{0}" with the experience.
  void Open(int xp);
  // Each showing starts closed: the "Open" trigger cleared, "Idle" from its start.
  void OnEnable() override;

 private:
  Engine::Ref<Engine::Animator> _animator;  // optional
  Engine::Ref<Engine::UI::Text> _xpCount;
};

class ClaimGiftPage : public Engine::Behaviour {
  TW_REFLECT(ClaimGiftPage, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_giftVisualParent", _giftVisualParent);
    v("_titleText", _titleText);
    v("_giftNameText", _giftNameText);
    v("_parentDownGroup", _parentDownGroup);
    v("_rewardedBlock", _rewardedBlock);
    v("_parentClaimButton", _parentClaimButton);
    v("_claimButton", _claimButton);
    v("_skinWeaponSelector", _skinWeaponSelector);
    v("_skinHandSelector", _skinHandSelector);
    v("_xpBox", _xpBox);
  }

  static constexpr float kTitleScaleTime = 0.5f;
  static constexpr float kNameScaleTime = 0.5f;
  static constexpr float kPreviewScaleTime = 0.75f;
  static constexpr float kDownGroupFadeTime = 0.5f;
  // An experience gift closes the page this long after it was claimed.
  static constexpr float kXpClaimCloseDelay = 2.5f;
  // The preview swings this far each way, once a period.
  static constexpr float kPreviewSwingDegrees = 12.0f;
  static constexpr float kPreviewSwingPeriod = 3.0f;

  // Opens the page on `giftData` (a record of the gift tables, which outlive the page).
  void Activate(const GiftData& giftData);
  const GiftData* OppeningGiftData() const { return _oppeningGiftData; }

  // Raised when the page is done: declined, a skin's claim button pressed,
  // or a while after experience was claimed.
  Engine::Event<> OnClaim;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Claim();
  void RestartRotation();
  void StopRotation();
  void PlayAppearance();
  void KillTweens();

  Engine::Ref<Engine::Transform> _giftVisualParent;
  Engine::Ref<Engine::UI::Text> _titleText;
  Engine::Ref<Engine::UI::Text> _giftNameText;
  Engine::Ref<Engine::UI::CanvasGroup> _parentDownGroup;
  Engine::Ref<RewardedBlock> _rewardedBlock;
  Engine::Ref<Engine::GameObject> _parentClaimButton;
  Engine::Ref<Engine::UI::Button> _claimButton;
  SkinSelector<KillEffect> _skinWeaponSelector;
  SkinSelector<HandType> _skinHandSelector;
  Engine::Ref<GiftXpBox> _xpBox;

  const GiftData* _oppeningGiftData = nullptr;
  Tween::Handle _rotatiorAnimation;  // the preview's endless swing
  Tween::Sequence _appearance;
  Tween::Handle _closeAfterXp;
};

}  // namespace Tarnwick
