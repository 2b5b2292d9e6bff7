#pragma once
// What a station asks of the things that stand on it: its enemies, its
// surveillance cameras, its key cages and its alarm button. Each class holds
// the state the station reads and switches; how an enemy walks, sees, plays
// its kill effects and falls as a ragdoll belongs to the enemy kinds that
// derive from Enemy.
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "enemies/enemy_type.h"
#include "weapons/kill_effect.h"

#include <vector>

namespace Tarnwick {

class Ammo;
class LevelPreset;

// The root of an enemy object. It is alive until killed, and dormant (no
// detection, no patrol) until its station switches its AI on.
class Enemy : public Engine::Behaviour {
  TW_REFLECT(Enemy, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_enemyType", _enemyType);
  }

  // Prepares patrol, rank and looks once; later calls do nothing.
  virtual void Init() {}
  // Becomes alerted by something at a position: a body seen, a colleague's
  // alarm, a radio call. `isInst` skips the reaction delay.
  virtual void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody, bool isInst = false) {}
  // A projectile hit the ragdoll bone `hitRagdoll` at `hitPosition`, flying
  // along `ammoDiraction`. On a station level only the current station's
  // enemies take hits. The projectile stays in the body until the reset.
  virtual void Hit(Tarnwick::KillEffect killEffect, Engine::GameObject* hitRagdoll, Engine::Vector3 hitPosition,
                   Engine::Vector3 ammoDiraction, Ammo* ammo);
  // Back to life (pooled enemies): the stuck projectiles go back to their pools.
  virtual void ResetEnemy();
  // Detection, view cone and patrol on or off; kinds extend it with their own.
  virtual void SetEnableAI(bool isEnable) { _isEnabledAi = isEnable; }
  // Plays the effect of the killing arrow at a point (the head for a blast).
  virtual void StartKillEffect(KillEffect killEffect, Engine::Vector3 hitPosition, Engine::Vector3 ammoDiraction,
                               bool isPlaySound = true) = 0;
  // Dies once: later calls do nothing. Raises OnKilled.
  virtual void Kill(bool isKilledByPlayer);
  // Dies from a hit at a point: the kinds play the hit there and drop experience.
  virtual void Kill(Engine::Vector3 hitPosition) = 0;
  // Pushes the fallen body along `diraction`.
  virtual void AddForce(Engine::Vector3 diraction) = 0;
  // The top of the head: blasts aim their effects at it.
  virtual Engine::Vector3 HeadPointPosition() const = 0;

  bool IsLive() const { return _isLive; }
  bool IsAlert() const { return _isAlert; }
  bool IsEnabledAi() const { return _isEnabledAi; }
  Tarnwick::EnemyType EnemyType() const { return _enemyType; }
  // The station among the enemy's parents; null for an enemy placed outside one.
  Tarnwick::LevelPreset* LevelPreset() const;

  // Raised once, when the enemy dies: (killed by the player, the enemy).
  Engine::Event<bool, Enemy*> OnKilled;

 protected:
  void SetLive(bool isLive) { _isLive = isLive; }
  void SetAlert(bool isAlert) { _isAlert = isAlert; }

  std::vector<Engine::Ref<Ammo>> _hittedAmmos;  // stuck in this body until ResetEnemy

 private:
  Tarnwick::EnemyType _enemyType = Tarnwick::EnemyType::Simple;
  bool _isLive = true;
  bool _isAlert = false;
  bool _isEnabledAi = false;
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

// The station's alarm button: an alerted enemy runs to it; it alarms once
// the level is lost and never stops.
class AlertButton : public Engine::Behaviour {
  TW_REFLECT(AlertButton, Engine::Behaviour)
 public:
  // The alarm starts once; later calls do nothing.
  virtual void StartAlert() { _isAlert = true; }
  bool IsAlert() const { return _isAlert; }

 private:
  bool _isAlert = false;
};

}  // namespace Tarnwick
