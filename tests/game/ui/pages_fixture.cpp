/*
 * Prepares the game's content for page tests and then acts on the running game by object path.
 * Content edits read a JSON file, change it in memory and write it back whole. On screen, a path
 * is looked up in the world, turned into the centre of its button and tapped there, so a press
 * goes by position and not by a call on the button. The development switch is a static shared by
 * the whole process, so each test's start saves it and its end puts it back.
 */
#include "tests/game/ui/pages_fixture.h"

#include "core/prefs/prefs_container.h"
#include "game/ui/tap_to_start.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/build.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace GameTests {

namespace {
// Searches depth first, the object before its children, and stops at the first match. The result
// tells whether the id was found, not whether a component had the type.
bool PatchInTree(nlohmann::json& object, const std::string& id, const std::string& type,
                 const std::function<void(nlohmann::json&)>& patch) {
  if (object.value("id", "") == id) {
    // A prefab's copy takes its changes as overrides of the prefab's fields.
    if (object.contains("prefab"))
      patch(object["overrides"][type]);
    else
      for (auto& component : object["components"])
        if (component["type"] == type) patch(component["fields"]);
    return true;
  }
  if (object.contains("children"))
    for (auto& child : object["children"])
      if (PatchInTree(child, id, type, patch)) return true;
  return false;
}
}  // namespace

void PagesTest::SetUp() {
  GameTest::SetUp();
  wasDevelopment_ = Engine::Build::isDevelopment;
}

void PagesTest::TearDown() {
  GameTest::TearDown();
  Engine::Build::isDevelopment = wasDevelopment_;
}

void PagesTest::SetDevelopment(bool isDevelopment) { Engine::Build::isDevelopment = isDevelopment; }

void PagesTest::NoRewardedAdvertisements() {
  nlohmann::json settings = ReadJson("Resources/Engine/PublisherSettings.json");
  settings["fields"]["RewardedFillRate"] = 0;
  WriteJson("Resources/Engine/PublisherSettings.json", settings);
}

void PagesTest::PatchSceneObject(const std::string& id, const std::string& type,
                                 const std::function<void(nlohmann::json&)>& patch) const {
  nlohmann::json scene = ReadJson("scenes/Game.json");
  bool found = false;
  // Once `found` is true the short circuit skips the remaining roots, so one object at most is
  // patched.
  for (auto& object : scene["objects"]) found = found || PatchInTree(object, id, type, patch);
  // A failed assertion returns here, before the write, and leaves the scene file as it was.
  ASSERT_TRUE(found) << "no object #" << id << " in the play scene";
  WriteJson("scenes/Game.json", scene);
}

void PagesTest::PlayLevel(int index) {
  Core::PrefsContainer::SetLevel(index);
  Game().RestartLevel();
}

void PagesTest::TapToStart() { Click("Canvas/TapToStart/Tap"); }

Engine::GameObject* PagesTest::Shown(const std::string& path) const {
  return Engine::World::Get().FindByPath(path, false);
}

bool PagesTest::IsUsable(const std::string& path) const {
  Engine::GameObject* object = Shown(path);
  if (!object) return false;
  auto* button = object->GetComponent<Engine::UI::Selectable>();
  if (!button || !button->interactable()) return false;
  // The walk starts at the button itself and goes up to the root; one group that is not
  // interactable or has no opacity blocks the button.
  for (Engine::Transform* t = object->transform(); t; t = t->parent())
    if (auto* group = t->gameObject()->GetComponent<Engine::UI::CanvasGroup>())
      if (!group->interactable() || group->alpha() <= 0) return false;
  return true;
}

void PagesTest::Click(const std::string& path) {
  Engine::GameObject* object = Shown(path);
  ASSERT_NE(object, nullptr) << path << " is not shown";
  auto centre = Headless::ButtonCentre(object);
  ASSERT_TRUE(centre) << path << " is not a button on screen";
  Tap(centre->x, centre->y);
}

const std::string& PagesTest::TextAt(const std::string& path) const {
  return Engine::World::Get().FindByPath(path)->GetComponent<Engine::UI::Text>()->text();
}

}  // namespace GameTests
