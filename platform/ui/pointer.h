#pragma once
// Pointer events and the interfaces components implement to receive them.
// An event goes to the top-most element under the pointer that blocks
// touches, then up its parents to the first object with an enabled handler
// of that kind; every such handler on that object is called.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Engine::UI {

struct PointerEventData {
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 delta;          // movement since the last event of this press
  Vector2 pressPosition;  // where the press began
  GameObject* hit = nullptr;  // the element under the pointer now, if any
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Pressed and released over the same handler object, without a drag between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Drags go to the object that has the drag handler above the pressed
// element, once the pointer moved beyond the event system's threshold.
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace Engine::UI
