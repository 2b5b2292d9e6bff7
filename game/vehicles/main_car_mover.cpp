/*
 * Drives a rigidbody at a fixed velocity in the physics step, while the frame step only turns the
 * drawn wheels. Both run under _isMovement, so clearing that flag at the start of the lose swerve
 * leaves the body to a tween, which also runs on the physics step. FixedUpdate goes on recording
 * _lastPosition, and the tween's callback reads it to find the heading. Damage counts _liveCount
 * down from _life and turns the count into an index into _doorsByDamage.
 */
#include "game/vehicles/main_car_mover.h"

#include "core/audio/audio_manager.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/ui/blood_screen.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"

#include <string>

namespace Tarnwick {

namespace {
// The rumble of the road: a light shake every few seconds.
constexpr float kRoadShakeDuration = 0.4f, kRoadShakeStrength = 0.025f, kRoadShakeRandomness = 10;
constexpr int kRoadShakeVibrato = 8;
constexpr float kMinRoadShakeInterval = 4, kMaxRoadShakeInterval = 6;
// A ram hits hard.
constexpr float kRamShakeDuration = 0.8f, kRamShakeStrength = 0.1f;
constexpr int kRamShakeVibrato = 7;
constexpr float kBloodFade = 0.2f, kBloodStay = 2;
constexpr float kHitVolume = 0.8f;
// The lost level's swerve: ahead and off to the right, over a second.
constexpr float kSwerveAhead = 10, kSwerveFarAhead = 15, kSwerveAside = 5, kSwerveDuration = 1, kSwerveTurnRate = 3;
}  // namespace

// With _life at 3 the list needs at least three entries, because Damage switches between indices
// 0, 1 and 2. Extra entries pass the check.
void MainCarMover::CheckDesign(Engine::LoadContext& context) const {
  if (int(_doorsByDamage.size()) >= _life) return;
  context.Push("_doorsByDamage");
  context.Error("a look for each of the " + std::to_string(_life) + " damage stages (_life)");
  context.Pop();
}

void MainCarMover::Start() {
  _liveCount = _life;
  if (_rigidbody) _lastPosition = _rigidbody->position();
}

void MainCarMover::Update() {
  if (!_isMovement) return;
  // Distance over radius gives radians: at speed 10 and radius 0.4 a wheel turns 25 radians, about
  // 1432 degrees, a second.
  const float angle = _speedMovement / kWheelRadius * Engine::Time::deltaTime * Engine::Mathf::Rad2Deg;
  for (const auto& wheel : _wheels)
    if (wheel) wheel->SetLocalRotation(wheel->localRotation() * Engine::Quaternion::AngleAxis(angle, Engine::Vector3::right()));
}

void MainCarMover::FixedUpdate() {
  if (!_rigidbody) return;
  const float dt = Engine::Time::fixedDeltaTime;
  if (_isMovement) _rigidbody->MovePosition(_rigidbody->position() + _velocityMovement * _speedMovement * dt);
  // Recorded even when the car no longer drives itself, since the lose swerve measures its heading
  // from this point.
  _lastPosition = _rigidbody->position();
  if (!_isMovement) return;
  _timeToRandomShake -= dt;
  if (_timeToRandomShake > 0) return;
  if (GameManager* game = GameManager::Instance())
    game->MainCharacter()->ShakeCamera(kRoadShakeDuration, kRoadShakeStrength, kRoadShakeVibrato, kRoadShakeRandomness);
  // The first shake comes after the 4 seconds set in the header, later ones after a random 4 to 6.
  // The timer restarts even when there is no game manager to shake a camera.
  _timeToRandomShake = Engine::Random::Range(kMinRoadShakeInterval, kMaxRoadShakeInterval);
}

Engine::Vector3 MainCarMover::GetRandomFollowPoint(int side) const {
  const Engine::Transform* car = transform();
  Engine::Vector3 point = car->position() - car->forward() * _distanceForFollow +
                          car->right() * Engine::Random::Range(-_roadSize / 2, _roadSize / 2);
  // Replaces the random sideways offset with a fixed one on the world x axis, not along the car's
  // right. The distance behind the car stays as computed.
  if (side != 0) point.x = car->position().x + float(side) * kSideFollowOffset;
  return point;
}

void MainCarMover::Damage() {
  GameManager* game = GameManager::Instance();
  if (!game || game->GameState() != GameState::Gameplay) return;
  if (Core::AudioManager* audio = Core::AudioManager::Instance())
    audio->PlayRandomSound<Core::SoundHitWithMainCar>(Core::SoundSettings(true, kHitVolume, false, 1, 1, 500, nullptr));
  if (game->BloodScreen()) game->BloodScreen()->Show(kBloodFade, kBloodStay);
  game->MainCharacter()->ShakeCamera(kRamShakeDuration, kRamShakeStrength, kRamShakeVibrato, 0);
  // With _life at 3, the first ram hides look 0 and shows look 1, and the second hides 1 and shows
  // 2. The third brings the count to 0 and returns early, so look 2 stays on the lost car.
  const int previous = _liveCount--;
  if (_liveCount < 1) {
    game->SetGameState(GameState::Lose);
    return;
  }
  ShowDamageStage(_life - previous, false);
  ShowDamageStage(_life - _liveCount, true);
}

// Indices outside the list and empty entries are ignored.
void MainCarMover::ShowDamageStage(int index, bool isShown) {
  if (index >= 0 && index < int(_doorsByDamage.size()) && _doorsByDamage[size_t(index)])
    _doorsByDamage[size_t(index)]->SetActive(isShown);
}

void MainCarMover::StarLoseAnimation() {
  // Stops FixedUpdate from moving the body, which would otherwise compete with the tween's
  // MovePosition.
  _isMovement = false;
  if (!_rigidbody) return;
  Engine::Ref<Engine::Rigidbody> body = _rigidbody;
  Engine::Ref<MainCarMover> self(this);
  const Engine::Vector3 from = body->position();
  const Engine::Vector3 forward = transform()->forward(), right = transform()->right();
  // A second call drops the running swerve, so two tweens never pull the same body.
  _loseSwerve.Kill();
  _loseSwerve =
      Tween::Path([body] { return body ? body->position() : Engine::Vector3::zero(); },
                  [body](Engine::Vector3 p) {
                    if (body) body->MovePosition(p);
                  },
                  {from + forward * kSwerveAhead, from + forward * kSwerveFarAhead + right * kSwerveAside},
                  kSwerveDuration)
          .SetEase(Tween::Ease::OutSine)
          .SetUpdate(Tween::UpdateType::Fixed)
          .OnUpdate([self, body] {
            if (!self || !body) return;
            const Engine::Vector3 heading = body->position() - self->_lastPosition;
            // A step shorter than 0.0001 units gives no usable direction to look along, so the
            // rotation is left alone.
            if (heading.sqrMagnitude() < 1e-8f) return;
            // Turns by a fraction of the remaining angle each step: with a 0.02 second step that
            // is 0.06 of it, so the nose trails the path smoothly.
            body->MoveRotation(Engine::Quaternion::Lerp(body->rotation(), Engine::Quaternion::LookRotation(heading),
                                                        Engine::Time::fixedDeltaTime * kSwerveTurnRate));
          })
          .SetTarget(this);
}

// The tween holds its own reference to the body and would go on moving it after this component is
// gone.
void MainCarMover::OnDestroy() { _loseSwerve.Kill(); }

}  // namespace Tarnwick
