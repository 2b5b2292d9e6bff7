// The living enemy: the AI switch, movement, detection, the alert and the
// run to the alarm button, all driven by the physics step.
#include "core/audio/audio_manager.h"
#include "core/extensions/extensions.h"
#include "game/enemies/current_level.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_type.h"
#include "game/enemies/target_detection_helper.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_preset.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"

namespace Tarnwick {

namespace {
// Height is ignored, so a target on a higher or lower spot still counts as reached: (0, 0, 0) and
// (3, 10, 4) are 5 apart.
float HorizontalDistance(Engine::Vector3 a, Engine::Vector3 b) {
  return Engine::Vector2::Distance({a.x, a.z}, {b.x, b.z});
}
}  // namespace

// --- the AI switch ---------------------------------------------------------------

void Enemy::SetEnableAI(bool isEnable) {
  // A station may wake its enemies in the frame they were made, before they started.
  Init();
  _isEnabledAi = isEnable;
  // Entries must not be null, since they are called untested.
  for (IEnemyModifier* modifier : _enemyModifiers) {
    if (isEnable)
      modifier->StartModifier(false);
    else
      modifier->Stop();
  }
}

// --- movement ----------------------------------------------------------------------

Enemy& Enemy::MoveTo(Engine::Vector3 point, bool isRun) {
  if (!_isLive) return *this;
  // Only one kind of target may be set: FollowPosition asks the object first, so a leftover one
  // would win over the new point.
  _followObject.Reset();
  _followPoint = point;
  StartedMovement(isRun);
  return *this;
}

// The transform's position is read again in each moving physics step, so a target that moves is
// followed.
Enemy& Enemy::MoveTo(Engine::Transform* follow, bool isRun) {
  if (!_isLive) return *this;
  _followPoint.reset();
  _followObject.Reset(follow);
  StartedMovement(isRun);
  return *this;
}

// Callbacks add up and run in the order they were given. Starting a movement clears them, so call
// this after MoveTo, as in `MoveTo(point, false).OnCompleteMovement(...)`.
Enemy& Enemy::OnCompleteMovement(std::function<void(Enemy*)> callback) {
  if (!_onCompleteMovement) {
    _onCompleteMovement = std::move(callback);
  } else if (callback) {
    _onCompleteMovement = [first = std::move(_onCompleteMovement), then = std::move(callback)](Enemy* enemy) {
      first(enemy);
      then(enemy);
    };
  }
  return *this;
}

// The agent's speed stays the walk speed until the alert, so `isRun` only picks the animation.
void Enemy::StartedMovement(bool isRun) {
  ResetMovementModifiers();
  _isMovement = true;
  // Forgetting the planned target makes the next UpdateDestination ask for a path even if the goal
  // is the same.
  _plannedDestination.reset();
  if (_agent) _agent->SetUpdateRotation(true);
  if (AnimatorController* animation = Animation())
    animation->SetTrigger(isRun ? EnemyAnimationType::Run : EnemyAnimationType::Walk);
}

void Enemy::ResetMovementModifiers() {
  _onCompleteMovement = nullptr;
  // Ends tweens that have the body as their target, such as the turn in StartAlert, which would
  // otherwise fight the new movement.
  Tween::Kill(transform());
  for (IEnemyModifier* modifier : _enemyModifiers) modifier->Stop();
}

// Drops the target without reporting arrival: the completion callback is neither run nor cleared
// here.
void Enemy::StopMovement() {
  _followObject.Reset();
  _followPoint.reset();
  _plannedDestination.reset();
  _isMovement = false;
  if (_agent) _agent->SetUpdateRotation(false);
  HaltBody();
}

void Enemy::CompleteMovement() {
  // The callback is moved out and the member cleared before the call, because the callback may
  // start a new movement and register its own; clearing afterwards would wipe that one.
  std::function<void(Enemy*)> completed = std::move(_onCompleteMovement);
  _isMovement = false;
  _onCompleteMovement = nullptr;
  HaltBody();
  if (completed) completed(this);
  if (AnimatorController* animation = Animation()) animation->SetTrigger(EnemyAnimationType::Idle);
}

void Enemy::HaltBody() {
  if (_rigidbody && !_rigidbody->isKinematic()) _rigidbody->SetVelocity(Engine::Vector3::zero());
}

// With no target left the enemy's own position is the answer, so its distance to the goal is zero.
Engine::Vector3 Enemy::FollowPosition() const {
  if (_followObject) return _followObject->position();
  if (_followPoint) return *_followPoint;
  return transform()->position();
}

void Enemy::UpdateDestination() {
  if (!_agent || !_agent->isActiveAndEnabled()) return;
  const Engine::Vector3 target = FollowPosition();
  // Planning is skipped while the goal has not moved and the agent still has a path. A refused
  // destination is stored as none, so the next step tries again.
  if (_plannedDestination && *_plannedDestination == target && _agent->hasPath()) return;
  _plannedDestination = _agent->SetDestination(target) ? std::optional(target) : std::nullopt;
}

// --- the physics step -------------------------------------------------------------------

void Enemy::FixedUpdate() {
  // Detection comes first; an alert raised here has already cleared `_isMovement` when it is
  // tested below.
  DetectVisibleTargets();
  if (!_isEnabledAi || !_isLive) return;
  // This turn stands before the `_isMovement` test because arrival clears that flag. Each step
  // covers a fraction of the angle still left, so the turn slows as it nears the button.
  if (_isNearAlertButton && _levelPreset && _levelPreset->AlertButton()) {
    const Engine::Vector3 at = transform()->position();
    const Engine::Quaternion facing =
        Core::QuaternionExtensions::LoockTarget(at, _levelPreset->AlertButton()->LookTarget()->position());
    transform()->SetRotation(
        Engine::Quaternion::Slerp(transform()->rotation(), facing, Engine::Time::fixedDeltaTime * kAlertButtonTurnRate));
  }
  if (!_isMovement) return;
  UpdateDestination();
  if (_agent && _rigidbody) {
    // The agent only plans; the rigidbody does the moving. Feeding the body's position back keeps
    // the two from drifting apart.
    _rigidbody->SetVelocity(_agent->desiredVelocity());
    _agent->SetNextPosition(_rigidbody->position());
  }
  const float distance = HorizontalDistance(transform()->position(), FollowPosition());
  // An alerted enemy arrives once, guarded by `_isNearAlertButton`; a calm one finishes through
  // CompleteMovement, which ends the movement.
  if (IsAlert()) {
    if (!_isNearAlertButton && distance < kAlertButtonReach) ArriveAtAlertButton();
  } else if (distance < _toCompleteMovement) {
    CompleteMovement();
  }
}

void Enemy::ArriveAtAlertButton() {
  _isNearAlertButton = true;
  if (_agent) _agent->SetUpdateRotation(false);
  CompleteMovement();
  if (Tarnwick::LevelPreset* station = CurrentLevel::Station()) {
    station->AddAlertEnemy(this);
    Engine::Ref<Tarnwick::LevelPreset> at(station);
    // The handler keeps a reference it can test, as the station may be gone when the enemy dies.
    OnKilled += [at](bool, Enemy* enemy) {
      if (at) at->RemoveAlertEnemy(enemy);
    };
  }
  _delayForPushinhAlertButton.Kill();
  _delayForPushinhAlertButton = Tween::DelayedCall(_timeWaitForPressButton, [this] {
    // The enemy may have died during the wait.
    if (!_isLive) return;
    if (AnimatorController* animation = Animation()) animation->SetTrigger(EnemyAnimationType::PushingButton);
  });
}

void Enemy::DetectVisibleTargets() {
  Tarnwick::FieldOfView* cone = _fieldOfView();
  if (!_isLive || !_isEnabledAi || !cone || !cone->gameObject()->activeInHierarchy()) return;
  const GameManager* game = GameManager::Instance();
  // The targets read here are those of the previous scan, since FindVisibleTargets runs last. Once
  // alerted the enemy raises no second alert, but the cone keeps scanning.
  if (game && game->GameState() == GameState::Gameplay && !_isAlert && !cone->VisibleTargets().empty()) {
    // A copy: the alert may change what the cone lists.
    const std::vector<Engine::GameObject*> targets = cone->VisibleTargets();
    TargetDetectionHelper::DetectionHelp(targets, [this](Engine::Vector3 position, bool isSeeBody, bool isInst) {
      StartAlert(position, isSeeBody, isInst);
    });
  }
  cone->FindVisibleTargets();
}

// --- the alert ----------------------------------------------------------------------

void Enemy::StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst) {
  StopMovement();
  _isAlert = true;
  // This must come before the turn below, because it kills the tweens on the body.
  ResetMovementModifiers();
  if (_enemyBase) _enemyBase->SetEmotion(EnemyEmotion::SeeBody);
  if (_rigidbody && !_rigidbody->isKinematic()) _rigidbody->SetAngularVelocity(Engine::Vector3::zero());
  if (_agent) _agent->SetSpeed(_runSpeed);
  if (Engine::ParticleSystem* alert = _enemyBase ? _enemyBase->AlertParticle() : nullptr) alert->Play();
  if (Tarnwick::FieldOfView* cone = _fieldOfView()) cone->SetColor(kAlertConeColor, kAlertReactionTime);
  if (Engine::Trace::Enabled())
    Engine::Trace::Emit("alert", {{"source", gameObject()->name()},
                                  {"position", {alertObjectPosition.x, alertObjectPosition.y, alertObjectPosition.z}}});
  // An instant alert skips the turn, the reaction animation and the sound.
  if (isInst) return;

  Engine::Transform* body = transform();
  Engine::Vector3 facing = Engine::Quaternion::LookRotation(alertObjectPosition - body->position()).eulerAngles();
  // Only the yaw is kept, so the enemy stays upright: an object at (3, 2, 3) from the body gives
  // 45 degrees.
  facing.x = facing.z = 0;
  Tween::To([body] { return body->rotation(); }, [body](Engine::Quaternion q) { body->SetRotation(q); },
            Engine::Quaternion::Euler(facing), kAlertReactionTime)
      .SetTarget(body);
  if (AnimatorController* animation = Animation())
    animation->SetTrigger(isSeeBody ? EnemyAnimationType::AlertSeesBody : EnemyAnimationType::AlertSeesEnemy);
  if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlayRandomSound<Core::SoundStartAlert>();
}

}  // namespace Tarnwick
