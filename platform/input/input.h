#pragma once
// Pointer, touch and key state of the current frame. A host (the window or
// the headless script) feeds raw events between frames; BeginFrame turns them
// into this frame's state. Positions are pixels, origin bottom-left.
#include "platform/engine/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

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
  // Applies the events fed since the last frame. Called once at the start of a frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace Engine
