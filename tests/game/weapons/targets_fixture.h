#pragma once
// The play scene at a station level past every tutorial, where the super
// shot is offered and no tutorial marks enemies.
#include "core/prefs/prefs_container.h"
#include "platform/engine/world.h"
#include "platform/ui/event_system.h"
#include "tests/game/game_fixture.h"

#include <functional>
#include <string>

namespace GameTests {

class TargetsTest : public GameTest {
 protected:
  static constexpr int kPlainLevel = 3;
  static constexpr float kFrameSeconds = kFrame;

  // Restarts on the plain level, then taps the start page: Gameplay.
  void PlayPlainLevel() {
    Core::PrefsContainer::SetLevel(kPlainLevel);
    Game().RestartLevel();
    Tap(270, 480);
    ASSERT_EQ(Game().GameState(), Tarnwick::GameState::Gameplay);
  }
  // Frames for `seconds` of game time at normal speed, and one more.
  void Seconds(float seconds) { Frames(int(seconds / kFrameSeconds) + 1); }
  // A plain object of the play scene.
  Engine::GameObject* Thing(const std::string& name, Engine::Vector3 position) {
    Engine::GameObject* go = Engine::World::Get().CreateObject(name);
    go->transform()->SetPosition(position);
    return go;
  }
  // Changes the play scene's object with the id `id`, at any depth, before the start.
  void PatchSceneObject(const std::string& id, const std::function<void(nlohmann::json& object)>& patch) {
    nlohmann::json scene = ReadJson("scenes/Game.json");
    PatchObjects(scene["objects"], id, patch);
    WriteJson("scenes/Game.json", scene);
  }
  // Taps the centre of an element on screen, as a finger would.
  void TapOn(const Engine::Component* element) {
    auto centre = Engine::UI::ScreenCenterOf(element->GetComponent<Engine::UI::RectTransform>());
    ASSERT_TRUE(centre.has_value()) << element->gameObject()->name() << " is not on screen";
    Tap(centre->x, centre->y);
  }

 private:
  static void PatchObjects(nlohmann::json& objects, const std::string& id,
                           const std::function<void(nlohmann::json&)>& patch) {
    for (auto& object : objects) {
      if (object.value("id", "") == id) patch(object);
      if (object.contains("children")) PatchObjects(object["children"], id, patch);
    }
  }
};

}  // namespace GameTests
