/*
 * Lets a test put an animator on a new object, step the global world frame by frame and then read
 * the state's name or the collected log lines. A derived fixture that overrides SetUp or TearDown
 * has to call the base version, which resets the world and adds or removes the log sink.
 */
#pragma once
// Shared setup for the animation tests: a clean world, warnings and errors
// collected instead of printed, and frames of a fixed length.
#include "platform/animation/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class AnimationTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  using Param = Engine::AnimatorParameterType;
  using Mode = Engine::AnimatorConditionMode;

  void SetUp() override {
    Engine::World::Get().Reset();
    Engine::Log::SetStderr(false);
    sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
      if (level >= Engine::LogLevel::Warning) logged.emplace_back(text);
    });
  }
  void TearDown() override {
    // The world is reset while the sink is still attached, so warnings from that step are
    // collected too.
    Engine::World::Get().Reset();
    // The sink captured this fixture, so it must go before the fixture is destroyed.
    Engine::Log::RemoveSink(sink_);
    Engine::Log::SetStderr(true);
  }

  static Engine::Animator* Spawn(Engine::AnimatorController& controller, const std::string& name = "Door") {
    auto* animator = Engine::World::Get().CreateObject(name)->AddComponent<Engine::Animator>();
    animator->SetController(&controller);
    return animator;
  }
  static void Frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) Engine::World::Get().RunFrame(dt);
  }
  // The number of the first frame after which `done` holds, -1 if none within `limit`.
  template <class Done>
  static int FrameWhen(Done done, int limit = 600) {
    // A frame runs before the first check, so a condition that already holds gives 1, not 0.
    for (int frame = 1; frame <= limit; ++frame) {
      Engine::World::Get().RunFrame(kFrame);
      if (done()) return frame;
    }
    return -1;
  }
  static std::string StateOf(const Engine::Animator* animator, int layer = 0) {
    return animator->GetCurrentAnimatorStateInfo(layer).name;
  }
  int LoggedContaining(std::string_view part) const {
    int n = 0;
    // Adds one for a line that contains the part, however often it occurs there.
    for (const auto& line : logged) n += line.find(part) != std::string::npos;
    return n;
  }

  std::vector<std::string> logged;

 private:
  int sink_ = 0;
};
