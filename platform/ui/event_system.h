#pragma once
// Pointer events: each frame the event system reads the primary pointer from
// Engine::Input and delivers press, release, click and drag events to the
// handlers of the top-most element under it (ui/pointer.h says who gets
// what). A press over nothing reaches nobody; a press over an element with
// no handler reaches nobody below it either.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/ui/rect_transform.h"

#include <optional>

namespace Engine::UI {

class EventSystem {
 public:
  static EventSystem& current();

  // Screen pixels a press must travel before it becomes a drag (and no
  // longer a click).
  float dragThreshold = 10.0f;

  // Reads this frame's pointer and, while it touches, lays out the canvases
  // and delivers the events. The frame hook of InstallUi calls it; the host
  // must have fed the pointer and called Input::BeginFrame before the frame.
  void Process();
  // Whether this frame's touch (a press, hold or release) is over an element
  // that blocks touches, as seen before the events of the frame ran: game
  // code reading it in Update is not fooled by a page a click just closed.
  bool IsPointerOverUI() const { return overUi_; }
  // Forgets the pointer's press (tests, a new run).
  void Reset();

 private:
  friend bool ClickAt(Vector2 screenPoint);
  struct Pointer {
    bool pressed = false;
    Vector2 pressPosition, last;
    Ref<GameObject> press;  // took the press; is told of the release
    Ref<GameObject> click;  // the click handler above the pressed element
    Ref<GameObject> drag;   // the drag handler above the pressed element
    bool dragging = false;
    bool clickable = false;
  };
  struct Sample {
    Vector2 position;
    bool down = false, held = false, up = false;
  };
  // One frame of a pointer; true when a click was delivered.
  bool Step(Pointer& p, const Sample& s, GameObject* hit);
  void Press(Pointer& p, Vector2 at, GameObject* hit);
  void Move(Pointer& p, Vector2 at, GameObject* hit);
  bool Release(Pointer& p, Vector2 at, GameObject* hit);

  Pointer mouse_;
  bool overUi_ = false;
};

// The top-most element under a screen point that blocks touches, or null.
GameObject* Raycast(Vector2 screenPoint);
// A press and release at the point, delivered through the same path as a
// finger's but apart from the real pointer; true when the release reached a
// click handler (which may still ignore it, as a non-interactable button does).
bool ClickAt(Vector2 screenPoint);
// Where an element is on screen, in pixels (origin bottom-left), with its
// canvas laid out first; nothing when it is null, inactive, or not shown by
// a canvas. A headless runner presses at the centre through Input to click it.
std::optional<Rect> ScreenRectOf(const RectTransform* element);
std::optional<Vector2> ScreenCenterOf(const RectTransform* element);

}  // namespace Engine::UI
