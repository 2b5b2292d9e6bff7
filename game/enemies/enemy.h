#pragma once
// Enemy is the root of an enemy object and the base of the enemy kinds; on
// its own it is a patrolling enemy. It is alive until killed, and dormant
// (no detection, no patrol) until its station switches its AI on. Its model
// (EnemyBase) shows what happens to it: the view cone, the animation, the
// ragdoll, the face and the kill effects.
#include "game/economy/rank_controller.h"
#include "game/enemies/alert_button.h"
#include "game/enemies/animator_parameters.h"
#include "game/enemies/enemy_base.h"
#include "game/enemies/enemy_modifiers.h"
#include "game/enemies/enemy_type.h"
#include "game/weapons/kill_effect.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

#include <functional>
#include <optional>
#include <vector>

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
    v("_isUseModifires", _isUseModifires);
    v("_enemyModifierController", _enemyModifierController);
  }

  // A push throws the body this fast along the shot (gently on car levels), plus 1 m/s up.
  static constexpr float kPushSpeed = 5;
  static constexpr float kPushSpeedOnLevelWithCar = 1;
  // An alerted enemy within this distance (seen from above) of the button's
  // movement target has arrived; it then turns this many times the fixed step a step towards the button.
  static constexpr float kAlertButtonReach = 1;
  static constexpr float kAlertButtonTurnRate = 4;
  // The alerted look: the cone turns red.
  static constexpr Engine::Color kAlertConeColor{1, 0, 0, 0.6f};
  static constexpr float kAlertReactionTime = 0.3f;

  // Prepares rank, animation parameters, navigation, patrol and looks once;
  // later calls do nothing.
  virtual void Init();
  // Becomes alerted by something at `alertObjectPosition` (for good: an
  // alerted enemy stays so): it stops, its cone turns red and it runs from
  // then on. Unless `isInst` it turns to the cause and cries out, with the
  // animation `isSeeBody` picks. What it does next is its kind's reaction;
  // the plain enemy stays where it is.
  virtual void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false);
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
  virtual void SetEnableAI(bool isEnable);
  // Plays the look of the killing arrow's effect (Freese and Cupid leave a
  // body standing on foot); `hitPosition` is where the effect starts. With
  // `isPlaySound` the bow skin's kill sound plays, unless a super shot flies.
  virtual void StartKillEffect(KillEffect killEffect, Engine::Vector3 hitPosition, Engine::Vector3 ammoDiraction,
                               bool isPlaySound = true);
  // Pushes the fallen body along `diraction`; a standing body does not move.
  virtual void AddForce(Engine::Vector3 diraction);
  // The point at the top of the head, which moves with the head bone; none
  // on a body without a model.
  virtual Engine::Transform* HeadPoint() const;
  // The top of the head (the enemy's own position without one): blasts aim
  // their effects at it.
  virtual Engine::Vector3 HeadPointPosition() const;

  // Walks (or runs, which only changes the animation) to a point, or to an
  // object it follows while the object moves. Calls off the patrol's pending
  // steps and any earlier completion callback. A dead enemy stays where it is.
  Enemy& MoveTo(Engine::Vector3 point, bool isRun = false);
  Enemy& MoveTo(Engine::Transform* follow, bool isRun = false);
  // Adds a one-shot callback for the end of the current movement.
  Enemy& OnCompleteMovement(std::function<void(Enemy*)> callback);
  // Forgets the destination and stops.
  void StopMovement();
  // The followed object's position, else the point walked to, else where the enemy stands.
  Engine::Vector3 FollowPosition() const;

  bool IsLive() const { return _isLive; }
  bool IsAlert() const { return _isAlert; }
  bool IsEnabledAi() const { return _isEnabledAi; }
  Engine::NavMeshAgent* Agent() const { return _agent.get(); }
  Tarnwick::EnemyType EnemyType() const { return _enemyType; }
  Tarnwick::EnemyBase* EnemyBase() const { return _enemyBase.get(); }
  bool IsUseModifires() const { return _isUseModifires; }
  Tarnwick::EnemyModifierController& EnemyModifierController() { return _enemyModifierController; }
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
  void FixedUpdate() override;
  void OnDestroy() override;

 protected:
  // Init has run; kinds extend only the first run.
  bool IsInited() const { return _isInited; }
  void SetLive(bool isLive) { _isLive = isLive; }
  void SetAlert(bool isAlert) { _isAlert = isAlert; }
  Tarnwick::FieldOfView* _fieldOfView() const;
  // The common start of a movement: the patrol stops, the agent steers, the
  // walk or run plays.
  void StartedMovement(bool isRun);
  // Drops the completion callback, every tween of the enemy's object and every pending patrol step.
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
  bool _isUseModifires = false;
  Tarnwick::EnemyModifierController _enemyModifierController;

  bool _isMovement = false;
  std::optional<Engine::Vector3> _followPoint;
  std::optional<Engine::Vector3> _plannedDestination;  // where the agent's path leads; none: plan anew
  Engine::Ref<Engine::Transform> _followObject;
  Tween::Sequence _alertSequence;
  Tween::Handle _delayForPushinhAlertButton;
  std::function<void(Enemy*)> _onCompleteMovement;
  bool _isNearAlertButton = false;
  bool _isPlayedKillEffect = false;
  Engine::Ref<Tarnwick::LevelPreset> _levelPreset;
  std::vector<IEnemyModifier*> _enemyModifiers;  // the controller's entries that have a modifier
  std::optional<AnimatorController> _animatorController;
  std::vector<Engine::Ref<Ammo>> _hittedAmmos;  // stuck in this body until ResetEnemy
  // Room for the arrows a body usually takes, made before its first hit.
  static constexpr size_t kStuckAmmoReserve = 4;

 private:
  // What the cone saw, judged from a copy (an alert may change the cone's
  // list); kept between steps so that judging allocates nothing.
  std::vector<Engine::GameObject*> _seenTargets;
  // Judges what the cone saw at the last step, then scans again: what comes
  // into sight is acted on one step later.
  void DetectVisibleTargets();
  // A new path whenever the followed position has moved since the last one,
  // so a moving object is tracked and a still one is planned for once.
  void UpdateDestination();
  void CompleteMovement();
  // Standing at the alarm button: the station slows time while the enemy
  // lives, and the push comes after `_timeWaitForPressButton`.
  void ArriveAtAlertButton();
  // The body stops where it is (it keeps no speed of its own between moves).
  void HaltBody();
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

}  // namespace Tarnwick
