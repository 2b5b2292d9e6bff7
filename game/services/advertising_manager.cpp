#include "game/services/advertising_manager.h"

#include "core/prefs/prefs_container.h"
#include "core/settings/service.h"
#include "platform/engine/build.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/sdk/publisher.h"

#include <string>

namespace Tarnwick {

namespace {
using Engine::AdKind;
namespace Publisher = Engine::Publisher;

// The game stops behind an advertisement and runs at normal speed after it.
constexpr float kPaused = 0.0f;
constexpr float kRunning = 1.0f;
}  // namespace

void AdvertisingManager::Awake() { Core::RegisterService(this, instance_); }

// The SDK may have loaded before this service existed, so the flags start
// from what it holds now; its events keep them current from here on.
void AdvertisingManager::Start() {
  if (instance_ != this) return;
  _isInterstitialLoaded = Publisher::IsLoaded(AdKind::Interstitial);
  _isRewardedLoaded = Publisher::IsLoaded(AdKind::Rewarded);
  Subscribe();
}

void AdvertisingManager::Subscribe() {
  Engine::Ref<AdvertisingManager> self(this);
  _subscriptions = {
      Publisher::OnLoaded += [self](AdKind kind) {
        if (!self) return;
        if (kind == AdKind::Interstitial) self->_isInterstitialLoaded = true;
        if (kind != AdKind::Rewarded) return;
        self->_isRewardedLoaded = true;
        self->OnRewardedLoaded.Invoke();
      },
      Publisher::OnLoadFailed += [self](AdKind kind, const std::string&) {
        if (!self) return;
        if (kind == AdKind::Interstitial) self->_isInterstitialLoaded = false;
        if (kind == AdKind::Rewarded) self->_isRewardedLoaded = false;
      },
      // The reward comes before the close; a reward after it finds no callback.
      Publisher::OnRewarded += [self](const std::string&) {
        if (!self) return;
        self->AdvertisementEnded();
        Callback reward = std::move(self->_onReceivedRewaeded);
        self->_onReceivedRewaeded = nullptr;
        if (reward) reward();
      },
      Publisher::OnClosed += [self](AdKind kind, const std::string&) {
        if (!self || kind == AdKind::Banner) return;
        if (kind == AdKind::Rewarded) self->_onReceivedRewaeded = nullptr;
        self->AdvertisementEnded();
      },
  };
}

void AdvertisingManager::Unsubscribe() {
  if (_subscriptions.empty()) return;  // a duplicate never subscribed
  Publisher::OnLoaded -= _subscriptions[0];
  Publisher::OnLoadFailed -= _subscriptions[1];
  Publisher::OnRewarded -= _subscriptions[2];
  Publisher::OnClosed -= _subscriptions[3];
  _subscriptions.clear();
}

void AdvertisingManager::AdvertisementEnded() {
  _timerBetweenInterstitial = _timeBetweenInterstitial;
  Engine::Time::timeScale = kRunning;
}

// Scaled time: the pause does not run out while an advertisement has the game stopped.
void AdvertisingManager::Update() {
  if (_timerBetweenInterstitial > 0.0f) _timerBetweenInterstitial -= Engine::Time::deltaTime;
}

void AdvertisingManager::TryShowInterstitial() {
  if (!IsCanShowInterstitial() || Engine::Build::isDevelopment || !_isInterstitialLoaded ||
      Core::PrefsContainer::Level() <= 0)
    return;
  // A refused show (none there after all, or another on screen) leaves the
  // game running as it was instead of stopped for a close that never comes.
  const float before = Engine::Time::timeScale;
  Engine::Time::timeScale = kPaused;
  if (!Publisher::Show(AdKind::Interstitial, "")) Engine::Time::timeScale = before;
}

void AdvertisingManager::ShowRewarded(AdRewardType adRewardType, Callback receivedRewarded) {
  if (Engine::Build::isDevelopment) {
    if (receivedRewarded) receivedRewarded();
    return;
  }
  if (!_isRewardedLoaded) return;
  // The SDK may reward and close inside Show, so the callback and the pause
  // are in place first. A refused show puts both back: the game runs on and
  // the requester of an advertisement still on screen keeps its reward.
  Callback earlier = std::move(_onReceivedRewaeded);
  const float before = Engine::Time::timeScale;
  _onReceivedRewaeded = std::move(receivedRewarded);
  Engine::Time::timeScale = kPaused;
  if (Publisher::Show(AdKind::Rewarded, Engine::EnumName(adRewardType))) return;
  _onReceivedRewaeded = std::move(earlier);
  Engine::Time::timeScale = before;
}

void AdvertisingManager::ShowRewarded(std::string_view adRewardType, Callback receivedRewarded) {
  const auto placement = Engine::EnumParse<AdRewardType>(adRewardType);
  if (!placement) {
    Engine::Log::Error("AdvertisingManager: no rewarded placement \"" + std::string(adRewardType) +
                       "\"; expected one of " + Engine::EnumNameList<AdRewardType>());
    return;
  }
  ShowRewarded(*placement, std::move(receivedRewarded));
}

void AdvertisingManager::OnDestroy() {
  Unsubscribe();
  Core::UnregisterService(this, instance_);
}

}  // namespace Tarnwick
