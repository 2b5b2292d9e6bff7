/*
 * Keeps the spinner and the icon in step with the advertising manager while the button is enabled.
 * OnEnable reads the current state and then subscribes for a load that comes later; OnDisable ends
 * both the subscription and the spin. A tap either starts an advertisement, whose reward raises
 * OnRewarded, or returns to the spinner.
 */
#include "game/services/reward_button.h"

#include "game/services/advertising_manager.h"
#include "game/services/analytics_manager.h"

namespace Tarnwick {

void RewardButton::OnEnable() {
  SetActiveLoading(!AdvertisingManager::IsRewardedReady());
  if (AdvertisingManager* ads = AdvertisingManager::Instance()) {
    Engine::Ref<RewardButton> self(this);
    _loadedSubscription = ads->OnRewardedLoaded.Subscribe([self] {
      if (self) self->RewardedLoaded();
    });
  }
  AnalyticsManager::AnalyticsSendAdOfferId(_adRewardType);
}

void RewardButton::OnDisable() {
  if (AdvertisingManager* ads = AdvertisingManager::Instance()) ads->OnRewardedLoaded.Unsubscribe(_loadedSubscription);
  _loadedSubscription = 0;
  _loadingAnimationTween.Kill();
}

void RewardButton::OnDestroy() { _loadingAnimationTween.Kill(); }

void RewardButton::RewardedLoaded() { SetActiveLoading(false); }

void RewardButton::SetActiveLoading(bool isActive) {
  if (_loading) _loading->SetActive(isActive);
  if (_icon) _icon->SetActive(!isActive);
  // Killed on each call, so repeated taps with nothing loaded restart one endless loop instead of
  // stacking several.
  _loadingAnimationTween.Kill();
  if (!isActive || !_loading) return;
  Engine::Ref<Engine::Transform> spinner(_loading->transform());
  spinner->SetLocalRotation(Engine::Quaternion::identity());
  const float step = _rotationStep;
  _loadingAnimationTween = Tween::NewSequence();
  _loadingAnimationTween
      .AppendCallback([spinner, step] {
        if (spinner) spinner->Rotate({0.0f, 0.0f, step});
      })
      .AppendInterval(_loadAnimationDelay)
      .SetLoops(-1);
}

void RewardButton::OnPointerClick(const Engine::UI::PointerEventData&) {
  AdvertisingManager* ads = AdvertisingManager::Instance();
  if (!ads || !ads->IsRewardedLoaded()) {
    SetActiveLoading(true);
    return;
  }
  Engine::Ref<RewardButton> self(this);
  // The reward can arrive after the button is destroyed, so the callback checks its weak reference
  // before raising the event.
  ads->ShowRewarded(_adRewardType, [self] {
    if (self) self->OnRewarded.Invoke();
  });
}

}  // namespace Tarnwick
