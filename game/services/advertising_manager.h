#pragma once
// The game's one gateway to the publisher's advertisements. It follows
// whether an interstitial and a rewarded advertisement are loaded, keeps a
// pause between interstitials, stops the game (time scale 0) while an
// advertisement is on screen and hands the reward to whoever asked for it.
//
// A long-lived service: the start-up scene holds it and it survives scene
// loads; a second one removes its own object.
#include "game/services/ad_reward_type.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Tarnwick {

class AdvertisingManager : public Engine::Behaviour {
  TW_REFLECT(AdvertisingManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_timeBetweenInterstitial", _timeBetweenInterstitial);
    v("_noThanksDelay", _noThanksDelay);
  }

  using Callback = std::function<void()>;

  static AdvertisingManager* Instance() { return instance_.get(); }
  // Whether the manager is there and holds a rewarded advertisement; without
  // the manager (a scene run on its own) none is ever loaded.
  static bool IsRewardedReady() { return instance_ && instance_->IsRewardedLoaded(); }

  // How long no-thanks buttons stay hidden after a rewarded offer appears, in seconds.
  float NoThanksDelay() const { return _noThanksDelay; }
  // The service's delay before a no-thanks button shows; none without the service (tools, tests).
  static float CurrentNoThanksDelay() { return Instance() ? Instance()->NoThanksDelay() : 0.0f; }
  bool IsInterstitialLoaded() const { return _isInterstitialLoaded; }
  bool IsRewardedLoaded() const { return _isRewardedLoaded; }
  // The pause after the last advertisement has run out.
  bool IsCanShowInterstitial() const { return _timerBetweenInterstitial <= 0.0f; }
  // Raised each time a rewarded advertisement becomes ready.
  Engine::Event<> OnRewardedLoaded;

  // Shows an interstitial when the pause has run out, this is not a
  // development build, one is loaded and the player is past the first level;
  // the game stops until it is dismissed. Otherwise does nothing.
  void TryShowInterstitial();
  // A development build runs `receivedRewarded` at once. Otherwise, when a
  // rewarded advertisement is loaded, the game stops while it shows and
  // `receivedRewarded` runs once if the player earns the reward; a later
  // request replaces it. With none loaded nothing happens and the callback
  // never runs. `receivedRewarded` may be empty.
  void ShowRewarded(AdRewardType adRewardType, Callback receivedRewarded);
  // The same by the placement's name; an unknown name is logged and shows nothing.
  void ShowRewarded(std::string_view adRewardType, Callback receivedRewarded);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  // The pause starts again and the game runs on.
  void AdvertisementEnded();

  float _timeBetweenInterstitial = 30.0f;
  float _noThanksDelay = 3.0f;
  float _timerBetweenInterstitial = 0.0f;
  bool _isInterstitialLoaded = false;
  bool _isRewardedLoaded = false;
  Callback _onReceivedRewaeded;  // of the rewarded advertisement being shown
  std::vector<Engine::Subscription> _subscriptions;
  static inline Engine::Ref<AdvertisingManager> instance_;
};

}  // namespace Tarnwick
