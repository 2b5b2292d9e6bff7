/*
 * Adds to Enemy what a rider needs: a seated pose, a face that changes on a timer, and a death
 * tied to its car. Ties run both ways: an explosive rider calls the car's Explosion from Kill,
 * while KillInCar serves a death that comes with the car.
 */
#include "game/vehicles/enemy_in_car.h"

#include "game/enemies/animator_parameters.h"
#include "game/enemies/emotion.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/vehicles/car_bot.h"
#include "platform/engine/layers.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace Tarnwick {

float EnemyInCar::RandomEmotionInterval() const {
  return Engine::Random::Range(_minMaxChangeEmotion.x, _minMaxChangeEmotion.y);
}

void EnemyInCar::Init() {
  if (IsInited()) return;
  _timeToChangeEmotion = RandomEmotionInterval();
  Enemy::Init();
  if (AnimatorController* animation = Animation()) animation->SetTrigger(_enemyAnimationType);
  if (Tarnwick::RagdollController* ragdoll = RagdollController()) {
    ragdoll->SetLayer(Engine::Layers::NameToLayer("EnemyRagdoll"));
    // A seated rider moves only with its car: one body for all its bones
    // until it falls.
    ragdoll->SetSeated(true);
  }
  // Ranks are shown on foot only.
  if (Engine::SpriteRenderer* rank = EnemyBase() ? EnemyBase()->Rank() : nullptr) rank->gameObject()->SetActive(false);
}

void EnemyInCar::Update() {
  Enemy::Update();
  if (!IsLive() || !EnemyBase()) return;
  // With the default range of 1 to 2 the face changes every one to two seconds. An emotion other
  // than Default goes back to Default, whatever set it.
  _timeToChangeEmotion -= Engine::Time::deltaTime;
  if (_timeToChangeEmotion > 0) return;
  _timeToChangeEmotion = RandomEmotionInterval();
  const bool isDefault = EnemyBase()->CurrentEmotion() == EnemyEmotion::Default;
  EnemyBase()->SetEmotion(isDefault ? EnemyEmotion::Alert : EnemyEmotion::Default);
}

void EnemyInCar::Kill(bool isKilledByPlayer) {
  // An exploding car takes its riders with it, so an explosive one can be told to die again from
  // inside its own Kill; that second call ends here.
  if (!IsLive()) return;
  Enemy::Kill(isKilledByPlayer);
  if (Tarnwick::RagdollController* ragdoll = RagdollController()) ragdoll->SetLayer(Engine::Layers::NameToLayer("Default"));
  if (!isKilledByPlayer || !_isExplosionEnemy) return;
  if (_explosionParticle) _explosionParticle->Play();
  if (_normalBalloon) _normalBalloon->SetActive(false);
  if (_destrctedBalloon) _destrctedBalloon->SetActive(true);
  if (CarBot* car = GetComponentInParent<CarBot>(true)) car->Explosion(true);
}

void EnemyInCar::KillInCar(Engine::Vector3 carVelocity, bool isKilledByPlayer) {
  Kill(isKilledByPlayer);
  // Runs even when Kill returned early, so a rider who died before the car is still carried along
  // at its velocity.
  StartKillEffect(KillEffect::Default, transform()->position(), carVelocity, false);
}

}  // namespace Tarnwick
