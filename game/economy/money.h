#pragma once
// An experience coin. Dropped on the ground it jumps out, rests, then homes
// in on the player; dropped on the move it flies a curve onto a moving
// parent. Every return to its pool, whatever causes it, counts the coin as
// collected: 10 experience for the level, once per drop.
#include "core/pools/pool.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class Money : public Engine::Behaviour {
  TW_REFLECT(Money, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_visual", _visual);
  }

  static constexpr int kXpPerCoin = 10;

  // Once per coin (later calls do nothing): hears its pool's returns and
  // draws its homing speed, which it keeps for every later drop.
  void Init();
  // Jumps to the ground below `endPositon`, rests `durationOnGround`
  // seconds, then homes in on the player.
  void Drop(Engine::Vector3 endPositon, float durationOnGround);
  // Flies along a curve through two points of the parent's space, then
  // counts as collected. The caller makes the coin a child of the parent.
  void DynamicDrop(Engine::Vector3 middleLocalPosition, Engine::Vector3 endLocalPosition, float moveDuration);

  bool IsMoveToCollect() const { return _isMoveToCollect; }
  float MovementSpeed() const { return _movementSpeed; }

  void Start() override;
  // Homing, while it is on.
  void Update() override;
  void OnDestroy() override;

 private:
  void OnReturned();
  void StartSpin();
  void StopTweens();

  Engine::Ref<Engine::Transform> _visual;  // the spinning model, a child
  // The landing or the curved flight, whichever runs: a return ends either,
  // so a flight left over from an earlier drop never moves or returns the
  // coin once it has been handed out again.
  Tween::Sequence _dropSequence;
  Tween::Handle _spin;
  bool _isMoveToCollect = false;
  float _movementSpeed = 0.0f;  // homing smoothing time in frames
  Engine::Vector3 _movementVelocity;
  Engine::Ref<Core::PoolableElement> _poolableElement;
  bool _isInited = false;
};

}  // namespace Tarnwick
