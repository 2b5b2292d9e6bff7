#pragma once
// Shared setup for the tween tests: a clean pool, a fixed seed and frame
// stepping with fixed deltas.
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetStderr(false);
    Tween::KillAll();
    Engine::Random::InitState(7);
  }
  void TearDown() override {
    Tween::KillAll();
    Engine::Log::SetStderr(true);
  }

  static void Frames(int count, float dt, Tween::UpdateType type = Tween::UpdateType::Normal) {
    for (int i = 0; i < count; ++i) Tween::Update(type, dt, dt);
  }

  // A float the tweens drive, with the getter and setter a game would pass.
  struct Value {
    float v = 0;
    auto Get() { return [this] { return v; }; }
    auto Set() { return [this](float x) { v = x; }; }
    Tween::Handle To(float end, float duration) { return Tween::To(Get(), Set(), end, duration); }
  };
};
