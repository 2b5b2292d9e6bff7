/*
 * Builds the scene the enemy tests play in and gives them short ways to reach and hit its enemies.
 * Level files are rewritten as JSON before the game process starts, so ArmSecondStation and
 * PlayCarLevel have to come before StartPlaying or StartProcess. Once the process runs, the
 * lookups go from the current level to a station or a named child, then down the enemy's transform
 * path to a body, a material or a face. HitSpine strikes through the enemy's own Hit, and Count
 * reads the outcome from the trace events.
 */
#include "tests/game/enemies/enemy_fixture.h"

#include "game/enemies/enemy_base.h"
#include "game/levels/level_manager.h"
#include "platform/render/renderer.h"

#include <filesystem>

namespace EnemyTests {

namespace {
const nlohmann::json kEnemyInstance = {{"prefab", "prefabs/enemies/Enemy"}, {"position", {0, 0, 8}}};
}  // namespace

void EnemyTest::SetUp() {
  GameTest::SetUp();
  UseTestLevel("TwoGuards", kFirstLevel);
}

void EnemyTest::StartPlaying() {
  StartProcess();
  Tap(270, 480);
  // A failed ASSERT leaves just this helper; the calling test runs on.
  ASSERT_EQ(Game().GameState(), Tarnwick::GameState::Gameplay);
}

void EnemyTest::ArmSecondStation() {
  const std::string file = std::string(kFirstLevel) + ".json";
  nlohmann::json level = ReadJson(file);
  for (nlohmann::json& child : level["root"]["children"]) {
    if (child.value("id", "") != "st1") continue;
    nlohmann::json enemy = kEnemyInstance;
    enemy["id"] = "st1_enemy";
    enemy["name"] = "Far Enemy";
    // The enemy goes in twice: as a child of the station and, by its id, in the _enemies field of
    // the station's LevelPreset.
    child["children"].push_back(enemy);
    for (nlohmann::json& component : child["components"])
      if (component["type"] == "LevelPreset") component["fields"]["_enemies"] = {"#st1_enemy"};
  }
  WriteJson(file, level);
}

void EnemyTest::PlayCarLevel() {
  nlohmann::json enemy = kEnemyInstance;
  enemy["id"] = "driver";
  // CarLevelEnemy finds the enemy by this name, so the two must match.
  enemy["name"] = "Driver";
  WriteJson("prefabs/TestCarLevel.json",
            {{"root",
              {{"name", "CarLevel"},
               {"components", {{{"type", "LevelWithCar"}, {"fields", {{"_startLevelPoint", "#seat"}}}}}},
               {"children", {{{"id", "seat"}, {"name", "Seat"}}, enemy}}}}});
  PatchGameScene("LevelManager", "LevelManager", [](nlohmann::json& fields) {
    fields["_isUseDebugLevel"] = true;
    fields["_debugLevel"] = "prefabs/TestCarLevel";
  });
}

Tarnwick::Level* EnemyTest::Level() const {
  return Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
}

Tarnwick::Enemy& EnemyTest::StationEnemy(size_t station, size_t index) const {
  return *Level()->LevelPresets().at(station)->Enemies().at(index);
}

Tarnwick::Enemy& EnemyTest::CarLevelEnemy() const {
  Tarnwick::LevelBase* level = Game().LevelManager()->CurrentLevel().LevelBase();
  return *level->transform()->Find("Driver")->gameObject()->GetComponent<Tarnwick::Enemy>();
}

Engine::GameObject* EnemyTest::Part(const Tarnwick::Enemy& enemy, const std::string& path) {
  Engine::Transform* part = enemy.transform()->Find(path);
  // EXPECT, because ASSERT works only in functions that return void.
  EXPECT_TRUE(part) << path;
  return part ? part->gameObject() : nullptr;
}

Engine::Rigidbody* EnemyTest::Body(const Tarnwick::Enemy& enemy, const std::string& path) {
  return Part(enemy, path)->GetComponent<Engine::Rigidbody>();
}

Engine::Material* EnemyTest::BodyMaterial(const Tarnwick::Enemy& enemy, const std::string& path) {
  return Part(enemy, path)->GetComponent<Engine::SkinnedMeshRenderer>()->material();
}

std::vector<std::string> EnemyTest::ShownFaces(const Tarnwick::Enemy& enemy) {
  const Engine::Renderer* face = enemy.EnemyBase()->EmotionData().MeshForChange();
  const Engine::Texture* texture = face ? face->sharedMaterial()->mainTexture() : nullptr;
  if (!texture) return {};
  // The stem drops folder and extension: a path ending in FaceDead.png gives FaceDead.
  return {std::filesystem::path(texture->path()).stem().string()};
}

void EnemyTest::HitSpine(Tarnwick::Enemy& enemy, Tarnwick::KillEffect effect, Engine::Vector3 flight) {
  Engine::GameObject* spine = Part(enemy, kSpine);
  enemy.Hit(effect, spine, spine->transform()->position(), flight, nullptr);
}

size_t EnemyTest::Count(const std::string& kind, const std::string& field, const std::string& value) const {
  size_t count = 0;
  // An event without the field is read as an empty string; a match adds 1.
  for (const nlohmann::json& event : Events(kind)) count += event.value(field, "") == value;
  return count;
}

}  // namespace EnemyTests
