#pragma once
// A looping finger hint: moves its object along the points that the children
// of `_path` mark, over and over, each pass starting again at the first point.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class InfinityFinger : public Engine::Behaviour {
  TW_REFLECT(InfinityFinger, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_path", _path);
    v("_duration", _duration);
  }

  void Start() override;
  void OnDestroy() override;

 private:
  // Every object below `_path`, in hierarchy order, in the local space of
  // this object's parent (the space its local position moves in).
  std::vector<Engine::Vector3> PathPoints() const;

  Engine::Ref<Engine::Transform> _path;
  float _duration = 2;
  Tween::Handle _move;
};

}  // namespace Tarnwick
