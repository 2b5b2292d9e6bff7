/*
 * Turns SDL mouse, key and window events into calls on Engine::Input. Handle maps a button or key
 * to the engine's own value, converts the position with the sizes last given to SetSizes, and
 * records what is held. ReleaseAll works from that record, and a release is passed on only when
 * its press is recorded, so the engine gets no second release for one press.
 */
#include "hosts/desktop/sdl_input.h"

#include "platform/input/input.h"

namespace Desktop {

// The three ranges rest on SDL giving consecutive codes to letters, digits and F1 to F12: SDLK_F1
// + 4 becomes "F5".
std::string KeyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    default: return "";
  }
}

namespace {
// The engine's button of an SDL mouse button, or -1.
int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

void SdlInput::SetSizes(Engine::Vector2 window, Engine::Vector2 drawable, float screenX) {
  // A size with a zero or negative side is ignored and the previous one stays, so ToScreen never
  // divides by zero.
  if (window.x > 0 && window.y > 0) window_ = window;
  if (drawable.x > 0 && drawable.y > 0) drawable_ = drawable;
  screenX_ = screenX;
}

Engine::Vector2 SdlInput::ToScreen(int x, int y) const {
  const float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
  // The half aims at the middle of the window point, and y is flipped. With an 800x600 window,
  // 1600x1200 drawable pixels and screenX 0, point (0, 0) becomes (1, 1199). Nothing is clamped,
  // so a point left of the game's screen gets a negative x.
  return {(float(x) + 0.5f) * sx - screenX_, drawable_.y - (float(y) + 0.5f) * sy};
}

void SdlInput::Handle(const SDL_Event& e) {
  using Engine::Input;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      last_ = ToScreen(e.motion.x, e.motion.y);
      Input::PointerMove(last_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = ButtonOf(e.button.button);
      if (button < 0) break;
      last_ = ToScreen(e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        buttons_.insert(button);
        // The position goes into last_ first, because ReleaseAll has no event to take one from.
        Input::PointerDown(last_, button);
      } else if (buttons_.erase(button)) {
        Input::PointerUp(last_, button);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const std::string name = KeyName(e.key.keysym.sym);
      // Key repeats are dropped, so holding a key counts as one press.
      if (name.empty() || e.key.repeat) break;
      if (e.type == SDL_KEYDOWN) {
        keys_.insert(name);
        Input::KeyDown(name);
      } else if (keys_.erase(name)) {
        Input::KeyUp(name);
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      break;
    default: break;
  }
}

void SdlInput::ReleaseAll() {
  for (int button : buttons_) Engine::Input::PointerUp(last_, button);
  for (const std::string& key : keys_) Engine::Input::KeyUp(key);
  buttons_.clear();
  keys_.clear();
}

}  // namespace Desktop
