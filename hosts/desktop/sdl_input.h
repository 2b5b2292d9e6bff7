#pragma once
// Window events as the engine's input: the left mouse button is the finger
// (pointer 0), the right one button 1, the middle one button 2, and keys go
// by the engine's names. Positions are drawable pixels from the bottom-left.
#include "platform/engine/math.h"

#include <SDL.h>

#include <set>
#include <string>

namespace Desktop {

// The engine's name of a key ("Escape", "A", "7", "F1"...), or empty for
// one the game has no name for.
std::string KeyName(SDL_Keycode key);

class SdlInput {
 public:
  // A window of `window` points drawing `drawable` pixels (they differ on
  // high-density screens), the game's screen starting `screenX` pixels in
  // (a letterboxed window).
  void SetSizes(Engine::Vector2 window, Engine::Vector2 drawable, float screenX = 0);
  // The game's screen pixel, origin bottom-left, under a window point.
  Engine::Vector2 ToScreen(int x, int y) const;
  // Feeds mouse and key events to Engine::Input; losing the focus lets go
  // of everything held, as the release would never arrive.
  void Handle(const SDL_Event& event);
  // Releases every held button and key.
  void ReleaseAll();

 private:
  Engine::Vector2 window_{1, 1}, drawable_{1, 1};
  float screenX_ = 0;
  Engine::Vector2 last_;
  std::set<int> buttons_;
  std::set<std::string> keys_;
};

}  // namespace Desktop
