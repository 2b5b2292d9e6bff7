#pragma once
// The result pages in the running game: the play scene from the game's own
// content, its buttons pressed where a finger would press them, with the
// development switch as each test sets it.
#include "tests/game/game_fixture.h"

#include <functional>
#include <string>

namespace GameTests {

class PagesTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Before StartProcess: whether this run is a development build.
  void SetDevelopment(bool isDevelopment);
  // Before StartProcess: the advertisement provider never fills a rewarded load.
  void NoRewardedAdvertisements();
  // Before StartProcess: the fields of the component `type` on the play
  // scene's object with the id `id`, wherever it stands in the scene.
  void PatchSceneObject(const std::string& id, const std::string& type,
                        const std::function<void(nlohmann::json& fields)>& patch) const;

  // Restarts the level at a stored level index, as a player who got there would.
  void PlayLevel(int index);
  // Taps the start page and plays.
  void TapToStart();

  // The object at `path` when it is active.
  Engine::GameObject* Shown(const std::string& path) const;
  // Whether a tap on the button at `path` would press it: shown, visible and interactable.
  bool IsUsable(const std::string& path) const;
  // Taps the centre of the button at `path`; fails the test when it is not on screen.
  void Click(const std::string& path);
  const std::string& TextAt(const std::string& path) const;

 private:
  bool wasDevelopment_ = false;
};

}  // namespace GameTests
