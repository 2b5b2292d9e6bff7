#include "game/enemies/bonus_enemy.h"

#include "core/audio/audio_manager.h"
#include "core/pools/pool.h"
#include "game/enemies/enemy_ragdoll_component.h"
#include "platform/engine/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"

#include <algorithm>
#include <array>

namespace Tarnwick {

void KillInBlast(Enemy& enemy, KillEffect effect, Engine::Vector3 center) {
  const Engine::Vector3 head = enemy.HeadPointPosition();
  enemy.StartKillEffect(effect, head, (head - center).normalized(), false);
  enemy.Kill(center);
  enemy.AddForce(enemy.transform()->position() - center);
}

// --- the runner ------------------------------------------------------------------

void BonusEnemy::Init() {
  Enemy::Init();
  Tarnwick::EnemyBase* model = EnemyBase();
  if (!model) return;
  if (Engine::SpriteRenderer* rank = model->Rank()) rank->gameObject()->SetActive(false);
  if (Tarnwick::FieldOfView* cone = model->FieldOfView()) cone->gameObject()->SetActive(false);
}

void BonusEnemy::Kill(bool isKilledByPlayer) {
  if (!IsLive()) return;
  Enemy::Kill(isKilledByPlayer);
  _delayForStartReturnToPool.Kill();
  _delayForStartReturnToPool = Tween::DelayedCall(kLieOnGroundTime, [this] { SinkAndReturn(); });
}

// The body freezes in its fallen pose (bodies kinematic, animation still
// off) and the whole enemy goes down into the ground, out of sight.
void BonusEnemy::SinkAndReturn() {
  if (Tarnwick::RagdollController* ragdoll = RagdollController()) ragdoll->SetActiveRagdoll(false, false, false);
  Engine::Transform* body = transform();
  const Engine::Vector3 start = body->position();
  Tween::ToValue(start.y, kSinkHeight, kSinkDuration,
                 [body, start](float y) { body->SetPosition({start.x, y, start.z}); })
      .SetEase(Tween::Ease::InSine)
      .SetTarget(body)
      .OnComplete([this] {
        if (auto* element = GetComponent<Core::PoolableElement>()) element->Return();
        ResetEnemy();
        if (Tarnwick::EnemyBase* model = EnemyBase()) model->ResetKillEffects();
      });
}

void BonusEnemy::OnDestroy() {
  _delayForStartReturnToPool.Kill();
  Enemy::OnDestroy();  // every tween of the object, the sinking among them
}

// --- the exploding runner -----------------------------------------------------------

void BonusExplosionEnemy::Kill(bool isKilledByPlayer) {
  if (!IsLive()) return;
  BonusEnemy::Kill(isKilledByPlayer);
  if (_explosionParticle) _explosionParticle->Play();
  if (_normalBalloon) _normalBalloon->SetActive(false);
  if (_destrctedBalloon) _destrctedBalloon->SetActive(true);
  Explode();
  if (Core::AudioManager* audio = Core::AudioManager::Instance())
    audio->PlaySound(Core::SoundEnemyCarDestruction::Explosion,
                     Core::SoundSettings(true, kExplosionVolume, false, 1, 1, kExplosionMaxDistance, nullptr));
}

// An enemy's shapes are the bones of its ragdoll, so the blast finds the
// bones it reaches and kills their enemies, each once. Each victim dies
// through its own Kill, so a balloon in the blast bursts in turn; this enemy
// is already dead and is skipped.
void BonusExplosionEnemy::Explode() {
  std::array<Engine::Collider*, kMaxBlastShapes> found{};
  const Engine::Vector3 center = transform()->position();
  const int count = Engine::Physics::OverlapSphereNonAlloc(center, _explosionRadius, found,
                                                           Engine::Layers::GetMask({"EnemyRagdoll"}),
                                                           Engine::QueryTriggerInteraction::Ignore);
  // The blast may free shapes; enemies are held weakly while the others die.
  std::array<Engine::Ref<Enemy>, kMaxBlastShapes> victims;
  int victimCount = 0;
  for (int i = 0; i < count; ++i) {
    const auto* bone = found[size_t(i)]->GetComponentInParent<EnemyRagdollComponent>();
    Enemy* enemy = bone ? bone->Enemy() : nullptr;
    if (!enemy || !enemy->IsLive()) continue;
    const auto seen = victims.begin() + victimCount;
    if (std::find(victims.begin(), seen, Engine::Ref<Enemy>(enemy)) == seen)
      victims[size_t(victimCount++)] = Engine::Ref<Enemy>(enemy);
  }
  for (int i = 0; i < victimCount; ++i) {
    Enemy* enemy = victims[size_t(i)].get();
    if (enemy && enemy->IsLive()) KillInBlast(*enemy, KillEffect::Default, center);
  }
}

void BonusExplosionEnemy::ResetEnemy() {
  Enemy::ResetEnemy();
  if (_normalBalloon) _normalBalloon->SetActive(true);
  if (_destrctedBalloon) _destrctedBalloon->SetActive(false);
}

}  // namespace Tarnwick
