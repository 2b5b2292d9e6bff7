#pragma once
// The play scene driven by hand the way the headless host drives it: each
// test gets a fresh data folder and a copy of the game's content it may
// change, starts a "process" on them (start-up scene, then the play scene)
// and steps fixed frames of 1/60 s.
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace GameTests {

class GameTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override;
  void TearDown() override;

  // The copy of the content, to change before StartProcess.
  std::filesystem::path Content(const std::string& relative) const { return content_ / relative; }
  // A file of the data folder the process keeps the player's data in.
  std::filesystem::path Data(const std::string& relative) const { return data_ / relative; }
  nlohmann::json ReadJson(const std::string& relative) const;
  void WriteJson(const std::string& relative, const nlohmann::json& value) const;
  // A level of tests/game/test_levels, whose layout tests may rely on, copied
  // into the content as the prefab `asPrefab` ("prefabs/levels/Station01").
  void UseTestLevel(const std::string& name, const std::string& asPrefab) const;
  // The fields of the component `type` on the play scene's object `name`.
  void PatchGameScene(const std::string& objectName, const std::string& type,
                      const std::function<void(nlohmann::json& fields)>& patch) const;

  // A copy of a prefab written now as prefabs/<name>.json, in the running program.
  Engine::GameObject* Spawn(const std::string& name, const nlohmann::json& root);

  // Starts the program on the data folder: the start-up scene wakes.
  void Boot();
  // Boot, then frames run until the play scene waits for its first tap.
  void StartProcess();
  // Ends the running program; the data folder stays.
  void EndProcess();

  void Frames(int count);
  // Runs frames until `done`; false when it did not happen within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
  // A finger down this frame and up the next, at a screen point.
  void Tap(float x, float y);

  Tarnwick::GameManager& Game() const { return *Tarnwick::GameManager::Instance(); }
  std::string CurrentGuid() const;
  // Trace events of this process, by kind.
  std::vector<nlohmann::json> Events(const std::string& kind) const;
  std::vector<std::string> States() const;
  void ClearTrace() { trace_.clear(); }

 private:
  std::filesystem::path root_, content_, data_;
  std::vector<nlohmann::json> trace_;
};

}  // namespace GameTests
