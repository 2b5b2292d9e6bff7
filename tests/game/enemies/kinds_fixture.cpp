/*
 * Boots the game on a prepared level and lets tests rearrange its enemies, find them, hit them and
 * count recorded events. The setup patches the scene data and the placing step rewrites the
 * level's JSON, so both come before the process starts. Lookups and hits work on the live level
 * and need it loaded.
 */
#include "tests/game/enemies/kinds_fixture.h"

#include "game/enemies/enemy_base.h"
#include "game/levels/level_manager.h"

#include <map>

namespace KindsTests {

namespace {
// Paths run from the enemy's root transform; a bone name not listed here makes at() throw in
// HitBone.
const std::map<std::string, std::string> kBones = {{"Hips", "Model/Armature/Hips"},
                                                   {"Spine", "Model/Armature/Hips/Spine"},
                                                   {"Head", "Model/Armature/Hips/Spine/Head"},
                                                   {"UpperArm_L", "Model/Armature/Hips/Spine/UpperArm_L"},
                                                   {"UpperLeg_R", "Model/Armature/Hips/UpperLeg_R"}};
}  // namespace

void KindsTest::SetUp() {
  GameTest::SetUp();
  UseTestLevel("EnemyKinds", kLevel);
  PatchGameScene("LevelManager", "LevelManager", [](nlohmann::json& fields) {
    fields["_isUseDebugLevel"] = true;
    fields["_debugLevel"] = kLevel;
  });
  // No tutorial marks: the marks these tests count are the alarm runners'.
  PatchGameScene("TutorialController", "TutorialController",
                 [](nlohmann::json& fields) { fields["_tutorialsCount"] = 0; });
}

void KindsTest::PlaceEnemies(size_t station, const std::vector<Placed>& enemies) {
  const std::string file = std::string(kLevel) + ".json";
  nlohmann::json level = ReadJson(file);
  const std::string stationId = "st" + std::to_string(station);
  for (nlohmann::json& child : level["root"]["children"]) {
    if (child.value("id", "") != stationId) continue;
    // The alarm button stays; the station's enemies go.
    nlohmann::json children = nlohmann::json::array();
    // The alarm button's prefab may sit under the enemies folder too, so it is kept by its name.
    for (const nlohmann::json& c : child["children"])
      if (!c.value("prefab", "").starts_with("prefabs/enemies/") || c.value("name", "") == "AlertButton")
        children.push_back(c);
    // The new list of references for the preset, built in step with the children: the second enemy
    // on station 1 gets id "st1_placed1" and reference "#st1_placed1".
    nlohmann::json refs = nlohmann::json::array();
    for (size_t i = 0; i < enemies.size(); ++i) {
      const Placed& e = enemies[i];
      const std::string id = stationId + "_placed" + std::to_string(i);
      // The prefab's name is also the key of the overrides, so it has to match the component that
      // the fields belong to.
      children.push_back({{"prefab", "prefabs/enemies/" + e.prefab},
                          {"id", id},
                          {"name", e.name},
                          {"position", {e.position.x, e.position.y, e.position.z}},
                          {"rotation", {0, e.yaw, 0}},
                          {"overrides", {{e.prefab, e.fields}}}});
      refs.push_back("#" + id);
    }
    // Replaced only after the loop above, which still reads the old array.
    child["children"] = children;
    for (nlohmann::json& component : child["components"])
      if (component["type"] == "LevelPreset") component["fields"]["_enemies"] = refs;
  }
  WriteJson(file, level);
}

// A failed ASSERT returns from this method only; the calling test carries on.
void KindsTest::StartPlaying() {
  StartProcess();
  Tap(270, 480);
  ASSERT_EQ(Game().GameState(), Tarnwick::GameState::Gameplay);
}

Tarnwick::Level& KindsTest::Level() const {
  return *Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
}

Tarnwick::LevelPreset& KindsTest::Station(size_t index) const { return *Level().LevelPresets().at(index); }

// Builds the path from the level down, taking the first enemy with that name. Empty entries are
// skipped. An unknown name comes back unchanged, so Find reports it unless the level has such a
// direct child.
std::string KindsTest::EnemyPath(const std::string& name) const {
  for (const auto& station : Level().LevelPresets())
    for (const auto& enemy : station->Enemies())
      if (enemy && enemy->gameObject()->name() == name) return station->gameObject()->name() + "/" + name;
  return name;
}

void KindsTest::HitBone(Tarnwick::Enemy& enemy, const std::string& bone, Tarnwick::KillEffect effect) {
  Engine::Transform* part = enemy.transform()->Find(kBones.at(bone));
  ASSERT_TRUE(part) << bone;
  enemy.Hit(effect, part->gameObject(), part->position(), Engine::Vector3::forward(), nullptr);
}

// An event without the field is compared by the default instead of throwing; a field that is not a
// string throws.
size_t KindsTest::Count(const std::string& kind, const std::string& field, const std::string& value) const {
  size_t count = 0;
  for (const nlohmann::json& event : Events(kind)) count += event.value(field, "") == value;
  return count;
}

size_t KindsTest::CountPrefix(const std::string& kind, const std::string& field, const std::string& prefix) const {
  size_t count = 0;
  for (const nlohmann::json& event : Events(kind)) count += event.value(field, "").starts_with(prefix);
  return count;
}

}  // namespace KindsTests
