/*
 * Builds the chain of touch records: a fresh one stamps both clocks, and each later one copies
 * those stamps, so a duration runs from the start of the touch and not from the last frame.
 */
#include "game/player/touch_data.h"

#include "platform/engine/time.h"
#include "platform/input/input.h"

namespace Tarnwick {

TouchData::TouchData() : _touchTimeScaled(Engine::Time::time), _touchTimeUnscaled(Engine::Time::unscaledTime) {}

// The first held frame has no earlier position to measure from, so its drag is zero.
TouchData::TouchData(const TouchData& previous, Engine::Vector2 pointerPosition)
    : _isTouching(true),
      _touchTimeScaled(previous._touchTimeScaled),
      _touchTimeUnscaled(previous._touchTimeUnscaled),
      _previousTouchPosition(pointerPosition),
      _dragDelta(previous._previousTouchPosition ? pointerPosition - *previous._previousTouchPosition
                                                 : Engine::Vector2::zero()) {
  // Sums path length, not distance from the start: 30 right and 30 back gives 60.
  _summaryDragDistance = previous._summaryDragDistance + _dragDelta.magnitude();
}

Engine::Vector2 TouchData::TouchPosition() const { return Engine::Input::mousePosition(); }
float TouchData::TouchDurationScaled() const { return Engine::Time::time - _touchTimeScaled; }
float TouchData::TouchDurationUnscaled() const { return Engine::Time::unscaledTime - _touchTimeUnscaled; }

}  // namespace Tarnwick
