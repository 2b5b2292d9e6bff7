#pragma once
// The touch input service: samples the primary pointer each frame and
// raises the touch callbacks with the touch record. Created at start-up as
// the object "InputController" and kept across scene loads; a second one
// takes its object out of play at once.
//
// A hold subscriber sees, in each held frame, the record made in the
// previous frame: the drag reaches the aim one frame late, and the first
// held frame delivers a fresh record with zero drag.
#include "game/player/touch_data.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class InputController : public Engine::Behaviour {
  TW_REFLECT(InputController, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }

  static InputController* Instance() { return instance_.get(); }
  const Tarnwick::TouchData& TouchData() const { return _touchData; }

  // Each takes the record of the touch (see the file comment for which one);
  // a subscriber that keeps it beyond the call keeps a copy.
  Engine::Event<const Tarnwick::TouchData&> OnTouched;
  Engine::Event<const Tarnwick::TouchData&> OnTouchHold;
  Engine::Event<const Tarnwick::TouchData&> OnTouchReleased;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Tarnwick::TouchData _touchData;
  static inline Engine::Ref<InputController> instance_;
};

}  // namespace Tarnwick
