#pragma once
// An enemy seated in an enemy car: the driver, whose death kills the car,
// or a passenger, present by chance when it is marked so. An explosive
// passenger shot by the player blows the car up. Seated enemies hold their
// pose, change faces now and then, and fall limp when they die.
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_type.h"
#include "platform/engine/math.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"

namespace Tarnwick {

class EnemyInCar : public Enemy {
  TW_REFLECT(EnemyInCar, Tarnwick::Enemy)
 public:
  template <class V>
  void Reflect(V& v) {
    Enemy::Reflect(v);
    v("_isUseRandom", _isUseRandom);
    v("_isExplosionEnemy", _isExplosionEnemy);
    v("_explosionParticle", _explosionParticle);
    v("_normalBalloon", _normalBalloon);
    v("_destrctedBalloon", _destrctedBalloon);
    v("_isDriver", _isDriver);
    v("_enemyAnimationType", _enemyAnimationType);
    v("_minMaxChangeEmotion", _minMaxChangeEmotion);
  }

  // The seated pose, the ragdoll on its own layer, no rank badge.
  void Init() override;
  // Dies limp, its ragdoll back on the default layer; an explosive one
  // killed by the player blows its car up.
  void Kill(bool isKilledByPlayer) override;
  using Enemy::Kill;
  // Dies with its car: limp, carried along at the car's velocity.
  void KillInCar(Engine::Vector3 carVelocity, bool isKilledByPlayer);

  bool IsDriver() const { return _isDriver; }
  bool IsUseRandom() const { return _isUseRandom; }
  bool IsExplosionEnemy() const { return _isExplosionEnemy; }

  void Update() override;

 private:
  float RandomEmotionInterval() const;

  bool _isUseRandom = true;
  bool _isExplosionEnemy = false;
  Engine::Ref<Engine::ParticleSystem> _explosionParticle;
  Engine::Ref<Engine::GameObject> _normalBalloon;
  Engine::Ref<Engine::GameObject> _destrctedBalloon;
  bool _isDriver = false;
  EnemyAnimationType _enemyAnimationType = EnemyAnimationType::SittingIdle;
  Engine::Vector2 _minMaxChangeEmotion{1, 2};
  float _timeToChangeEmotion = 0;
};

}  // namespace Tarnwick
