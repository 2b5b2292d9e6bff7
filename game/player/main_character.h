#pragma once
// The player: it stands at a station, runs the path to the next one and
// keeps the tally of the level (kills on the level and at the station, the
// experience collected). Its hands, weapon, aim and the run along the path
// join with the player and the weapons.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "render/camera.h"
#include "weapons/super_shoot.h"

namespace Tarnwick {

class MainCharacter : public Engine::Behaviour {
  TW_REFLECT(MainCharacter, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_camera", _camera);
    v("_superShoot", _superShoot);
  }

  // Once, when the game starts: remembers the camera's field of view.
  void Init();
  // Starts the run to the station that `path` leads to (already the level's
  // current station); the station's kills start from zero.
  void MoveToNextPreset(const std::vector<Engine::Vector3>& path, bool needJump);
  // An experience pickup (or the cheat menu) adds to the level's experience.
  void CollectXp(int count);
  // Every (re)start of a level: a clean tally, normal time, and the start
  // pose of a station level.
  void ResetCharacter();
  // After a revive on a fresh copy of the level; `superShootPercent` has no effect here.
  void ReviveEscape(int killedOnLevel, int xp, float superShootPercent);
  void ReviveChase(int killedOnLevel, int xp, float superShootPercent);

  int KilledEnemiesOnLevel() const { return _killedEnemiesOnLevel; }
  int KilledEnemiesOnPresset() const { return _killedEnemiesOnPresset; }
  int XpForLevel() const { return _xpForLevel; }
  float XpMultiplier() const { return _xpMultiplier; }
  bool IsMovement() const { return _isMovement; }
  Engine::Camera* Camera() const { return _camera.get(); }
  Tarnwick::SuperShoot* SuperShoot() const { return _superShoot.get(); }

 private:
  void SetXpForLevel(int xp);
  // Stands at `position` facing the current station's look point.
  void StandAt(Engine::Vector3 position);

  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Tarnwick::SuperShoot> _superShoot;
  int _killedEnemiesOnLevel = 0;
  int _killedEnemiesOnPresset = 0;
  int _xpForLevel = 0;
  float _xpMultiplier = 1;
  bool _isMovement = false;
  float _startFieldOfView = 0;
};

}  // namespace Tarnwick
