/*
 * Turns one pointer sample per frame into press, drag, release and click calls on handlers found
 * by walking up from the top-most blocking element. Process samples the input, lays out the
 * canvases, raycasts once and hands the hit to Step, which runs Press or Move and then, on an up,
 * Release. What must last between frames sits in the Pointer passed along, so ClickAt can run the
 * same steps on one of its own.
 */
#include "platform/ui/event_system.h"

#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/pointer.h"

#include <utility>
#include <vector>

namespace Engine::UI {

namespace {

bool Listening(const Component* c) {
  return !c->IsBehaviour() || static_cast<const Behaviour*>(c)->isActiveAndEnabled();
}

template <class Handler>
bool HasHandler(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<Handler*>(c.get()) && Listening(c.get())) return true;
  return false;
}

// The element itself or the nearest parent with a listening handler.
template <class Handler>
GameObject* HandlerObject(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    if (HasHandler<Handler>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Calls every listening handler on the object. They are gathered first, as a
// handler may add components, switch others off or destroy the object.
template <class Handler, class Call>
bool Send(GameObject* go, Call call) {
  if (!go) return false;
  std::vector<std::pair<Ref<Component>, Handler*>> handlers;
  for (const auto& c : go->components())
    if (auto* h = dynamic_cast<Handler*>(c.get()); h && Listening(c.get())) handlers.emplace_back(c.get(), h);
  // Each handler is tested again right before its call, so one that an earlier handler switched
  // off is skipped. It still counts in the result, which only says that somebody was listening at
  // the start.
  for (auto& [alive, h] : handlers)
    if (alive && Listening(alive.get())) call(*h);
  return !handlers.empty();
}

}  // namespace

EventSystem& EventSystem::current() {
  static EventSystem system;
  return system;
}

// Drops a press in progress without telling its targets: no release or end of drag goes out, and
// Move and Release do nothing until the next press.
void EventSystem::Reset() {
  mouse_ = Pointer{};
  overUi_ = false;
}

void EventSystem::Process() {
  const Sample s{Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                 Input::GetMouseButtonUp(0)};
  overUi_ = false;
  if (!s.down && !s.held && !s.up) return;  // no touch, nothing to deliver
  Canvas::LayoutAll();
  GameObject* hit = Raycast(s.position);
  overUi_ = hit != nullptr;
  Step(mouse_, s, hit);
}

bool EventSystem::Step(Pointer& p, const Sample& s, GameObject* hit) {
  // A press and release in one frame runs Press, then Release. On a later release frame Move runs
  // first, so the last travel can still start a drag: down at (0,0) and up at (12,0) passes the
  // threshold of 10 and gives no click.
  if (s.down)
    Press(p, s.position, hit);
  else if (s.held || s.up)
    Move(p, s.position, hit);
  return s.up && Release(p, s.position, hit);
}

void EventSystem::Press(Pointer& p, Vector2 at, GameObject* hit) {
  p = Pointer{};
  p.pressed = true;
  p.pressPosition = p.last = at;
  if (!hit) return;
  // Targets are fixed before any handler runs and changes the hierarchy.
  GameObject* down = HandlerObject<IPointerDownHandler>(hit);
  p.click.Reset(HandlerObject<IPointerClickHandler>(hit));
  // Without a down handler the click handler's object takes the press, so it still gets
  // OnPointerUp if it listens for that.
  p.press.Reset(down ? down : p.click.get());
  p.drag.Reset(HandlerObject<IDragHandler>(hit));
  p.clickable = true;
  const PointerEventData e{at, {}, at, hit, false};
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(Pointer& p, Vector2 at, GameObject* hit) {
  if (!p.pressed) return;
  const Vector2 delta = at - p.last;
  p.last = at;
  // Travel is measured from the press position, not from the last frame, so slow drags add up:
  // moves to x = 6 and then 12 begin the drag on the second, whose delta is 6.
  if (p.drag && !p.dragging && Vector2::Distance(at, p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    p.clickable = false;
    const PointerEventData e{at, delta, p.pressPosition, hit, true};
    Send<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // A drag of something else (a list under a button) ends the button's press.
    if (p.press != p.drag) {
      Send<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      // Cleared so that Release does not send this object a second OnPointerUp.
      p.press.Reset();
    }
  }
  if (p.dragging && delta.sqrMagnitude() > 0) {
    const PointerEventData e{at, delta, p.pressPosition, hit, true};
    Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }
}

bool EventSystem::Release(Pointer& p, Vector2 at, GameObject* hit) {
  if (!p.pressed) return false;
  // The pointer is emptied before any handler runs, so the targets are read from the copy.
  const Pointer was = std::exchange(p, Pointer{});
  const PointerEventData e{at, at - was.last, was.pressPosition, hit, was.dragging};
  Send<IPointerUpHandler>(was.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  bool clicked = false;
  // The release must lead up to the same click handler as the press, so sliding from a button's
  // label to its background still clicks. A drag has cleared clickable, so a click and an end of
  // drag never come from one press.
  if (was.clickable && was.click && HandlerObject<IPointerClickHandler>(hit) == was.click.get())
    clicked = Send<IPointerClickHandler>(was.click.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (was.dragging) Send<IEndDragHandler>(was.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  return clicked;
}

// --- queries -------------------------------------------------------------------

GameObject* Raycast(Vector2 screenPoint) {
  // Each frame of a touch asks: the list keeps its memory between calls.
  static std::vector<DrawItem> items;
  BuildDrawList(items);
  // The list runs back to front, so the first match from its end is the top-most. The whole
  // element rect is tested, not the drawn part, so an image narrowed to its aspect takes touches
  // in its margins too.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->blocksRaycasts && InsideQuad(it->rectCorners, screenPoint)) return it->element->gameObject();
  }
  return nullptr;
}

bool ClickAt(Vector2 screenPoint) {
  Canvas::LayoutAll();
  EventSystem& system = EventSystem::current();
  EventSystem::Pointer finger;
  system.Step(finger, {screenPoint, true, true, false}, Raycast(screenPoint));
  // The raycast is repeated because handlers of the press may have changed what is under the
  // point.
  return system.Step(finger, {screenPoint, false, false, true}, Raycast(screenPoint));
}

std::optional<Rect> ScreenRectOf(const RectTransform* element) {
  if (!element || !element->gameObject()->activeInHierarchy()) return std::nullopt;
  Canvas* canvas = Canvas::RootCanvasOf(element->gameObject());
  if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isSeen()) return std::nullopt;
  canvas->Layout();
  // Starts inside out so the first corner sets both ends. The result is an upright box around the
  // corners: a 100 pixel square turned by 45 degrees gives about 141 by 141.
  Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (const Vector3& corner : element->GetWorldCorners()) {
    const Vector2 s = canvas->WorldToScreen(corner);
    lo = Vector2::Min(lo, s);
    hi = Vector2::Max(hi, s);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vector2> ScreenCenterOf(const RectTransform* element) {
  const std::optional<Rect> r = ScreenRectOf(element);
  return r ? std::optional<Vector2>(r->center()) : std::nullopt;
}

}  // namespace Engine::UI
