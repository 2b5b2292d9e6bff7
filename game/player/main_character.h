#pragma once
// The player: a first-person character with a world camera, a camera that
// draws only the hands, the hands holding the current weapon and the
// crosshair. It keeps the tally of the level (kills on the level and at the
// station, the experience collected), runs the path to the next station
// once a station is cleared, and plays the short slow motion and close-up
// that follows a station's last kill.
#include "game/player/aim_controller.h"
#include "game/player/character_weapon_selector.h"
#include "game/player/hands.h"
#include "game/weapons/character_weapon.h"
#include "game/weapons/super_shoot.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

#include <functional>
#include <vector>

namespace Tarnwick {

class Enemy;
class Level;

class MainCharacter : public Engine::Behaviour {
  TW_REFLECT(MainCharacter, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_camera", _camera);
    v("_handCamera", _handCamera);
    v("_characterWeapon", _characterWeapon);
    v("_hands", _hands);
    v("_aimController", _aimController);
    v("characterWeaponSelectors", characterWeaponSelectors);
    v("_superShoot", _superShoot);
  }

  // The run between stations, in units per second; a jump onto the path takes a fixed second.
  static constexpr float kMovementSpeed = 12;
  static constexpr float kJumpDuration = 1;
  static constexpr float kJumpPower = 15;
  // The last-kill close-up: how slow time gets, and the camera's zoom.
  static constexpr float kLastKillTimeScale = 0.15f;
  static constexpr float kZoomFieldOfView = 25;
  static constexpr float kTimeScaleRampDuration = 0.35f;
  static constexpr float kSlowMotionHoldDuration = 0.8f;
  // How long before the end of the run to the finish the finish car opens its door.
  static constexpr float kFinishCarDoorLead = 0.3f;

  // Once, when the game starts: every weapon the selectors offer and its
  // hands, the camera's field of view, the skins.
  void Init();
  // Starts the run to the station that `path` leads to (already the level's
  // current station); the station's kills start from zero. `needJump`: the
  // character jumps onto the path's first point instead of running to it.
  void MoveToNextPreset(const std::vector<Engine::Vector3>& path, bool needJump);
  // Counts a kill; the station's last one plays the close-up (during a super
  // shot only its slow motion) and then moves on.
  void KilledEnemy(Enemy* enemy);
  // Turns the world camera to `position` and zooms while time ramps to
  // `toTimeScale` and back, on real time. `strange` has no effect.
  void ZoomOnPosition(Engine::Vector3 position, float toTimeScale, float strange,
                      std::function<void()> onComlete = {});
  // Time ramps to `toTimeScale`, holds, and ramps from the last kill's
  // kLastKillTimeScale back to 1, on real time.
  void SlowMotion(float toTimeScale, std::function<void()> onComlete = {});
  void ShakeCamera(float duration, float strange, int vibrato, float randomness);
  // An experience pickup (or the cheat menu) adds to the level's experience.
  void CollectXp(int count);
  void IncreaseXpMultiplier(int value);
  // After a skin is equipped.
  void UpdateSkins();
  // The selector's hands and weapon are put in the hand and the others away;
  // a type no selector offers changes nothing.
  void SelectWeapon(Core::WeaponType weaponType);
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
  // From a station's last kill until its close-up ends; the weapon ignores touches meanwhile.
  bool IsLastKillAnimation() const { return _isLastKillAnimation; }
  Engine::Camera* Camera() const { return _camera.get(); }
  Tarnwick::CharacterWeapon* CharacterWeapon() const { return _characterWeapon.get(); }
  Tarnwick::Hands* Hands() const { return _hands.get(); }
  Tarnwick::AimController* AimController() const { return _aimController.get(); }
  Tarnwick::SuperShoot* SuperShoot() const { return _superShoot.get(); }
  // The weapon kinds the scene offers.
  const std::vector<CharacterWeaponSelector>& WeaponSelectors() const { return characterWeaponSelectors; }

  void OnDestroy() override;

 private:
  void SetXpForLevel(int xp);
  void SetHandsState(Core::HandsAnimationType state, float duration);
  // Stands at `position` facing the current station's look point.
  void StandAt(Engine::Vector3 position);
  // Kills of the level's enemies reach KilledEnemy while the game is played.
  void CountKillsOf(Level* level);
  void AppendJump(Tween::Sequence& sequence, Engine::Vector3 to);
  // On the run to the finish (every enemy of the level dead), the level's
  // finish car opens its door a moment before the run of `duration` ends.
  void OpenFinishCarBeforeArrival(float duration);
  void RotateAlongPath();
  void CompleteMovementToPresset();
  // Sets the time scale from `from` to `to` over the ramp, as a step of a real-time sequence.
  static Tween::Handle TimeScaleRamp(float from, float to);
  void KillRunningTweens();

  Engine::Ref<Engine::Camera> _camera;
  Engine::Ref<Engine::Camera> _handCamera;
  Engine::Ref<Tarnwick::CharacterWeapon> _characterWeapon;
  Engine::Ref<Tarnwick::Hands> _hands;
  Engine::Ref<Tarnwick::AimController> _aimController;
  std::vector<CharacterWeaponSelector> characterWeaponSelectors;
  Engine::Ref<Tarnwick::SuperShoot> _superShoot;

  Engine::Vector3 _lastPosition;
  Engine::Vector3 _rotationVelocity;
  float _startFieldOfView = 0;
  int _killedEnemiesOnLevel = 0;
  int _killedEnemiesOnPresset = 0;
  Tween::Sequence _slowMotion;
  Tween::Sequence _movementSequence;
  Tween::Handle _finishCarDoor;
  bool _isMovement = false;
  int _xpForLevel = 0;
  float _xpMultiplier = 1;
  bool _isLastKillAnimation = false;
  Engine::Ref<Level> _countedLevel;  // the level whose enemies' kills are counted
};

}  // namespace Tarnwick
