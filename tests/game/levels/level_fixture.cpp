/*
 * Builds a station level object by object and wires it the way content does: FieldWriter gets JSON
 * fields whose "#id" strings name entries in a map of live objects. Each station's children are
 * made before its preset is written, and the level's own fields come last, once every preset
 * exists. The returned pointers refer to objects in the test world, and running Init is left to
 * the caller.
 */
#include "tests/game/levels/level_fixture.h"

#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics/collider.h"

namespace LevelTests {

LevelTest::BuiltLevel LevelTest::BuildLevel(const std::vector<StationPlan>& stations) {
  BuiltLevel built;
  built.root = Engine::World::Get().CreateObject("Level");
  built.level = built.root->AddComponent<Tarnwick::Level>();
  auto* surface = built.root->AddComponent<Engine::NavMeshSurface>();
  surface->SetCollectObjects(Engine::CollectObjects::Children);
  // The slab's top lies at y = 0 (-0.25 + 0.25) and it spans z from -10 to 50. Stations stand 10
  // apart with their enemies 5 further on, so the fifth station's enemies, at z = 45, are the last
  // with floor below them.
  Child("Floor", built.root->transform(), {0, -0.25f, 20})
      ->AddComponent<Engine::BoxCollider>()
      ->SetSize({20, 0.5f, 60});

  std::map<std::string, Engine::Object*> levelRefs{{"nav", surface}};
  nlohmann::json presetRefs = nlohmann::json::array();
  for (size_t i = 0; i < stations.size(); ++i) {
    const std::string name = "Station " + std::to_string(i);
    Engine::GameObject* station = Child(name, built.root->transform(), {0, 0, 10.0f * float(i)});
    auto* preset = station->AddComponent<Tarnwick::LevelPreset>();
    std::map<std::string, Engine::Object*> refs;
    nlohmann::json fields{{"_enemies", nlohmann::json::array()}, {"_surveillanceCameras", nlohmann::json::array()}};
    // Added even for a station without enemies or cameras, so that index i means station i in both
    // lists.
    built.enemies.emplace_back();
    built.cameras.emplace_back();
    for (int e = 0; e < stations[i].enemies; ++e) {
      const std::string id = "enemy" + std::to_string(e);
      // Enemies stand 2 apart from x = -2, so three of them are at -2, 0 and 2.
      auto* enemy = Child(id, station->transform(), {float(e) * 2 - 2, 0, 5})->AddComponent<TestEnemy>();
      refs[id] = enemy;
      fields["_enemies"].push_back("#" + id);
      built.enemies.back().push_back(enemy);
    }
    for (int c = 0; c < stations[i].cameras; ++c) {
      const std::string id = "camera" + std::to_string(c);
      auto* camera = Child(id, station->transform(), {3, 4, 5})->AddComponent<Tarnwick::SurveillanceCamera>();
      refs[id] = camera;
      fields["_surveillanceCameras"].push_back("#" + id);
      built.cameras.back().push_back(camera);
    }
    auto* button = Child("AlertButton", station->transform(), {4, 0, 5})->AddComponent<Tarnwick::AlertButton>();
    refs["button"] = button;
    fields["_alertButton"] = "#button";
    built.buttons.push_back(button);
    FieldWriter(refs).Write(*preset, fields);
    built.presets.push_back(preset);
    levelRefs[name] = preset;
    presetRefs.push_back("#" + name);
  }
  FieldWriter(levelRefs).Write(*built.level, {{"_levelPresets", presetRefs}, {"_navMeshSurface", "#nav"}});
  return built;
}

}  // namespace LevelTests
