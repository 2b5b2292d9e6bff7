#pragma once
// A clean world on the default 540x960 screen and frames of a fixed 1/60 s
// fed through Input the way a host feeds them.
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>

#include <ostream>

namespace PlayerTests {

inline constexpr float kFrame = 1.0f / 60.0f;

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetStderr(false);
    Clean();
  }
  void TearDown() override {
    Clean();
    Engine::Log::SetStderr(true);
  }
  static void Frame() {
    Engine::Input::BeginFrame();
    Engine::World::Get().RunFrame(kFrame);
  }
  // Moves the pointer and applies it without running a frame.
  static void PointAt(Engine::Vector2 at) {
    Engine::Input::PointerMove(at);
    Engine::Input::BeginFrame();
  }

 private:
  static void Clean() {
    Engine::World::Get().Reset();
    Engine::Input::Reset();
    Engine::UI::EventSystem::current().Reset();
    Engine::Screen::Reset();
  }
};

}  // namespace PlayerTests

namespace Engine {
inline std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace Engine
