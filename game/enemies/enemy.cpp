/*
 * Takes an enemy from set-up through hits and death to reuse. Init caches what the rest relies on:
 * rank data, animator controller, station and modifiers. Hit starts the kill effect, then calls
 * Kill(hitPosition) for the reward, which calls Kill(bool) for the shutdown, and ends with a push
 * from AddForce. _isLive makes a death count once, while _isPlayedKillEffect lets an effect be
 * layered on the plain fall. ResetEnemy brings a dead enemy back to life.
 */
#include "game/enemies/enemy.h"

#include "core/audio/audio_manager.h"
#include "core/audio/taptic_manager.h"
#include "game/economy/dropper.h"
#include "game/economy/gift_controller.h"
#include "game/economy/rank_controller.h"
#include "game/enemies/current_level.h"
#include "game/enemies/emotion.h"
#include "game/enemies/enemy_looks.h"
#include "game/enemies/enemy_animation_type.h"
#include "game/enemies/enemy_base.h"
#include "game/flow/game_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_preset.h"
#include "game/player/main_character.h"
#include "game/weapons/ammo.h"
#include "game/weapons/super_shoot_effect.h"
#include "platform/engine/random.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"

namespace Tarnwick {

namespace {
// Experience drops start a metre above the feet.
constexpr float kDropHeight = 1;
// A cupid hit on foot plays one of three love dances.
constexpr int kLoveDances = 3;
}  // namespace

// --- initialisation ------------------------------------------------------------

void Enemy::Start() { Init(); }

void Enemy::Init() {
  // Start is one caller, and a pooled enemy may be set up again. A second pass would append the
  // modifiers to _enemyModifiers again and initialise them twice.
  if (_isInited) return;
  _isInited = true;
  _hittedAmmos.reserve(kStuckAmmoReserve);
  const GameManager* game = GameManager::Instance();
  if (game && game->RankController()) _enemyRankData = game->RankController()->GetEnemyRankData(RankIndex());
  _animatorController.emplace(_enemyBase ? _enemyBase->Animator() : nullptr);
  _animatorController->AddController<EnemyAnimationType>(AnimatorParamType::Trigger)
      .AddController<EnemyIntAnimation>(AnimatorParamType::Int);
  if (_agent) {
    // The body moves the enemy and the agent only plans and steers; an enemy without a body is moved by its agent.
    _agent->SetUpdatePosition(!_rigidbody);
    _agent->SetSpeed(_walkSpeed);
  }
  // Cached before the modifiers are initialised: with _isInited already true, LevelPreset() reads
  // this field instead of searching the parents.
  _levelPreset.Reset(GetComponentInParent<Tarnwick::LevelPreset>(true));
  if (_isUseModifires)
    for (IEnemyModifier* modifier : _enemyModifierController.GetIEnemyModifiers())
      if (modifier) {
        _enemyModifiers.push_back(modifier);
        modifier->Init(this, Animation());
      }
  if (!_enemyBase) return;
  if (game && game->TestEnemies() != TestEnemies::Nan && _enemyBase->TestEnemyChanger())
    _enemyBase->TestEnemyChanger()->SetTest(game->TestEnemies(), this);
  _enemyBase->SetEmotion(EnemyEmotion::Default);
  if (Engine::SpriteRenderer* rank = _enemyBase->Rank()) {
    rank->SetSprite(_enemyRankData.RankIcon.get());
    // The offset is kept in world axes, and LateUpdate adds it to the head's position. With the
    // icon at height 2.5 and the head at 2 it is 0.5 up; when the head drops to 1, the icon sits
    // at 1.5.
    if (_enemyBase->HeadPoint())
      _rankOffsetPosition = rank->transform()->position() - _enemyBase->HeadPoint()->position();
  }
}

int Enemy::RankIndex() const {
  const GameManager* game = GameManager::Instance();
  if (game && game->LevelManager() && game->LevelManager()->CurrentLevel().IsBonusLevel())
    return game->LevelManager()->RankEnemiesOnBonusLevel();
  return _rankIndex;
}

Tarnwick::LevelPreset* Enemy::LevelPreset() const {
  return _isInited ? _levelPreset.get() : GetComponentInParent<Tarnwick::LevelPreset>(true);
}

Tarnwick::RagdollController* Enemy::RagdollController() const {
  return _enemyBase ? _enemyBase->RagdollController() : nullptr;
}

Tarnwick::FieldOfView* Enemy::_fieldOfView() const { return _enemyBase ? _enemyBase->FieldOfView() : nullptr; }

Engine::Transform* Enemy::HeadPoint() const { return _enemyBase ? _enemyBase->HeadPoint() : nullptr; }

Engine::Vector3 Enemy::HeadPointPosition() const {
  Engine::Transform* head = HeadPoint();
  return head ? head->position() : transform()->position();
}

// --- the rank icon -------------------------------------------------------------

void Enemy::Update() {
  if (_isEnabledAi)
    if (Tarnwick::FieldOfView* cone = _fieldOfView()) cone->DrawFieldOfView();
  FaceRankToCamera();
}

void Enemy::LateUpdate() {
  Engine::SpriteRenderer* rank = _enemyBase ? _enemyBase->Rank() : nullptr;
  if (!rank || !rank->gameObject()->activeInHierarchy() || !_enemyBase->HeadPoint()) return;
  rank->transform()->SetPosition(_enemyBase->HeadPoint()->position() + _rankOffsetPosition);
}

// A sprite shows its face on its -Z side, so that side is turned to the camera.
void Enemy::FaceRankToCamera() {
  Engine::SpriteRenderer* rank = _enemyBase ? _enemyBase->Rank() : nullptr;
  const GameManager* game = GameManager::Instance();
  const Engine::Camera* camera = game && game->MainCharacter() ? game->MainCharacter()->Camera() : nullptr;
  if (!rank || !camera || !rank->gameObject()->activeInHierarchy()) return;
  const Engine::Vector3 away = rank->transform()->position() - camera->transform()->position();
  // LookRotation needs a direction. The limit is on the squared length, so an icon within 0.001
  // units of the camera keeps the rotation it had.
  if (away.sqrMagnitude() > 1e-6f) rank->transform()->SetRotation(Engine::Quaternion::LookRotation(away));
}

void Enemy::ShowRank(bool isShown) {
  if (Engine::SpriteRenderer* rank = _enemyBase ? _enemyBase->Rank() : nullptr) rank->gameObject()->SetActive(isShown);
}

// --- hits, kill effects and death ------------------------------------------------

void Enemy::Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
                Engine::Vector3 ammoDiraction, Ammo* ammo) {
  // On foot only the station being played is in reach; enemies of the
  // stations ahead ignore arrows that fly that far.
  if (Tarnwick::Level* stations = CurrentLevel::StationLevel())
    if (LevelPreset() != stations->CurrentPresset()) return;
  // Recorded for a corpse too, so ResetEnemy can send back what struck it after death; a hit
  // without ammo leaves no entry.
  if (ammo) _hittedAmmos.emplace_back(ammo);
  if (IsLive()) {
    // The effect comes before the kill: it stores _killingEffect, which Kill(bool) puts in its
    // trace, and, where the enemy falls, switches on the ragdoll before AddForce pushes it.
    StartKillEffect(killEffect, hitPosition, ammoDiraction, true);
    Kill(hitPosition);
  } else if (Core::AudioManager* audio = Core::AudioManager::Instance()) {
    audio->PlaySound(Core::SoundGameplay::HitGround);
  }
  AddForce(ammoDiraction);
}

