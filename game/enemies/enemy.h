#pragma once
// What a station asks of the things that stand on it: its enemies, its
// surveillance cameras, its key cages and its alarm button.
//
// Enemy is the root of an enemy object and the base of the enemy kinds; on
// its own it is a patrolling enemy. It is alive until killed, and dormant
// (no detection, no patrol) until its station switches its AI on. Its model
// (EnemyBase) shows what happens to it: the view cone, the animation, the
// ragdoll, the face and the kill effects.
#include <functional>
#include <optional>
#include <vector>

#include "economy/rank_controller.h"
#include "enemies/animator_parameters.h"
#include "enemies/enemy_base.h"
#include "enemies/enemy_type.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "navigation/nav_mesh_agent.h"
#include "physics/rigidbody.h"
#include "tween/tween.h"
#include "weapons/kill_effect.h"

namespace Tarnwick {

class Ammo;
class LevelPreset;

class Enemy : public Engine::Behaviour {
  TW_REFLECT(Enemy, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_agent", _agent);
    v("_rigidbody", _rigidbody);
    v("_enemyType", _enemyType);
    v("_enemyBase", _enemyBase);
    v("_timeWaitForPressButton", _timeWaitForPressButton);
    v("_toCompleteMovement", _toCompleteMovement);
    v("_rankIndex", _rankIndex);
    v("_walkSpeed", _walkSpeed);
    v("_runSpeed", _runSpeed);
  }

  // A push throws the body this fast along the shot (gently on car levels), plus 1 m/s up.
  static constexpr float kPushSpeed = 5;
  static constexpr float kPushSpeedOnLevelWithCar = 1;

  // Prepares rank, animation parameters, navigation and looks once; later calls do nothing.
  virtual void Init();
  // Becomes alerted by something at a position: a body seen, a colleague's
  // alarm, a radio call. `isInst` skips the reaction delay.
  virtual void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false) {}
  // A projectile hit the ragdoll bone `hitRagdoll` at `hitPosition`, flying
  // along `ammoDiraction`. On a station level only the current station's
  // enemies take hits. A living enemy dies with the arrow's kill effect; a
  // dead one only thuds. Either way the body is pushed, and the projectile
  // stays in it until the reset.
  virtual void Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
                   Engine::Vector3 ammoDiraction, Ammo* ammo);
  // Dies once: later calls do nothing. Raises OnKilled.
  virtual void Kill(bool isKilledByPlayer);
  // Dies from a hit at a point: drops the rank's experience, then Kill(true).
  virtual void Kill(Engine::Vector3 hitPosition);
  // Back to life (pooled enemies): the stuck projectiles go back to their pools.
  // The alert and the view cone stay as they are.
  virtual void ResetEnemy();
  // Detection, view cone and patrol on or off; kinds extend it with their own.
  virtual void SetEnableAI(bool isEnable) { _isEnabledAi = isEnable; }
  // Plays the look of the killing arrow's effect (Freese and Cupid leave a
  // body standing on foot); `hitPosition` is where the effect starts. With
  // `isPlaySound` the bow skin's kill sound plays, unless a super shot flies.
  virtual void StartKillEffect(KillEffect killEffect, Engine::Vector3 hitPosition, Engine::Vector3 ammoDiraction,
                               bool isPlaySound = true);
  // Pushes the fallen body along `diraction`; a standing body does not move.
  virtual void AddForce(Engine::Vector3 diraction);
  // The top of the head: blasts aim their effects at it.
  virtual Engine::Vector3 HeadPointPosition() const;

  bool IsLive() const { return _isLive; }
  bool IsAlert() const { return _isAlert; }
  bool IsEnabledAi() const { return _isEnabledAi; }
  Engine::NavMeshAgent* Agent() const { return _agent.get(); }
  Tarnwick::EnemyType EnemyType() const { return _enemyType; }
  Tarnwick::EnemyBase* EnemyBase() const { return _enemyBase.get(); }
  Tarnwick::RagdollController* RagdollController() const;
  // The rank row read at initialisation: the experience dropped and the icon.
  const Tarnwick::EnemyRankData& EnemyRankData() const { return _enemyRankData; }
  // Bonus levels give all their enemies one rank; elsewhere the enemy's own.
  int RankIndex() const;
  // The station among the enemy's parents; null for an enemy placed outside one.
  Tarnwick::LevelPreset* LevelPreset() const;

  // Raised once, when the enemy dies: (killed by the player, the enemy).
  Engine::Event<bool, Enemy*> OnKilled;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 protected:
  void SetLive(bool isLive) { _isLive = isLive; }
  void SetAlert(bool isAlert) { _isAlert = isAlert; }
  Tarnwick::FieldOfView* _fieldOfView() const;
  // Forgets the destination and stops.
  void StopMovement();
  // Drops the completion callback and every pending patrol step.
  void ResetMovementModifiers();
  AnimatorController* Animation() { return _animatorController ? &*_animatorController : nullptr; }

  Engine::Ref<Engine::NavMeshAgent> _agent;
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Engine::Ref<Tarnwick::EnemyBase> _enemyBase;
  float _timeWaitForPressButton = 1.5f;
  float _toCompleteMovement = 0.2f;
  int _rankIndex = 0;
  float _walkSpeed = 2.5f;
  float _runSpeed = 2.15f;

  bool _isMovement = false;
  std::optional<Engine::Vector3> _followPoint;
  Engine::Ref<Engine::Transform> _followObject;
  Tween::Sequence _alertSequence;
  Tween::Handle _delayForPushinhAlertButton;
  std::function<void(Enemy*)> _onCompleteMovement;
  bool _isPlayedKillEffect = false;
  Engine::Ref<Tarnwick::LevelPreset> _levelPreset;
  std::optional<AnimatorController> _animatorController;
  std::vector<Engine::Ref<Ammo>> _hittedAmmos;  // stuck in this body until ResetEnemy

 private:
  void ShowRank(bool isShown);
  void FaceRankToCamera();

  Tarnwick::EnemyType _enemyType = Tarnwick::EnemyType::Simple;
  Engine::Vector3 _rankOffsetPosition;
  bool _isInited = false;
  bool _isLive = true;
  bool _isAlert = false;
  bool _isEnabledAi = false;
  Tarnwick::EnemyRankData _enemyRankData;
  KillEffect _killingEffect = KillEffect::Default;  // for the trace of the death
};

