#pragma once
// The glow of a super shot: it charges on the bow, rides on the arrow and
// bursts where the arrow lands. One pooled template per bow kill effect (the
// pools manager's FX_SuperShoot container); the bow takes one per shot.
//
// While a super shot charges or flies, IsActiveSuperShot() is true for the
// whole game: hits and kills stay silent and the last kill of a station
// slows time instead of zooming on the body.
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class GameManager;

class SuperShootEffect : public Engine::Behaviour {
  TW_REFLECT(SuperShootEffect, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_chargeParticle", _chargeParticle);
    v("_hitParticle", _hitParticle);
  }

  // How long the burst stays before the effect goes back to its pool.
  static constexpr float kReturnDelay = 3.0f;
  // The burst is raised to at least this height, so it never sinks into the ground.
  static constexpr float kMinHitHeight = 0.1f;

  // A super shot is charging or on its way, anywhere in the game.
  static bool IsActiveSuperShot() { return isActiveSuperShot_; }

  // The bow starts charging: the charge sound and glow, following `parent`
  // at `localOffset` in its local space.
  void StartCharge(Engine::GameObject* parent, Engine::Vector3 localOffset);
  // The arrow is off: the glow rides on `parent` (the arrow's super-shot pivot).
  void Shoot(Engine::GameObject* parent);
  // The arrow landed: the burst where the effect stands, and the super shot
  // is over. An effect that is back in its pool ignores it.
  void Hit();

  void LateUpdate() override;
  // Back in the pool, or the level restarted: a shot that never landed no
  // longer counts as active.
  void OnDisable() override;

 private:
  void Follow(Engine::GameObject* parent, Engine::Vector3 localOffset);
  void ReturnToPool();
  void WatchRestart();
  void StopWatchingRestart();

  Engine::Ref<Engine::ParticleSystem> _chargeParticle;
  Engine::Ref<Engine::ParticleSystem> _hitParticle;
  Engine::Ref<Engine::Transform> _target;  // followed; empty when free
  Engine::Vector3 _localOffset;
  // This effect's shot set the class-wide flag and has not landed yet.
  bool _isOwnShotActive = false;
  Tween::Handle _returnCall;
  Engine::Ref<GameManager> _watchedGame;
  Engine::Subscription _stateChanged = 0;

  static inline bool isActiveSuperShot_ = false;
};

}  // namespace Tarnwick