void Enemy::StartKillEffect(KillEffect killEffect, Engine::Vector3 hitPosition, Engine::Vector3 ammoDiraction,
                            bool isPlaySound) {
  const bool isLevelWithCar = CurrentLevel::IsLevelWithCar();
  // The nested call for the fall under Poison or NANO finds the flag set and skips this block, so
  // _killingEffect keeps the outer effect: a poisoned enemy is traced as Poison, not Default.
  if (!_isPlayedKillEffect) {
    _killingEffect = killEffect;
    const GameManager* game = GameManager::Instance();
    if (isPlaySound && !SuperShootEffect::IsActiveSuperShot() && game && game->GiftController())
      game->GiftController()->PlayAudioByKillEffect(killEffect);
  }
  Tarnwick::EnemyBase* model = _enemyBase.get();
  Tarnwick::RagdollController* ragdoll = RagdollController();
  if (!model) return;
  auto fall = [ragdoll] {
    if (ragdoll) ragdoll->SetActiveRagdoll(true);
  };
  switch (killEffect) {
    case KillEffect::Default:
      fall();
      model->SetEmotion(EnemyEmotion::Dead);
      if (!_isPlayedKillEffect) model->SetColoress(1);
      break;
    case KillEffect::Freese:
      // On foot the frozen body stays standing in its ice.
      if (isLevelWithCar) {
        fall();
        model->SetEmotion(EnemyEmotion::Dead);
      } else {
        model->SetEmotion(EnemyEmotion::Alert);
      }
      model->ActivateIce(!isLevelWithCar);
      break;
    case KillEffect::Electro:
      fall();
      model->ActivateElectroBody();
      model->SetEmotion(EnemyEmotion::Dead);
      model->SetColoress(1);
      break;
    case KillEffect::Cupid:
      // On foot the enemy dances instead of falling.
      if (isLevelWithCar) {
        fall();
      } else if (AnimatorController* animation = Animation()) {
        // Pending triggers are cleared so that none competes with Cupid, and the dance index is
        // set before the trigger so that it is in place when the dance starts.
        animation->ResetAllTriggers<EnemyAnimationType>();
        animation->SetInt(EnemyIntAnimation::IndexLoveDance, Engine::Random::Range(0, kLoveDances));
        animation->SetTrigger(EnemyAnimationType::Cupid);
      }
      model->ActivateLove(hitPosition);
      model->SetEmotion(EnemyEmotion::Alert);
      break;
    case KillEffect::Poison:
      // The plain fall underneath, without its sound and without draining the colours.
      _isPlayedKillEffect = true;
      StartKillEffect(KillEffect::Default, hitPosition, ammoDiraction, false);
      model->StartPoisonEffect(hitPosition, !isLevelWithCar);
      model->SetEmotion(EnemyEmotion::Dead);
      break;
    case KillEffect::NANO:
      // Layered like Poison: the flag is raised first, or the nested call would store Default as
      // the killing effect and drain the colours.
      _isPlayedKillEffect = true;
      StartKillEffect(KillEffect::Default, hitPosition, ammoDiraction, false);
      model->StartNanoEffect(hitPosition);
      model->SetEmotion(EnemyEmotion::Dead);
      break;
  }
}

