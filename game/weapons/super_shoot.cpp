/*
 * Runs the super-shot button on two separate conditions: a stock of charges held in PrefsContainer
 * and a recharge timer that starts after each use. A press needs both, spends one charge and
 * raises OnStartSuperShoot; with an empty stock it shows a rewarded advertisement instead, if one
 * is on offer. Start must run before presses count, as it connects the button, the timer and the
 * advertisement callback.
 */
#include "game/weapons/super_shoot.h"

#include "core/prefs/prefs_container.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/services/advertising_manager.h"
#include "game/services/analytics_manager.h"
#include "platform/engine/log.h"
#include "platform/tween/tween.h"

#include <string>

namespace Tarnwick {

namespace {
int Stock() { return Core::PrefsContainer::SuperShootCount(); }
void SetStock(int stock) { Core::PrefsContainer::SetSuperShootCount(stock); }
}  // namespace

// Works from the time left: with a 10 s recharge and 4 s to go, (10 - 4) / 10 = 0.6.
float SuperShoot::PercentCharging() const {
  if (_timeToCharge <= 0) return 1;
  return (_timeToCharge - _timerToCharge.Time) / _timeToCharge;
}

void SuperShoot::Awake() {
  // Without a recharge time the charge would be a division by zero, and
  // no press would ever pass.
  if (_timeToCharge <= 0)
    Engine::Log::Error("SuperShoot on \"" + gameObject()->name() +
                       "\": _timeToCharge must be above 0; the button counts as always charged");
}

void SuperShoot::Start() {
  Engine::Ref<SuperShoot> self(this);
  _timerToCharge
      .OnComplete([self] {
        if (self) self->Charged();
      })
      .OnUpdate([self](float timeLeft) {
        if (self) self->UpdateCharging(timeLeft);
      });
  // An advertisement that loads later may be offered for an empty stock.
  if (AdvertisingManager* ads = AdvertisingManager::Instance())
    _rewardedLoaded = ads->OnRewardedLoaded.Subscribe([self] {
      if (self) self->UpdateVisual();
    });
  // No timer starts here, so a button with stock begins fully charged: 0 s left gives a fill of 1.
  UpdateCharging(Stock() <= 0 ? _timeToCharge : 0);
  UpdateVisual();
  if (_shoot)
    _shoot->onClick.Subscribe([self] {
      if (self) self->Press();
    });
}

void SuperShoot::OnEnable() {
  if (Stock() > 0 && _chargetParticle) _chargetParticle->Play();
}

void SuperShoot::OnDestroy() {
  _timerToCharge.StopTimer();
  if (AdvertisingManager* ads = AdvertisingManager::Instance()) ads->OnRewardedLoaded.Unsubscribe(_rewardedLoaded);
}

void SuperShoot::EnableFinger() {
  // Sets the stock outright instead of adding to it, so retries of the tutorial don't pile up
  // charges.
  SetStock(1);
  if (_tutorialFinger) _tutorialFinger->SetActive(true);
  // The button may have shown an empty stock before (a retry of the
  // tutorial level): it shows the charge it now holds.
  UpdateVisual();
  UpdateCharging(_timerToCharge.Time);
  // While the timer runs the particle waits, since Charged plays it when the recharge ends.
  if (!_timerToCharge.IsPlayed() && _chargetParticle) _chargetParticle->Play();
}

void SuperShoot::StartCharge(float /*percent*/) {
  if (!gameObject()->activeInHierarchy()) return;
  _timerToCharge.PlayTimer(_timeToCharge);
}

void SuperShoot::UpdateVisual() {
  const int stock = Stock();
  if (_counter) _counter->SetText(stock > 0 ? std::to_string(stock) : "");
  const bool offered = stock <= 0 && AdvertisingManager::IsRewardedReady();
  // Press reads this icon's state to decide whether to show an advertisement, so it is more than
  // decoration.
  if (_rewardIcon) _rewardIcon->gameObject()->SetActive(offered);
  if (offered) AnalyticsManager::AnalyticsSendAdOfferId(AdRewardType::super_shot);
}

bool SuperShoot::IsRewardIconShown() const { return _rewardIcon && _rewardIcon->gameObject()->activeSelf(); }

void SuperShoot::Charged() {
  _timerToCharge.StopTimer();
  // The timer can end on an empty stock; nothing is announced then, and Rewarded calls this again
  // once charges arrive.
  if (Stock() <= 0) return;
  if (_chargetParticle) _chargetParticle->Play();
  Pop();
}

void SuperShoot::UpdateCharging(float timeLeft) {
  if (!_fillCharging) return;
  // An empty stock shows 0 however far the timer is. With stock, a 10 s recharge with 2.5 s left
  // shows 0.75.
  const float fill = Stock() > 0 && _timeToCharge > 0 ? (_timeToCharge - timeLeft) / _timeToCharge : 0;
  _fillCharging->SetFillAmount(fill);
}

void SuperShoot::Press() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  const int stock = Stock();
  if (stock > 0) {
    MainCharacter* character = game->MainCharacter();
    // These checks come before the stock is touched, so a refused press costs no charge.
    if (PercentCharging() < kChargedPercent || game->GameState() != GameState::Gameplay || character->IsMovement())
      return;
    SetStock(stock - 1);
    // Restarted before the event goes out, so listeners find the charge already spent and the
    // recharge under way.
    StartCharge(0);
    if (_chargetParticle) _chargetParticle->Stop();
    UpdateVisual();
    Pop();
    OnStartSuperShoot.Invoke();
    if (AimController* aim = character->AimController()) aim->ResetAim();
    if (_tutorialFinger && _tutorialFinger->activeSelf()) _tutorialFinger->SetActive(false);
  } else if (IsRewardIconShown()) {
    Engine::Ref<SuperShoot> self(this);
    AdvertisingManager::Instance()->ShowRewarded(AdRewardType::super_shot, [self] {
      if (self) self->Rewarded();
    });
  }
}

// The charges arrive even while the recharge runs; the button shows full
// only once it has ended.
void SuperShoot::Rewarded() {
  SetStock(Stock() + kRewardCharges);
  UpdateVisual();
  // If the recharge is still running, its own completion will call Charged. If it has already
  // ended, it found no stock and no further completion is due, so the two calls below announce the
  // charge and fill the button.
  if (PercentCharging() < kChargedPercent) return;
  Charged();
  UpdateCharging(0);
}

void SuperShoot::Pop() {
  if (!_shoot) return;
  Engine::Ref<Engine::Transform> button(_shoot->transform());
  // Ends an earlier pop on the same button, found through the target set below, so two sequences
  // don't fight over its scale.
  Tween::Kill(button.get());
  auto scale = [button](float to) {
    return Tween::To([button] { return button ? button->localScale() : Engine::Vector3::one(); },
                     [button](Engine::Vector3 s) {
                       if (button) button->SetLocalScale(s);
                     },
                     Engine::Vector3::one() * to, kPopDuration)
        .SetEase(Tween::Ease::InOutSine);
  };
  Tween::NewSequence().Append(scale(kPopScale)).Append(scale(1)).SetTarget(button.get());
}

}  // namespace Tarnwick
