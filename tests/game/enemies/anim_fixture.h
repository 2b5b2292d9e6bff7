/*
 * Gives each animation test a fresh engine state and undoes it afterwards. SetUp empties the
 * world, starts recording log lines and writes the debug switch to a settings file; a derived
 * SetUp runs it first and then calls SpawnAnimator, since the reset would discard an earlier
 * object. Tests then advance time with Frames and compare infos and errors, which keep growing
 * until a test clears them.
 */
#pragma once
// A clean world with tweens driven by its frames, an animator over a state
// machine built in code, the framework's debug log switch in a content folder
// of the test's own, and the log's information and error lines recorded.
#include "core/core_types.h"
#include "core/settings/core_settings.h"
#include "core/settings/settings.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class AnimFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    // The static initializer runs once per process, so the tweens are hooked into the frame loop a
    // single time however many tests run.
    static const bool installed = (Tween::InstallInFrameLoop(), true);
    (void)installed;
    Engine::World::Get().Reset();
    Tween::KillAll();
    Engine::Log::SetStderr(false);
    Core::RegisterSettingsTypes();
    Core::RegisterSceneTypes();
    Core::RegisterPrefsTypes();
    // The sink writes into this fixture's vectors, so TearDown must remove it before the fixture
    // is gone.
    sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
      if (level == Engine::LogLevel::Info) infos.emplace_back(text);
      if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    root_ = Tests::TestFolder("tw-anim");
    SetDebugLog(true);
  }
  void TearDown() override {
    Tween::KillAll();
    Engine::World::Get().Reset();
    Engine::Log::RemoveSink(sink_);
    Engine::Log::SetStderr(true);
    Core::Settings::Clear();
    Engine::Content::ClearCache();
    std::filesystem::remove_all(root_);
  }

  // Can be called again in mid-test: dropping the loaded settings and the content cache makes the
  // next read come from the rewritten file.
  void SetDebugLog(bool on) {
    const auto file = root_ / "Resources/Core/OtherSettings.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << R"({"type": "OtherSettings", "fields": {"IsCoreDebugLog": )" << (on ? "true" : "false")
                        << "}}";
    Core::Settings::Clear();
    Engine::Content::ClearCache();
    Engine::Content::SetRoot(root_);
  }

  // An animator whose state machine has the given parameters and one idle state.
  Engine::Animator* SpawnAnimator(std::vector<Engine::AnimatorParameter> parameters) {
    // The fixture owns the state machine and the animator gets a raw pointer to it, so a second
    // call would destroy the one an earlier animator was given.
    controller_ = std::make_unique<Engine::AnimatorController>();
    controller_->parameters = std::move(parameters);
    controller_->layers.resize(1);
    controller_->layers[0].name = "Base";
    controller_->layers[0].states.resize(1);
    controller_->layers[0].states[0].name = "Idle";
    controller_->layers[0].states[0].loop = true;
    auto* animator = Engine::World::Get().CreateObject("Animated")->AddComponent<Engine::Animator>();
    animator->SetController(controller_.get());
    return animator;
  }

  static void Frames(int count) {
    // Thirty frames make half a second of unscaled time.
    for (int i = 0; i < count; ++i) Engine::World::Get().RunFrame(kFrame);
  }

  std::vector<std::string> infos;
  std::vector<std::string> errors;

 private:
  std::unique_ptr<Engine::AnimatorController> controller_;
  std::filesystem::path root_;
  int sink_ = 0;
};
