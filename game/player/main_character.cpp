/*
 * Carries the player through an escape level: run to a station, fight there, close in on the last
 * kill, run on. MoveToNextPreset builds one tween sequence whose last step,
 * CompleteMovementToPresset, turns the character and sets the game state to Gameplay or Win. Kills
 * arrive through the enemies' OnKilled events; the one that clears a station starts the slow
 * motion, whose end asks for the next move. Two kill counters steer this, one for the station and
 * one for the whole level. Init must come first, and ResetCharacter subscribes to a level's
 * enemies, so kills count only after it has run for that level.
 */
#include "game/player/main_character.h"

#include "core/extensions/extensions.h"
#include "game/economy/dropper.h"
#include "game/flow/game_manager.h"
#include "game/levels/bonus_level.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/ui/gameplay_page.h"
#include "game/weapons/super_shoot_effect.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <vector>

namespace Tarnwick {

using Core::HandsAnimationType;

namespace {
constexpr float kLastKillLookHeight = 1.5f;
constexpr float kZoomTurnDuration = 0.5f;
constexpr float kZoomReturnAt = 1.15f;
constexpr float kLandingCallbackAt = 0.9f;
constexpr float kArrivalTurnDuration = 0.4f;
constexpr float kRotationSmoothing = 15;
constexpr float kUpwardTilt = 0.075f;
constexpr float kMinStep = 0.01f;

Level* CurrentStationLevel() {
  GameManager* game = GameManager::Instance();
  // Stations exist only on Escape levels; for other level types callers get null and skip their
  // station work.
  if (!game || game->LevelManager()->CurrentLevel().LevelType() != LevelType::Escape) return nullptr;
  return game->LevelManager()->CurrentLevel().GetLevel<Level>();
}

LevelPreset* CurrentStation() {
  Level* level = CurrentStationLevel();
  return level ? level->CurrentPresset() : nullptr;
}

bool IsZiplineStation(const LevelPreset* station) {
  return station && station->MovementTrafficType() == MovementTrafficType::Zipline;
}

void ShowLevelProgress(int killedOnLevel) {
  Level* level = CurrentStationLevel();
  ProgressBar* progress = GameManager::Instance()->GameplayPage()->ProgressBar();
  // An empty enemy list would divide by zero below. With 3 of 12 enemies killed the bar is filled
  // to 0.25.
  if (!level || !progress || level->EnemiesOnLevel().empty()) return;
  progress->SetFill(float(killedOnLevel) / float(level->EnemiesOnLevel().size()), false);
}

float PathLength(const std::vector<Engine::Vector3>& path) {
  float length = 0;
  // Counts only the legs between points, so an empty path or a single point gives 0; the way from
  // the character to the first point is not included.
  for (size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).magnitude();
  return length;
}
}  // namespace

namespace {
// Calls Init once on each of `items`, in order; the same one may be listed twice.
template <class T>
void InitEachOnce(const std::vector<T*>& items) {
  std::vector<T*> done;
  for (T* item : items) {
    if (!item || std::find(done.begin(), done.end(), item) != done.end()) continue;
    done.push_back(item);
    item->Init();
  }
}
}  // namespace

// Every weapon the selectors offer is made ready now, held or not: a weapon
// picked later is not set up again, and must be able to shoot at once.
void MainCharacter::Init() {
  // The held weapon and hands may also be listed by a selector. A second Init on the same hands
  // would replace their controller, hence the pass through InitEachOnce.
  std::vector<Tarnwick::CharacterWeapon*> weapons{_characterWeapon.get()};
  std::vector<Tarnwick::Hands*> hands{_hands.get()};
  for (const CharacterWeaponSelector& selector : characterWeaponSelectors) {
    weapons.push_back(selector.CharacterWeapon.get());
    hands.push_back(selector.Hands.get());
  }
  InitEachOnce(weapons);
  // This is the zoom that a close-up and a reset return to, so it must be read before anything
  // changes the camera.
  if (_camera) _startFieldOfView = _camera->fieldOfView();
  InitEachOnce(hands);
  // Has to follow the hands' Init: before it they have no controller and SetHandsState does
  // nothing.
  SetHandsState(HandsAnimationType::Idle, 0);
  UpdateSkins();
}

void MainCharacter::UpdateSkins() {
  if (_characterWeapon) _characterWeapon->UpdateVisual();
}

void MainCharacter::SetHandsState(HandsAnimationType state, float duration) {
  if (_hands && _hands->HandsBlendTreeController()) _hands->HandsBlendTreeController()->SetState(state, duration);
}

// --- the run between stations ------------------------------------------------------

void MainCharacter::MoveToNextPreset(const std::vector<Engine::Vector3>& path, bool needJump) {
  _isMovement = true;
  // Only the station's count starts again; the level's count runs on, because it decides whether
  // this run leads to the finish.
  _killedEnemiesOnPresset = 0;
  if (_characterWeapon) _characterWeapon->ResetRotation();
  _movementSequence.Kill();
  _movementSequence = Tween::NewSequence().SetTarget(this);
  if (path.empty()) {
    Engine::Log::Error("MainCharacter: the next station has no path to it; the character stays where it is");
    // Arrival is still reported, so the game state moves on even though the character does not.
    _movementSequence.AppendCallback([this] { CompleteMovementToPresset(); });
    return;
  }
  float length = PathLength(path);
  // The path tween starts where the character stands, so its first leg counts too, unless a jump
  // covers it. For a path 10 long whose start is 2 away, the duration is based on 12 without a
  // jump and on 10 with one.
  if (!needJump) length += (path.front() - transform()->position()).magnitude();
  const bool isZipline = IsZiplineStation(CurrentStation());
  if (isZipline && _hands) _hands->SetZipline(true, false);
  if (needJump)
    AppendJump(_movementSequence, path.front());
  else if (!isZipline && _hands)
    _hands->RunAnimation();

  const float duration = length / kMovementSpeed;
  OpenFinishCarBeforeArrival(duration);
  Engine::Transform* self = transform();
  _movementSequence.Append(Tween::Path([self] { return self->position(); },
                                       [self](Engine::Vector3 p) { self->SetPosition(p); }, path,
                                       duration)
                               .SetEase(Tween::Ease::Linear)
                               .OnUpdate([this] { RotateAlongPath(); }));
  _movementSequence.AppendCallback([this] { CompleteMovementToPresset(); });
}

void MainCharacter::OpenFinishCarBeforeArrival(float duration) {
  Level* level = CurrentStationLevel();
  // With 12 enemies on the level, 11 kills return here and the twelfth lets the door be scheduled.
  if (!level || _killedEnemiesOnLevel < int(level->EnemiesOnLevel().size())) return;  // not the run to the finish
  Engine::Ref<Level> finishing(level);
  _finishCarDoor.Kill();
  // The delay is cut to zero when the run is shorter than the lead. The target matters:
  // KillRunningTweens does not name this handle and cancels it only through Tween::Kill(this).
  _finishCarDoor = Tween::DelayedCall(std::max(duration - kFinishCarDoorLead, 0.0f), [finishing] {
                     if (finishing && finishing->FinishCar()) finishing->FinishCar()->StartFinishAnimation();
                   }).SetTarget(this);
}

void MainCharacter::AppendJump(Tween::Sequence& sequence, Engine::Vector3 to) {
  // StartJump comes before the state change, so the jump already owns the model's height and Cool
  // does not begin to settle it.
  if (_hands) _hands->StartJump();
  SetHandsState(HandsAnimationType::Cool, 0.4f);
  Engine::Transform* self = transform();
  sequence.Append(Tween::Jump([self] { return self->position(); },
                              [self](Engine::Vector3 p) { self->SetPosition(p); }, to, kJumpPower, 1, kJumpDuration)
                      .SetEase(Tween::Ease::InOutSine)
                      .OnUpdate([this] { RotateAlongPath(); }));
  // The time counts from the start of the sequence, where the jump is the first step, so this runs
  // 0.9 seconds after take-off.
  sequence.InsertCallback(kLandingCallbackAt, [this] {
    if (Dropper* dropper = GameManager::Instance()->XpDropper()) dropper->ReturnAll();
    if (!_hands) return;
    // SelectWeapon may replace _hands before the landing ends; the copy keeps the run on the hands
    // that jumped.
    Engine::Ref<Tarnwick::Hands> hands = _hands;
    // The landing is begun before Idle is set below, so Idle leaves the height to it; the run
    // cycle starts when the dip is over.
    _hands->EndJump([hands] {
      if (hands) hands->RunAnimation();
    });
    SetHandsState(HandsAnimationType::Idle, 0.3f);
  });
}

// Takes the heading from the distance moved since the previous call, so _lastPosition has to be
// kept current. A step of 0.01 or less gives no usable direction and turns the character towards
// the identity rotation. For a climb as steep as it is long, such as 0.2 up and 0.2 forward, the
// tilted height is 0.015 and the view rises about 4 degrees instead of 45; a descent stays level.
void MainCharacter::RotateAlongPath() {
  const Engine::Vector3 position = transform()->position();
  const Engine::Vector3 delta = position - _lastPosition;
  // Only upward movement tilts the view, and only slightly.
  const Engine::Quaternion target =
      delta.magnitude() > kMinStep
          ? Engine::Quaternion::LookRotation(
                {delta.x, Engine::Mathf::Clamp(delta.y, 0.0f, 1.0f) * kUpwardTilt, delta.z})
          : Engine::Quaternion::identity();
  Engine::Vector3 angles = transform()->rotation().eulerAngles();
  const Engine::Vector3 to = target.eulerAngles();
  const float dt = Engine::Time::deltaTime;
  const float smoothTime = kRotationSmoothing * dt;
  // Each axis is smoothed as an angle, so 350 to 10 degrees turns through 20 rather than 340. The
  // velocities persist between frames, as the smoothing continues from them.
  angles.x = Engine::Mathf::SmoothDampAngle(angles.x, to.x, _rotationVelocity.x, smoothTime, dt);
  angles.y = Engine::Mathf::SmoothDampAngle(angles.y, to.y, _rotationVelocity.y, smoothTime, dt);
  angles.z = Engine::Mathf::SmoothDampAngle(angles.z, to.z, _rotationVelocity.z, smoothTime, dt);
  transform()->SetRotation(Engine::Quaternion::Euler(angles));
  _lastPosition = position;
}

void MainCharacter::CompleteMovementToPresset() {
  _isMovement = false;
  LevelPreset* station = CurrentStation();
  if (IsZiplineStation(station) && _hands) _hands->SetZipline(false, false);
  Level* level = CurrentStationLevel();
  // Without a station level there is nothing left to fight, which counts as cleared and ends in
  // Win.
  const bool isLevelCleared = !level || _killedEnemiesOnLevel >= int(level->EnemiesOnLevel().size());
  Engine::Transform* self = transform();
  // The turn is a tween of its own, outside the movement sequence, and is still under way when the
  // game state changes below. Its target lets KillRunningTweens stop it.
  auto turnTo = [this, self](Engine::Quaternion rotation) {
    return Tween::To([self] { return self->rotation(); }, [self](Engine::Quaternion q) { self->SetRotation(q); },
                     rotation, kArrivalTurnDuration)
        .SetTarget(this);
  };
  if (!isLevelCleared) {
    SetHandsState(HandsAnimationType::Idle, 0.3f);
    if (station && station->LookPressetPoint())
      turnTo(Core::QuaternionExtensions::LoockTarget(self->position(), station->LookPressetPoint()->position()));
    GameManager::Instance()->ChangeGameState(GameState::Gameplay);
  } else {
    SetHandsState(HandsAnimationType::Idle, 0.4f);
    turnTo(Engine::Quaternion::identity()).SetEase(Tween::Ease::InOutSine);
    GameManager::Instance()->ChangeGameState(GameState::Win);
  }
}

// --- kills and the last-kill close-up ----------------------------------------------

void MainCharacter::CountKillsOf(Level* level) {
  // ResetCharacter calls this on every restart. Subscribing twice to the same level would count
  // each kill twice.
  if (!level || _countedLevel.get() == level) return;
  _countedLevel.Reset(level);
  Engine::Ref<MainCharacter> self(this);
  for (const Engine::Ref<Enemy>& enemy : level->EnemiesOnLevel()) {
    if (!enemy) continue;
    enemy->OnKilled += [self](bool, Enemy* killed) {
      GameManager* game = GameManager::Instance();
      // A kill outside the Gameplay state, for example during a run, raises neither counter.
      if (self && game && game->GameState() == GameState::Gameplay) self->KilledEnemy(killed);
    };
  }
}

void MainCharacter::KilledEnemy(Enemy* enemy) {
  ++_killedEnemiesOnLevel;
  ++_killedEnemiesOnPresset;
  if (!CurrentStationLevel()) return;
  ShowLevelProgress(_killedEnemiesOnLevel);
  LevelPreset* station = CurrentStation();
  // In a station of 3 enemies the first two kills stop here and the third starts the closing slow
  // motion.
  if (!station || _killedEnemiesOnPresset < int(station->Enemies().size())) return;
  _isLastKillAnimation = true;
  // Runs as the slow motion's last step; the flag is cleared before the state change, so whatever
  // reacts to the new state no longer sees a close-up.
  auto done = [this] {
    _isLastKillAnimation = false;
    GameManager::Instance()->ChangeGameState(GameState::MoveToNextPreset);
  };
  // A super shot kills the station at once: there is no one body to close in on.
  if (SuperShootEffect::IsActiveSuperShot())
    SlowMotion(kLastKillTimeScale, done);
  else
    ZoomOnPosition(enemy->transform()->position() + Engine::Vector3::up() * kLastKillLookHeight, kLastKillTimeScale,
                   0, done);
}

Tween::Handle MainCharacter::TimeScaleRamp(float from, float to) {
  // The time scale is global, so the ramp slows the whole game, not just the character.
  return Tween::ToValue(from, to, kTimeScaleRampDuration, [](float value) { Engine::Time::timeScale = value; });
}

// The way back always starts from the last kill's slow motion, whatever
// `toTimeScale` was: a close-up at normal speed (the player was seen) ends
// with the same short dip as a kill's.
void MainCharacter::SlowMotion(float toTimeScale, std::function<void()> onComlete) {
  // Killing a running sequence also drops its completion, so only the latest caller hears that the
  // slow motion is over.
  _slowMotion.Kill();
  // Runs on unscaled time; otherwise the slowdown would stretch the very ramps and hold that make
  // it up.
  _slowMotion = Tween::NewSequence().SetUpdate(Tween::UpdateType::Normal, true);
  _slowMotion.Append(TimeScaleRamp(1, toTimeScale))
      .AppendInterval(kSlowMotionHoldDuration)
      .Append(TimeScaleRamp(kLastKillTimeScale, 1))
      .AppendCallback([onComlete = std::move(onComlete)] {
        if (onComlete) onComlete();
      });
}

void MainCharacter::ZoomOnPosition(Engine::Vector3 position, float toTimeScale, float,
                                   std::function<void()> onComlete) {
  // Must come first, because it creates the sequence that the camera tweens are inserted into. It
  // also means that `onComlete` still runs without a camera.
  SlowMotion(toTimeScale, std::move(onComlete));
  if (!_camera) return;
  Engine::Ref<Engine::Camera> camera = _camera;
  const Engine::Quaternion look =
      Core::QuaternionExtensions::LoockTarget(camera->transform()->position(), position);
  auto rotation = [camera](bool isLocal, Engine::Quaternion to) {
    return Tween::To([camera, isLocal] {
                       if (!camera) return Engine::Quaternion::identity();
                       return isLocal ? camera->transform()->localRotation() : camera->transform()->rotation();
                     },
                     [camera, isLocal](Engine::Quaternion q) {
                       if (!camera) return;
                       if (isLocal)
                         camera->transform()->SetLocalRotation(q);
                       else
                         camera->transform()->SetRotation(q);
                     },
                     to, kZoomTurnDuration);
  };
  auto fieldOfView = [camera](float to) {
    return Tween::To([camera] { return camera ? camera->fieldOfView() : 0.0f; },
                     [camera](float value) {
                       if (camera) camera->SetFieldOfView(value);
                     },
                     to, kZoomTurnDuration);
  };
  // The camera turns and zooms in from 0 to 0.5 seconds, stays, then goes back from 1.15 to 1.65.
  // The way in uses world rotation to face a point in the scene; the way back uses local rotation,
  // so the camera ends in line with its parent wherever that faces.
  _slowMotion.Insert(0, rotation(false, look))
      .Insert(0, fieldOfView(kZoomFieldOfView))
      .Insert(kZoomReturnAt, fieldOfView(_startFieldOfView))
      .Insert(kZoomReturnAt, rotation(true, Engine::Quaternion::identity()));
}

void MainCharacter::ShakeCamera(float duration, float strange, int vibrato, float randomness) {
  for (Engine::Camera* camera : {_camera.get(), _handCamera.get()}) {
    if (!camera) continue;
    Engine::Transform* t = camera->transform();
    // Shakes the local position, so it adds to the character's own movement and leaves the
    // rotation to the close-up.
    Tween::Shake([t] { return t->localPosition(); }, [t](Engine::Vector3 p) { t->SetLocalPosition(p); }, duration,
                 strange, vibrato, randomness, true)
        .SetTarget(this);
  }
}

// --- experience, weapons ----------------------------------------------------------

void MainCharacter::SetXpForLevel(int xp) {
  _xpForLevel = xp;
  GameManager::Instance()->GameplayPage()->SetXpForLevel(_xpForLevel, true);
}

// Goes through SetXpForLevel so that the total and the page change together.
void MainCharacter::CollectXp(int count) { SetXpForLevel(_xpForLevel + count); }

void MainCharacter::IncreaseXpMultiplier(int value) {
  // Bonuses add up rather than multiply: from 1, increases of 2 and 3 give 6.
  _xpMultiplier += float(value);
  GameManager::Instance()->GameplayPage()->SetXpMultiplier(_xpMultiplier, true);
}

void MainCharacter::SelectWeapon(Core::WeaponType weaponType) {
  for (const CharacterWeaponSelector& selector : characterWeaponSelectors) {
    if (selector.WeaponType != weaponType) continue;
    // The old hands go off before the new ones come on, so choosing the kind already held still
    // ends with active hands. The first matching entry wins, and a kind with no entry changes
    // nothing.
    if (_hands) _hands->gameObject()->SetActive(false);
    _hands = selector.Hands;
    _characterWeapon = selector.CharacterWeapon;
    if (_hands) _hands->gameObject()->SetActive(true);
    return;
  }
}

// --- restart and revive -------------------------------------------------------------

void MainCharacter::KillRunningTweens() {
  _movementSequence.Kill();
  Tween::Kill(this);
  // The slow motion has no target, so killing by target would miss it. The time scale stays
  // wherever the ramp had brought it; ResetCharacter puts it back to 1.
  _slowMotion.Kill();
}

void MainCharacter::StandAt(Engine::Vector3 position) {
  transform()->SetPosition(position);
  // Without this the next RotateAlongPath would take the jump to the new place for a step and turn
  // the character along it.
  _lastPosition = position;
  LevelPreset* station = CurrentStation();
  if (station && station->LookPressetPoint())
    transform()->SetRotation(
        Core::QuaternionExtensions::LoockTarget(position, station->LookPressetPoint()->position()));
}

void MainCharacter::ResetCharacter() {
  // Comes first, since a tween left running would write over the position, rotation and time scale
  // set below.
  KillRunningTweens();
  _killedEnemiesOnLevel = 0;
  _killedEnemiesOnPresset = 0;
  _xpForLevel = 0;
  _xpMultiplier = 1;
  Engine::Time::timeScale = 1;
  _isMovement = false;
  // A restart in the middle of a close-up never reaches its end, which would leave the weapon locked.
  _isLastKillAnimation = false;
  GameManager::Instance()->GameplayPage()->SetXpMultiplier(_xpMultiplier, false);
  if (_superShoot) _superShoot->gameObject()->SetActive(false);
  Level* level = CurrentStationLevel();
  CountKillsOf(level);
  if (level && level->StartLevelPoint()) {
    transform()->SetLocalScale(Engine::Vector3::one());
    StandAt(level->StartLevelPoint()->position());
  }
  // A bonus level placed the character when it was built; it faces the level's look point.
  if (const BonusLevel* bonus = GameManager::Instance()->LevelManager()->CurrentLevel().GetLevel<BonusLevel>())
    if (bonus->LookPoint())
      transform()->SetRotation(
          Core::QuaternionExtensions::LoockTarget(transform()->position(), bonus->LookPoint()->position()));
  // A close-up cut short leaves the camera turned and zoomed in, and its return tweens are gone by
  // now.
  if (_camera) {
    _camera->transform()->SetLocalRotation(Engine::Quaternion::identity());
    _camera->SetFieldOfView(_startFieldOfView);
  }
  SetHandsState(HandsAnimationType::Idle, 0);
  if (_hands) _hands->SetZipline(false, true);
  UpdateSkins();
  if (_characterWeapon) _characterWeapon->ResetWeapon();
  if (_aimController) _aimController->ResetAim();
}

// Restores the level's count and experience, and places the character at the last point of the
// station's path, where the run would have ended. The station's own kill count is not touched.
void MainCharacter::ReviveEscape(int killedOnLevel, int xp, float) {
  SetXpForLevel(xp);
  _killedEnemiesOnLevel = killedOnLevel;
  LevelPreset* station = CurrentStation();
  if (station && !station->PathToPresset().empty()) StandAt(station->PathToPresset().back());
  ShowLevelProgress(killedOnLevel);
}

// Restores only the experience and the count; unlike ReviveEscape it neither moves the character
// nor updates the progress bar.
void MainCharacter::ReviveChase(int killedOnLevel, int xp, float) {
  SetXpForLevel(xp);
  _killedEnemiesOnLevel = killedOnLevel;
}

// Many of the tweens hold a bare pointer to this object or its transform, so none of them may run
// on after it.
void MainCharacter::OnDestroy() { KillRunningTweens(); }

}  // namespace Tarnwick
