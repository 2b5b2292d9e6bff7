#pragma once
// The game's window: SDL video with an OpenGL 3.3 core context whose
// functions are loaded, for as long as the object lives.
#include "platform/engine/math.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace Desktop {

class Window {
 public:
  // Null with the reason when there is no display or no such context.
  static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // In screen points, and in the pixels drawn (more on dense screens).
  Engine::Vector2 size() const;
  Engine::Vector2 drawableSize() const;
  // Waits for the display's refresh when swapping (for a window watched by a
  // player); off, frames go as fast as they are drawn.
  void SetVsync(bool on);
  void Swap();

 private:
  Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  SDL_Window* window_;
  SDL_GLContext context_;
};

}  // namespace Desktop