// A camera that sweeps and watches while its station's AI is on.
class SurveillanceCamera : public Engine::Behaviour {
  TW_REFLECT(SurveillanceCamera, Engine::Behaviour)
 public:
  virtual void SetEnableAI(bool isEnable) { _isEnabledAi = isEnable; }
  bool IsEnabledAi() const { return _isEnabledAi; }

 private:
  bool _isEnabledAi = false;
};

// A cage holding a loot key, placed as a child of its station.
class KeyCage : public Engine::Behaviour {
  TW_REFLECT(KeyCage, Engine::Behaviour)
 public:
  // Decides whether the cage stays on the level: an inactive cage is left
  // out (false); a guaranteed one stays; any other stays with the loot-key
  // chance of the scene's LootKeysManager and is hidden otherwise. A kept
  // or hidden cage answers true.
  bool Init(bool isGarantChest);
};

// The station's alarm button: an alerted enemy runs to its movement target
// and, standing there, turns to its look target to push it. It alarms once
// the level is lost and never stops.
class AlertButton : public Engine::Behaviour {
  TW_REFLECT(AlertButton, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_movementTarget", _movementTarget);
    v("_lookTarget", _lookTarget);
  }

  // The alarm starts once; later calls do nothing.
  virtual void StartAlert() { _isAlert = true; }
  bool IsAlert() const { return _isAlert; }
  // Where alerted enemies run to; the button itself when designers set no target.
  Engine::Transform* MovementTarget() const { return _movementTarget ? _movementTarget.get() : transform(); }
  // What an enemy at the button faces; the button itself when designers set no target.
  Engine::Transform* LookTarget() const { return _lookTarget ? _lookTarget.get() : transform(); }

 private:
  Engine::Ref<Engine::Transform> _movementTarget;
  Engine::Ref<Engine::Transform> _lookTarget;
  bool _isAlert = false;
};

}  // namespace Tarnwick
