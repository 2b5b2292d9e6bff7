/*
 * Empties the world and registers the render, animation and model types before each test, and
 * drops cached content afterwards. A fixture that overrides SetUp calls this one first, so that
 * its own models and objects come after the reset; an overriding TearDown calls it last.
 */
#pragma once
// Shared setup for the model tests: a clean world, the model types, and the
// hand-made three-joint model (see tools/make-models for what it holds).
#include "platform/animation/animation.h"
#include "platform/engine/content.h"
#include "platform/engine/world.h"
#include "platform/model/model.h"
#include "platform/render/render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::World::Get().Reset();
    Engine::RegisterRenderTypes();
    Engine::RegisterAnimationTypes();
    Engine::RegisterModelTypes();
  }
  void TearDown() override {
    Engine::Content::ClearCache();
    Engine::World::Get().Reset();
  }

  static std::filesystem::path TestDir() { return TW_MODEL_TEST_DIR; }
  // A failed load records the error yet still returns null, so callers assert on the pointer
  // before using it.
  static std::unique_ptr<Engine::Model> ThreeJoints() {
    std::string error;
    auto model = Engine::Model::LoadFile(TestDir() / "three_joints.glb", error);
    EXPECT_NE(model, nullptr) << error;
    return model;
  }
};

// Matches within float noise.
inline ::testing::AssertionResult Near(Engine::Vector3 a, Engine::Vector3 b, float tolerance = 1e-4f) {
  if (Engine::Vector3::Distance(a, b) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                       << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult Near(Engine::Quaternion a, Engine::Quaternion b) {
  // A quaternion and its negative are the same turn, hence the absolute value. The dot is the
  // cosine of half the angle between them, so 0.99999 lets about half a degree pass.
  if (std::abs(Engine::Quaternion::Dot(a, b)) > 0.99999f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}
