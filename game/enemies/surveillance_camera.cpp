/*
 * Moves a view cone with tweens and turns what it catches into an alarm for the whole station.
 * Each physics step judges the previous scan and then makes a new one; the first cause found stops
 * the sweep, turns the camera and passes the alert on to the enemies. The flags for working, AI
 * and alarm decide together whether it watches, and a hit and the repair that follows switch the
 * first of them. The tweens write to the transforms through raw pointers, so they are killed when
 * the camera goes.
 */
#include "game/enemies/surveillance_camera.h"

#include "core/audio/audio_manager.h"
#include "game/enemies/enemy.h"
#include "game/enemies/target_detection_helper.h"
#include "game/flow/game_manager.h"
#include "game/levels/level_preset.h"
#include "platform/engine/trace.h"

#include <vector>

namespace Tarnwick {

namespace {
void PlaySound(Core::SoundGameplay sound) {
  if (Core::AudioManager* audio = Core::AudioManager::Instance()) audio->PlaySound(sound);
}

void Play(Engine::ParticleSystem* particle) {
  if (particle) particle->Play();
}

void Stop(Engine::ParticleSystem* particle) {
  if (particle) particle->Stop();
}
}  // namespace

// The station may switch the camera in the frame the level was built,
// before the camera started, so either comes first.
void SurveillanceCamera::Start() {
  // A second pass would turn the rotator by another half sweep, so only the first call gets
  // through.
  if (_isStarted) return;
  _isStarted = true;
  if (_rotator) {
    Engine::Vector3 angles = _rotator->localEulerAngles();
    // The designed yaw is the middle of the sweep: designed at 40 with an angle of 30, the camera
    // starts at 25 and sweeps to 55.
    angles.y -= _rotationAngle / 2;
    _rotator->SetLocalEulerAngles(angles);
    _startLocalRotation = _rotator->localEulerAngles();
  }
  if (_fieldOfView) _startColorFieldOfView = _fieldOfView->CurrentColor();
  if (_fillTimer) _fillTimer->StopTimer();
}

void SurveillanceCamera::Update() {
  // Neither a break nor an alarm stops the drawing; only the AI flag does.
  if (_isEnabledAi && _fieldOfView) _fieldOfView->DrawFieldOfView();
}

void SurveillanceCamera::FixedUpdate() {
  if (!_isWorking || !_isEnabledAi || _isAlert || !_fieldOfView) return;
  const GameManager* game = GameManager::Instance();
  // The list as it stands: only this camera's own scan changes it, and the
  // alarm (which ends the walk through it) scans nothing.
  if (game && game->GameState() == GameState::Gameplay && !_fieldOfView->VisibleTargets().empty())
    TargetDetectionHelper::DetectionHelp(_fieldOfView->VisibleTargets(),
                                         [this](Engine::Vector3 position, bool isSeeBody, bool isInst) {
                                           StartAlert(position, isSeeBody, isInst);
                                         });
  // The detection above may just have raised the alarm, and an alarmed camera scans no more.
  if (!_isAlert) _fieldOfView->FindVisibleTargets();
}

// --- the sweep ------------------------------------------------------------------

void SurveillanceCamera::SetEnableAI(bool isEnable) {
  // The sweep is built from _startLocalRotation, which Start sets, so Start has to come first.
  Start();
  _isEnabledAi = isEnable;
  StartSweep();
}

void SurveillanceCamera::StartSweep() {
  // Two sequences would write to the same rotation, so the old one goes before the new one is
  // built.
  StopSweep();
  Engine::Transform* rotator = _rotator.get();
  if (!rotator) return;
  auto turnTo = [rotator, this](Engine::Vector3 localAngles) {
    return Tween::To([rotator] { return rotator->localRotation(); },
                     [rotator](Engine::Quaternion q) { rotator->SetLocalRotation(q); },
                     Engine::Quaternion::Euler(localAngles), _rotationTime)
        .SetEase(Tween::Ease::InOutSine);
  };
  // One round goes to the right end, waits, comes back and waits: 3 + 1 + 3 + 1 = 8 seconds with
  // the default times. It ends where it began, so the restart shows no jump.
  _rotationSequence = Tween::NewSequence()
                          .Append(turnTo(_startLocalRotation + Engine::Vector3{0, _rotationAngle, 0}))
                          .AppendInterval(_delayBeforeNextRotation)
                          .Append(turnTo(_startLocalRotation))
                          .AppendInterval(_delayBeforeNextRotation)
                          .SetLoops(-1, Tween::LoopType::Restart);
}

void SurveillanceCamera::StopSweep() {
  _rotationSequence.Kill();
  // The turn towards a cause is not part of the sequence; it is found by its target, the rotator.
  if (_rotator) Tween::Kill(_rotator.get());
}

// --- the alarm --------------------------------------------------------------------

void SurveillanceCamera::StartAlert(Engine::Vector3 alertObjectPosition, bool, bool) {
  // Nothing here clears the flag again, so later causes neither turn the camera nor alert the
  // station a second time.
  if (_isAlert) return;
  _isAlert = true;
  SetConeColor(kAlertConeColor, kAlertColorTime);
  Play(_alertParticle.get());
  if (Engine::Trace::Enabled())
    Engine::Trace::Emit("alert", {{"source", gameObject()->name()},
                                  {"position", {alertObjectPosition.x, alertObjectPosition.y, alertObjectPosition.z}}});
  // This has to precede the turn below: the sweep would fight it for the rotation, and the kill by
  // target would end the new turn as well.
  StopSweep();
  if (Engine::Transform* rotator = _rotator.get()) {
    Engine::Vector3 toCause = alertObjectPosition - transform()->position();
    // Without the height the camera only yaws and does not tip towards a cause below it.
    toCause.y = 0;
    // A cause straight above or below leaves no direction to look in; the camera then stays as it
    // stands, but the station is still alerted.
    if (toCause.sqrMagnitude() > 1e-6f) {
      const float yaw = Engine::Quaternion::LookRotation(toCause).eulerAngles().y;
      Tween::To([rotator] { return rotator->rotation(); }, [rotator](Engine::Quaternion q) { rotator->SetRotation(q); },
                Engine::Quaternion::Euler({0, yaw, 0}), kTurnToCauseTime)
          .SetTarget(rotator);
    }
  }
  AlertStation();
}

// Each enemy turns to a point just ahead of itself: the camera's alarm tells
// it nothing about where the cause is.
void SurveillanceCamera::AlertStation() {
  Tarnwick::LevelPreset* station = LevelPreset();
  if (!station) return;
  // A copy: an alerted enemy may change the station's lists.
  const std::vector<Engine::Ref<Enemy>> enemies = station->Enemies();
  for (const Engine::Ref<Enemy>& enemy : enemies) {
    // The dead cannot react, and an enemy already on alert keeps the cause it knows.
    if (!enemy || !enemy->IsLive() || enemy->IsAlert()) continue;
    enemy->StartAlert(enemy->transform()->position() + enemy->transform()->forward(), false, false);
  }
}

// Works from the sweep's limits, not from where the cone points now, and takes no account of
// walls. It needs Start to have run, since the middle is derived from _startLocalRotation.
bool SurveillanceCamera::IsInSweep(Engine::Vector3 point) const {
  if (!_fieldOfView || !_rotator) return false;
  const Engine::Vector3 origin = _fieldOfView->transform()->position();
  Engine::Vector3 toPoint = point - origin;
  toPoint.y = 0;
  if (toPoint.magnitude() > _fieldOfView->ViewRadius()) return false;
  // The middle of the sweep in world space: the left end turned on by half the sweep.
  const Engine::Transform* parent = _rotator->parent();
  const Engine::Quaternion middleLocal = Engine::Quaternion::Euler(_startLocalRotation + Engine::Vector3{0, _rotationAngle / 2, 0});
  const Engine::Quaternion middle = parent ? parent->rotation() * middleLocal : middleLocal;
  Engine::Vector3 ahead = middle * Engine::Vector3::forward();
  ahead.y = 0;
  // The cone's axis swings half the sweep to each side and the cone adds half its own width: a
  // sweep of 30 and a view angle of 60 reach 45 degrees from the middle.
  return Engine::Vector3::Angle(ahead, toPoint) <= (_rotationAngle + _fieldOfView->ViewAngle()) / 2;
}

Tarnwick::LevelPreset* SurveillanceCamera::LevelPreset() const {
  return GetComponentInParent<Tarnwick::LevelPreset>(true);
}

// --- breaking and repair ----------------------------------------------------------------

void SurveillanceCamera::Hit() {
  if (!_isWorking) {
    PlaySound(Core::SoundGameplay::HitGround);
    return;
  }
  PlaySound(Core::SoundGameplay::OffCamera);
  _isWorking = false;
  // Paused and not killed, so that Repair can let a calm camera sweep on from where it stopped.
  _rotationSequence.Pause();
  if (_rotator) Tween::Pause(_rotator.get());
  Play(_brokenParticle.get());
  Stop(_alertParticle.get());
  SetConeColor(_brokenColor, kBrokenColorTime);
  TurnVisual(kBrokenHeadAngles, kDroopTime, Tween::Ease::OutElastic);
  // The countdown is the only way to Repair: without a timer the camera stays broken.
  if (_fillTimer) {
    // The timer may outlast the camera, so the callback holds a reference it can test.
    Engine::Ref<SurveillanceCamera> self(this);
    _fillTimer->StartTimer(_delayForRepair, [self] {
      if (self) self->Repair();
    });
  }
}

// The countdown's end. With the station's AI off by then (the station was
// left, the level lost) the camera stays broken.
void SurveillanceCamera::Repair() {
  // No later hit starts a new countdown either, because Hit returns early while the camera is
  // broken.
  if (!_isEnabledAi) return;
  _isWorking = true;
  Stop(_brokenParticle.get());
  // The alarm outlives the break: an alarmed camera gets its alert particles and red cone back, a
  // calm one its sweep and first colour.
  if (_isAlert) {
    Play(_alertParticle.get());
  } else {
    _rotationSequence.Play();
    if (_rotator) Tween::Play(_rotator.get());
  }
  TurnVisual(Engine::Vector3::zero(), kRiseTime, Tween::Ease::OutSine);
  SetConeColor(_isAlert ? kAlertConeColor : _startColorFieldOfView, kAlertColorTime);
}

void SurveillanceCamera::SetConeColor(Engine::Color color, float time) {
  if (_fieldOfView) _fieldOfView->SetColor(color, time);
}

void SurveillanceCamera::TurnVisual(Engine::Vector3 localAngles, float time, Tween::Ease ease) {
  Engine::Transform* visual = _rotatorVisual.get();
  if (!visual) return;
  // With a repair time shorter than the two seconds of the droop, the rise would start while the
  // droop still runs.
  Tween::Kill(visual);
  Tween::To([visual] { return visual->localRotation(); },
            [visual](Engine::Quaternion q) { visual->SetLocalRotation(q); }, Engine::Quaternion::Euler(localAngles),
            time)
      .SetEase(ease)
      .SetTarget(visual);
}

void SurveillanceCamera::OnDestroy() {
  // The running tweens hold plain pointers to these transforms and would write through them after
  // the camera is gone.
  StopSweep();
  if (_rotatorVisual) Tween::Kill(_rotatorVisual.get());
}

}  // namespace Tarnwick