void Enemy::AddForce(Engine::Vector3 diraction) {
  Tarnwick::RagdollController* ragdoll = RagdollController();
  if (!ragdoll) return;
  const float speed = CurrentLevel::IsLevelWithCar() ? kPushSpeedOnLevelWithCar : kPushSpeed;
  // Normalizing drops the length of diraction, so (0, 0, 4) and (0, 0, 9) both give (0, 0, speed).
  // The up vector then adds the same lift on every kind of level.
  ragdoll->SetForceAndRandomAngularVelocity(diraction.normalized() * speed + Engine::Vector3::up());
}

void Enemy::Kill(Engine::Vector3 hitPosition) {
  // Kill(true) checks _isLive too, but the reward is dropped before that call, so without this
  // test a second blow would pay out again.
  if (!_isLive) return;
  const Engine::Vector3 center = transform()->position() + Engine::Vector3::up() * kDropHeight;
  if (GameManager* game = GameManager::Instance(); game && game->XpDropper()) {
    if (CurrentLevel::IsLevelWithCar())
      game->XpDropper()->DynamicDrop(center, game->MainCharacter()->gameObject(), _enemyRankData.DropXpCount);
    else
      game->XpDropper()->DropXpFromEnemy(center, _enemyRankData.DropXpCount);
  }
  // Goes through the virtual overload, so a BonusEnemy also starts its delay before sinking and a
  // BonusExplosionEnemy bursts its balloon.
  Kill(true);
  if (Core::TapticManager* taptic = Core::TapticManager::Instance()) taptic->CallTaptic(Core::TapticType::LightImpact);
  if (Engine::ParticleSystem* hit = _enemyBase ? _enemyBase->HitParticle() : nullptr) {
    hit->transform()->SetPosition(hitPosition);
    hit->Play();
  }
}

