#pragma once
// One frame's record of the primary pointer's touch. A record is never
// changed: each held frame makes the next one from the previous, so the
// drag of a frame is measured against the position the previous record saw.
#include "platform/engine/math.h"

#include <optional>

namespace Tarnwick {

class TouchData {
 public:
  // A fresh record: the touch starts now, nothing dragged, no position yet.
  TouchData();
  // The record after `previous` while the pointer is held at `pointerPosition`.
  TouchData(const TouchData& previous, Engine::Vector2 pointerPosition);

  bool IsTouching() const { return _isTouching; }
  float TouchTimeScaled() const { return _touchTimeScaled; }
  float TouchTimeUnscaled() const { return _touchTimeUnscaled; }
  float SummaryDragDistance() const { return _summaryDragDistance; }
  // The pointer position of the frame that made this record; none in a fresh one.
  const std::optional<Engine::Vector2>& PrevMousePos() const { return _previousTouchPosition; }
  Engine::Vector2 DragDelta() const { return _dragDelta; }
  // Read live from the pointer, not from the record.
  Engine::Vector2 TouchPosition() const;
  float TouchDurationScaled() const;
  float TouchDurationUnscaled() const;

 private:
  bool _isTouching = false;
  float _touchTimeScaled = 0;
  float _touchTimeUnscaled = 0;
  std::optional<Engine::Vector2> _previousTouchPosition;
  float _summaryDragDistance = 0;
  Engine::Vector2 _dragDelta;
};

}  // namespace Tarnwick
