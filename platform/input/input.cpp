/*
 * Queues raw pointer and key events and turns them into the state that the game reads for one
 * frame. Feeding only appends to the queue, so the press and release answers stay fixed until the
 * next BeginFrame. BeginFrame clears the one-frame marks, applies events oldest first, and stops
 * at the first one that would change the same button or key again. What is left waits at the front
 * of the queue for the next frame.
 */
#include "platform/input/input.h"

#include "platform/engine/scratch.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Engine {

namespace {
using EventKind = InputEvent::Kind;

struct ButtonState {
  // held lasts from press to release; down and up last one frame.
  bool held = false, down = false, up = false;
};

struct InputState {
  // Fed events not yet applied, oldest first; a vector keeps its storage
  // from frame to frame where a deque would take and free blocks.
  std::vector<InputEvent> queue;
  ButtonState buttons[3];
  Vector2 position, lastPosition;
  // std::less<> lets count take a string_view without building a string.
  std::set<std::string, std::less<>> keysHeld, keysDown, keysUp;
  bool multiTouch = false;
};

InputState& S() {
  static InputState s;
  return s;
}

// Kept outside InputState, so the assignment in Reset leaves the listener in place.
std::function<void(const InputEvent&)>& FeedListener() {
  static std::function<void(const InputEvent&)> listener;
  return listener;
}

bool IsTransition(const InputEvent& e) { return e.kind != EventKind::Move; }

// The identity of what a transition changes: a button or a key.
std::string Target(const InputEvent& e) {
  return e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp ? "k:" + e.key : "b:" + std::to_string(e.button);
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < 3 && S().buttons[button].down; }
bool Input::GetMouseButton(int button) { return button >= 0 && button < 3 && S().buttons[button].held; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < 3 && S().buttons[button].up; }
Vector2 Input::mousePosition() { return S().position; }

int Input::touchCount() {
  const ButtonState& b = S().buttons[0];
  // The release frame still counts as a touch, or the game would not get to see its Ended phase.
  return b.held || b.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  const auto& s = S();
  Touch t;
  t.fingerId = index;
  t.position = s.position;
  t.deltaPosition = s.position - s.lastPosition;
  const ButtonState& b = s.buttons[0];
  if (b.down)
    t.phase = TouchPhase::Began;
  else if (b.up)
    t.phase = TouchPhase::Ended;
  else
    t.phase = t.deltaPosition.sqrMagnitude() > 0.0f ? TouchPhase::Moved : TouchPhase::Stationary;
  return t;
}

bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

bool Input::GetKeyDown(std::string_view key) { return S().keysDown.count(key) > 0; }
bool Input::GetKey(std::string_view key) { return S().keysHeld.count(key) > 0; }
bool Input::GetKeyUp(std::string_view key) { return S().keysUp.count(key) > 0; }

void Input::PointerDown(Vector2 position, int button) { Feed({EventKind::Down, position, button, {}}); }
void Input::PointerMove(Vector2 position) { Feed({EventKind::Move, position, 0, {}}); }
void Input::PointerUp(Vector2 position, int button) { Feed({EventKind::Up, position, button, {}}); }
void Input::KeyDown(std::string_view key) { Feed({EventKind::KeyDown, {}, 0, std::string(key)}); }
void Input::KeyUp(std::string_view key) { Feed({EventKind::KeyUp, {}, 0, std::string(key)}); }

void Input::Feed(const InputEvent& event) {
  // The listener also hears events that later change nothing, such as a second press of a held
  // button.
  if (FeedListener()) FeedListener()(event);
  S().queue.push_back(event);
}

void Input::SetFeedListener(std::function<void(const InputEvent&)> listener) { FeedListener() = std::move(listener); }

void Input::BeginFrame() {
  auto& s = S();
  for (auto& b : s.buttons) b.down = b.up = false;
  s.keysDown.clear();
  s.keysUp.clear();
  // Taken before any event is applied, so deltaPosition spans the whole frame's movement.
  s.lastPosition = s.position;
  // One transition per button or key a frame: a press and release fed
  // together show as a press this frame and a release the next, as a
  // finger would.
  Scratch<std::string> changed;
  size_t applied = 0;
  for (; applied < s.queue.size(); ++applied) {
    const InputEvent& e = s.queue[applied];
    if (IsTransition(e)) {
      std::string target = Target(e);
      // With Down 0, Move, Up 0 in the queue, the first two are applied and Up stops the loop with
      // applied at 2. Later events wait too, even for other keys, so the order holds.
      if (std::find(changed->begin(), changed->end(), target) != changed->end()) break;
      changed->push_back(std::move(target));
    }
    switch (e.kind) {
      case EventKind::Down:
        s.position = e.position;
        // The position follows even when the button is out of range or already held.
        if (e.button >= 0 && e.button < 3 && !s.buttons[e.button].held) {
          s.buttons[e.button].held = true;
          s.buttons[e.button].down = true;
        }
        break;
      case EventKind::Move: s.position = e.position; break;
      case EventKind::Up:
        s.position = e.position;
        if (e.button >= 0 && e.button < 3 && s.buttons[e.button].held) {
          s.buttons[e.button].held = false;
          s.buttons[e.button].up = true;
        }
        break;
      case EventKind::KeyDown:
        // insert reports false for a key already held, so a repeated KeyDown is no new press.
        if (s.keysHeld.insert(e.key).second) s.keysDown.insert(e.key);
        break;
      case EventKind::KeyUp:
        if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
        break;
    }
  }
  s.queue.erase(s.queue.begin(), s.queue.begin() + std::ptrdiff_t(applied));
}

// Also drops events still queued and turns multi-touch off.
void Input::Reset() { S() = InputState{}; }

}  // namespace Engine
