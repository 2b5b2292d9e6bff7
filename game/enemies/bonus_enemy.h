#pragma once
// The runners of the bonus levels. They come from a pool, cannot see (their
// cone is hidden) and carry no rank icon; a killed one lies still for a
// while, sinks into the ground and goes back to its pool, ready to run again.
// The exploding kind carries a balloon that bursts when it dies and kills
// every enemy in its blast, which may burst the next balloon in turn.
#include "game/enemies/enemy.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

// A living enemy dies in a blast at `center`: the kill effect starts at its
// head and points away from the blast, it dies there (dropping its
// experience) and its body is thrown away from it. The super shot on a bonus
// level and the balloon's burst kill this way.
void KillInBlast(Enemy& enemy, KillEffect effect, Engine::Vector3 center);

class BonusEnemy : public Enemy {
  TW_REFLECT(BonusEnemy, Enemy)
 public:
  template <class V>
  void Reflect(V& v) {
    Enemy::Reflect(v);
  }

  // A body lies this long before it sinks, and sinks this deep over this long.
  static constexpr float kLieOnGroundTime = 3;
  static constexpr float kSinkHeight = -5;
  static constexpr float kSinkDuration = 2;

  // The base's first-time set-up, then the rank icon and the cone hidden
  // (on every run: a pooled enemy is set up again each time it is taken).
  void Init() override;
  // Dies as any enemy, then lies, sinks and returns to its pool.
  void Kill(bool isKilledByPlayer) override;
  using Enemy::Kill;

  void OnDestroy() override;

 private:
  void SinkAndReturn();

  Tween::Handle _delayForStartReturnToPool;
};

class BonusExplosionEnemy : public BonusEnemy {
  TW_REFLECT(BonusExplosionEnemy, BonusEnemy)
 public:
  template <class V>
  void Reflect(V& v) {
    BonusEnemy::Reflect(v);
    v("_explosionRadius", _explosionRadius);
    v("_explosionParticle", _explosionParticle);
    v("_normalBalloon", _normalBalloon);
    v("_destrctedBalloon", _destrctedBalloon);
  }

  // The most ragdoll bones one blast reaches; far more than a bonus level's runners have near each other.
  static constexpr int kMaxBlastShapes = 256;
  static constexpr float kExplosionVolume = 0.5f;
  static constexpr float kExplosionMaxDistance = 500;

  // Dies, bursts the balloon and kills every living enemy with a ragdoll
  // bone within the blast radius.
  void Kill(bool isKilledByPlayer) override;
  using Enemy::Kill;
  // Back to life with the whole balloon.
  void ResetEnemy() override;

  float ExplosionRadius() const { return _explosionRadius; }

 private:
  void Explode();

  float _explosionRadius = 3;
  Engine::Ref<Engine::ParticleSystem> _explosionParticle;
  Engine::Ref<Engine::GameObject> _normalBalloon;
  Engine::Ref<Engine::GameObject> _destrctedBalloon;
};

}  // namespace Tarnwick
