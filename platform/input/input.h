#pragma once
// Pointer, touch and key state of the current frame. A host (the window or
// the headless script) feeds raw events between frames; BeginFrame turns them
// into this frame's state. Positions are pixels, origin bottom-left.
#include "platform/engine/math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One raw event as a host feeds it, before BeginFrame turns the events of a
// frame into its state. A recording keeps these, so a replay feeds the same.
struct InputEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  Kind kind = Kind::Move;
  Vector2 position;  // Down, Move, Up
  int button = 0;    // Down, Up
  std::string key;   // KeyDown, KeyUp
  bool operator==(const InputEvent&) const = default;
};

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // --- read by the game ---
  static bool GetMouseButtonDown(int button);  // 0 primary, 1 right
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static int touchCount();
  static Touch GetTouch(int index);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // Key names: "Escape", "Space", "Return", "Tab", "Backspace", "Left",
  // "Right", "Up", "Down", "F1".."F12", letters "A".."Z", digits "0".."9".
  static bool GetKeyDown(std::string_view key);
  static bool GetKey(std::string_view key);
  static bool GetKeyUp(std::string_view key);

  // --- fed by the host, between frames ---
  static void PointerDown(Vector2 position, int button = 0);
  static void PointerMove(Vector2 position);
  static void PointerUp(Vector2 position, int button = 0);
  static void KeyDown(std::string_view key);
  static void KeyUp(std::string_view key);
  // Any of the above as one event.
  static void Feed(const InputEvent& event);
  // Hears every event fed, as it is fed (empty for none): how a run is
  // recorded. Reset keeps it.
  static void SetFeedListener(std::function<void(const InputEvent&)> listener);
  // Applies the events fed since the last frame. Called once at the start of a frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace Engine
