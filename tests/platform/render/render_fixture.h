/*
 * Gives each rendering test the same starting state and puts the shared state back afterwards, so
 * the order of tests does not matter. RenderTest resets the world, screen and render settings on
 * both sides of a test and advances time through Frame; RenderContentTest wraps that with a
 * content root on disk. A fixture that overrides SetUp or TearDown has to call the base version,
 * as RenderContentTest does.
 */
#pragma once
// Shared setup for the rendering tests: a clean world on the default
// 540x960 screen, default render settings, a fixed seed and fixed 1/60 s
// frames; a variant with a scratch content folder.
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/render.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace RenderTestSupport {

using namespace Engine;

inline constexpr float kFrame = 1.0f / 60.0f;

// Compares the straight-line distance, not each axis. The limit is inclusive, so a tolerance of 0
// asks for equal vectors, and a NaN fails because its comparison is false.
inline ::testing::AssertionResult Near(Vector3 expected, Vector3 actual, float tolerance) {
  if (Vector3::Distance(expected, actual) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ") but got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Random::InitState(5);
    World::Get().Reset();
    Screen::Reset();
    RenderSettings::Reset();
  }
  void TearDown() override {
    World::Get().Reset();
    Screen::Reset();
    RenderSettings::Reset();
    Log::SetStderr(true);
  }

  static void Frame() { World::Get().RunFrame(kFrame); }

  // The default tag makes this the main camera that visibility is judged by.
  static Camera* MakeCamera(Vector3 position, Vector3 euler = {}, const std::string& tag = "MainCamera") {
    GameObject* go = World::Get().CreateObject("Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles(euler);
    return go->AddComponent<Camera>();
  }
};

class RenderContentTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    RegisterRenderTypes();
    root = Tests::TestFolder("tw-render");
    // Clears what an interrupted run may have left behind.
    std::filesystem::remove_all(root);
    Content::SetRoot(root);
  }
  void TearDown() override {
    // The cache goes before the folder, so no content loaded from it carries over to the next
    // test.
    Content::ClearCache();
    RenderTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // Creates the folders on the way. Binary mode keeps line endings as given, and the file is
  // closed by the end of the statement.
  void Write(const std::string& rel, const std::string& bytes) {
    std::filesystem::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << bytes;
  }

  std::filesystem::path root;
};

}  // namespace RenderTestSupport