// The main character counts the kill itself, through OnKilled while the game
// is played; calling MainCharacter::KilledEnemy here would count it twice.
void Enemy::Kill(bool isKilledByPlayer) {
  if (!_isLive) return;
  // Cleared before the rest so that a Kill reached again from an OnKilled listener or a chained
  // blast returns at once.
  _isLive = false;
  if (_rigidbody) {
    _rigidbody->SetIsKinematic(true);
    _rigidbody->SetDetectCollisions(false);
  }
  if (_agent) {
    _agent->SetIsStopped(true);
    _agent->SetEnabled(false);
  }
  // A dead enemy walks and turns no more, body or not.
  StopMovement();
  ResetMovementModifiers();
  if (Engine::ParticleSystem* alert = _enemyBase ? _enemyBase->AlertParticle() : nullptr)
    alert->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
  if (Tarnwick::FieldOfView* cone = _fieldOfView()) cone->gameObject()->SetActive(false);
  // An enemy killed on its way to the alarm button must not finish the run or the delayed press.
  _alertSequence.Kill();
  _delayForPushinhAlertButton.Kill();
  ShowRank(false);
  // The fields are built only when someone listens.
  if (Engine::Trace::Enabled())
    Engine::Trace::Emit("kill", {{"enemy", gameObject()->name()},
                                 {"effect", Engine::EnumName(_killingEffect)},
                                 {"byPlayer", isKilledByPlayer}});
  // Raised last, so listeners find the enemy already dead, stopped and without its cone and icon.
  // What an overriding Kill adds after the base call, such as the balloon's blast, runs after
  // them.
  OnKilled.Invoke(isKilledByPlayer, this);
}

// Undoes the shutdown of Kill(bool) for another run. Kill effects on the model are not cleared
// here; BonusEnemy calls ResetKillEffects right after this. _isInited stays set, so a later Init
// does not repeat the set-up.
void Enemy::ResetEnemy() {
  _isPlayedKillEffect = false;
  _isLive = true;
  if (_rigidbody) {
    _rigidbody->SetIsKinematic(false);
    _rigidbody->SetDetectCollisions(true);
  }
  if (_agent) {
    _agent->SetEnabled(true);
    _agent->SetIsStopped(false);
  }
  if (Tarnwick::RagdollController* ragdoll = RagdollController()) ragdoll->SetActiveRagdoll(false);
  ShowRank(false);
  if (_enemyBase) _enemyBase->SetEmotion(EnemyEmotion::Default);
  // The references are weak, so ammo destroyed meanwhile is skipped. The list is emptied
  // afterwards, or the next reset would return ammo that may be in use again.
  for (const Engine::Ref<Ammo>& ammo : _hittedAmmos)
    if (ammo && ammo->PoolableElement()) ammo->PoolableElement()->Return();
  _hittedAmmos.clear();
}

// Tweens of this enemy and its patrol hold it; a rebuilt level must not leave them running.
void Enemy::OnDestroy() {
  _alertSequence.Kill();
  _delayForPushinhAlertButton.Kill();
  // Catches the tweens targeted at the transform, such as the sinking of a BonusEnemy.
  Tween::Kill(transform());
  for (IEnemyModifier* modifier : _enemyModifiers) modifier->Stop();
}

}  // namespace Tarnwick
