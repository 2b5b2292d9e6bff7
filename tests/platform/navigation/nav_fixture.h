#pragma once
// Shared setup for the navigation tests: a clean world, levels made of a
// floor and boxes, and frames stepped by hand at a fixed rate.
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace NavTest {

inline constexpr float kFrame = 1.0f / 60;
// The mesh outline is as exact as a voxel: a cell at the default settings, and a little.
inline constexpr float kCell = 0.25f + 0.05f;

// A level as the triangles of solid boxes: a floor slab with its top at y = 0, and obstacles standing on it.
struct Level {
  Engine::NavGeometry geometry;
  Level& Floor(float width, float depth) {
    return Box({0, -0.25f, 0}, {width, 0.5f, depth});
  }
  Level& Box(Engine::Vector3 center, Engine::Vector3 size) {
    geometry.AddBox(Engine::Matrix4x4::identity(), center, size);
    return *this;
  }
  Engine::NavBuildResult Build(const Engine::NavBuildSettings& settings = {}) const {
    return Engine::NavMeshBuilder::Build(geometry.vertices, geometry.triangles, settings);
  }
};

// A 20 x 20 floor split by a wall along x = 0 from z = -10 to z = 6, so that
// the way from one side to the other goes round the wall's end near z = 8.
inline Level WallLevel() {
  Level level;
  level.Floor(20, 20).Box({0, 1, -2}, {0.5f, 2, 16});
  return level;
}

// Where a walk along the built mesh from x = -8 towards x = 8 at `z` is stopped.
inline float StoppedAtX(float z = 0) {
  Engine::NavMeshHit hit;
  return Engine::NavMesh::Raycast({-8, 0, z}, {8, 0, z}, hit) ? hit.position.x : 8.0f;
}

}  // namespace NavTest

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Log::SetStderr(false);
    Engine::World::Get().Reset();
    Engine::Random::InitState(11);
  }
  void TearDown() override {
    Engine::World::Get().Reset();
    placed_.clear();
    Engine::Log::SetStderr(true);
  }

  // Builds the level and places its mesh in the world for the test.
  std::shared_ptr<Engine::NavMeshData> Place(const NavTest::Level& level, const Engine::NavBuildSettings& settings = {}) {
    Engine::NavBuildResult built = level.Build(settings);
    EXPECT_TRUE(built.data) << built.error;
    placed_.emplace_back(built.data);
    return built.data;
  }
  void RemovePlaced() { placed_.clear(); }

  static Engine::NavMeshAgent* SpawnAgent(Engine::Vector3 at) {
    Engine::GameObject* go = Engine::World::Get().CreateObject("Agent");
    go->transform()->SetPosition(at);
    return go->AddComponent<Engine::NavMeshAgent>();
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::World::Get().RunFrame(NavTest::kFrame);
  }
  // Runs frames until `done` holds; false if it did not within `maxFrames`.
  static bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Engine::World::Get().RunFrame(NavTest::kFrame);
    }
    return done();
  }

 private:
  std::vector<Engine::NavMeshInstance> placed_;
};
