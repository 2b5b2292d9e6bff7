#include "game/economy/money.h"

#include "game/economy/dropper.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/physics/queries.h"

#include <cmath>

namespace Tarnwick {

namespace {
constexpr float kMinMovementSpeed = 6.0f;
constexpr float kMaxMovementSpeed = 8.0f;
constexpr float kGroundProbeHeight = 3.0f;  // the ray down starts this far above the landing point
constexpr float kHeightAboveGround = 0.5f;
constexpr float kJumpPower = 2.0f;
constexpr float kJumpTime = 0.7f;
// 45 degrees every 0.25 seconds is 180 degrees a second, a full turn in 2 seconds.
constexpr float kSpinStep = 45.0f;  // degrees per loop of the spin
constexpr float kSpinStepTime = 0.25f;
constexpr float kCollectDistance = 0.1f;

// Critically damped, each axis with its own velocity.
Engine::Vector3 SmoothDamp(Engine::Vector3 current, Engine::Vector3 target, Engine::Vector3& velocity,
                           float smoothTime, float deltaTime) {
  using Engine::Mathf::SmoothDamp;
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}
}  // namespace

void Money::Init() {
  // A second subscription would pay the experience twice for one return.
  if (_isInited) return;
  _isInited = true;
  _poolableElement = GetComponent<Core::PoolableElement>();
  if (_poolableElement) {
    Engine::Ref<Money> self(this);
    _poolableElement->OnReturned.Subscribe([self] {
      if (self) self->OnReturned();
    });
  }
  _movementSpeed = Engine::Random::Range(kMinMovementSpeed, kMaxMovementSpeed);
}

void Money::Start() { Init(); }

void Money::Drop(Engine::Vector3 endPositon, float durationOnGround) {
  Engine::RaycastHit hit;
  if (Engine::Physics::Raycast(endPositon + Engine::Vector3::up() * kGroundProbeHeight, Engine::Vector3::down(), hit))
    endPositon.y = hit.point.y + kHeightAboveGround;

  StopTweens();
  _isMoveToCollect = false;
  _movementVelocity = Engine::Vector3::zero();  // no speed left over from an earlier drop
  // The tweens capture only the coin, which kills them when it goes, so their
  // callbacks fit in std::function's own storage and a drop allocates nothing.
  Tween::Handle jump = Tween::Jump([this] { return transform()->position(); },
                                   [this](Engine::Vector3 p) { transform()->SetPosition(p); }, endPositon,
                                   kJumpPower, 1, kJumpTime)
                           .SetEase(Tween::Ease::Linear);
  _dropSequence = Tween::NewSequence().Append(jump).AppendInterval(durationOnGround).AppendCallback([this] {
    _isMoveToCollect = true;
  });
  StartSpin();
}

void Money::DynamicDrop(Engine::Vector3 middleLocalPosition, Engine::Vector3 endLocalPosition, float moveDuration) {
  StopTweens();
  _isMoveToCollect = false;
  Engine::Ref<Engine::Transform> coin(transform());
  Engine::Ref<Core::PoolableElement> element = _poolableElement;
  // Local positions are read and written, so the curve moves along with the parent.
  Tween::Handle flight = Tween::Path([coin] { return coin ? coin->localPosition() : Engine::Vector3::zero(); },
                                     [coin](Engine::Vector3 p) {
                                       if (coin) coin->SetLocalPosition(p);
                                     },
                                     {middleLocalPosition, endLocalPosition}, moveDuration)
                             .SetEase(Tween::Ease::InSine);
  _dropSequence = Tween::NewSequence().Append(flight).AppendCallback([element] {
    if (element) element->Return();
  });
  StartSpin();
}

void Money::StartSpin() {
  if (!_visual) return;
  // A steady turn: each loop adds one step where the last one ended.
  _spin = Tween::ToValue(0.0f, kSpinStep, kSpinStepTime,
                         [this](float angle) {
                           if (_visual) _visual->SetLocalRotation(Engine::Quaternion::Euler(0, std::fmod(angle, 360.0f), 0));
                         })
              .SetEase(Tween::Ease::Linear)
              .SetLoops(-1, Tween::LoopType::Incremental)
              .SetTarget(_visual.get());
}

void Money::Update() {
  if (!_isMoveToCollect) return;
  const GameManager* game = GameManager::Instance();
  const MainCharacter* character = game ? game->MainCharacter() : nullptr;
  if (!character) return;
  const Engine::Vector3 target = character->transform()->position();
  Engine::Transform* coin = transform();
  // The smoothing time is a number of frames, so a larger _movementSpeed makes the coin trail
  // longer: at 60 frames a second, 6 gives 0.1 seconds and 8 about 0.13. The velocity carries over
  // from frame to frame.
  coin->SetPosition(SmoothDamp(coin->position(), target, _movementVelocity, Engine::Time::deltaTime * _movementSpeed,
                               Engine::Time::deltaTime));
  if ((coin->position() - target).magnitude() < kCollectDistance && _poolableElement) _poolableElement->Return();
}

void Money::StopTweens() {
  _dropSequence.Kill();
  if (_visual) {
    // StartSpin keeps no handle, so its endless spin is found by the target it was given.
    Tween::Kill(_visual.get());
    _visual->SetLocalRotation(Engine::Quaternion::identity());
  }
}

// Without a game manager or character no experience is paid, but the tweens and homing still stop,
// so a pooled coin does not keep moving.
void Money::OnReturned() {
  if (const GameManager* game = GameManager::Instance())
    if (MainCharacter* character = game->MainCharacter()) character->CollectXp(kXpPerCoin);
  StopTweens();
  _isMoveToCollect = false;
}

// The spin is killed by its handle too: it captures the coin, which must not
// outlive it even when the spinning model went first.
void Money::OnDestroy() {
  StopTweens();
  _spin.Kill();
}

}  // namespace Tarnwick
