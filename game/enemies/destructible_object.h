#pragma once
// A prop (a crate, a barrel) that a projectile shatters: the whole prop
// gives way to its pieces, each thrown out from the middle, and the
// experience coins of a broken thing drop where it stood. It breaks once.
#include "game/weapons/shot_targets.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class DestructibleObject : public Engine::Behaviour, public IDestructible {
  TW_REFLECT(DestructibleObject, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_normalObject", _normalObject);
    v("_destructedObject", _destructedObject);
    v("_isDropMoney", _isDropMoney);
  }

  // The pieces fly off at a speed between these, in metres per second.
  static constexpr float kMinPieceSpeed = 2;
  static constexpr float kMaxPieceSpeed = 5;
  static constexpr int kDropXpCount = 3;

  // Shatters the prop; a broken one stays as it is.
  void Destruct() override;
  bool IsDestructed() const { return _isDestructed; }

 private:
  Engine::Ref<Engine::GameObject> _normalObject;
  Engine::Ref<Engine::GameObject> _destructedObject;
  bool _isDropMoney = true;
  bool _isDestructed = false;
};

}  // namespace Tarnwick
