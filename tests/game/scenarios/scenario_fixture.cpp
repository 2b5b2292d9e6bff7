/*
 * Runs a level under an autoplay bot and works out, from the game's JSON data, the numbers a test
 * can hold the played result against. StartBot must come before PlayUntil or Lines, since both use
 * the bot and the output text it sets up. The data side needs no bot: SceneFields finds a
 * component in the play scene, and the level lists, XP and rank helpers are built on it, while
 * Plan reads a level's own prefab.
 */
#include "tests/game/scenarios/scenario_fixture.h"

#include "core/prefs/prefs_container.h"
#include "game/economy/rank_controller.h"
#include "game/levels/level_manager.h"
#include "platform/engine/enum.h"

namespace ScenarioTests {

// Emptying the text first keeps Lines from mixing an earlier bot's output with the new one's.
void ScenarioTest::StartBot(bool playBadly) {
  out_.str("");
  bot_ = std::make_unique<Headless::Autoplay>(playBadly, out_);
}

bool ScenarioTest::PlayUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // The condition is tested before each frame and once more on the way out, so it must stay true
    // once met, and one that counts its calls sees an extra one.
    if (done() || bot_->done()) return done();
    bot_->BeforeFrame();
    Frames(1);
  }
  // A last look, so that a condition met by the final permitted frame still counts.
  return done();
}

std::vector<std::string> ScenarioTest::Lines() const {
  std::vector<std::string> lines;
  std::istringstream in(out_.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ScenarioTest::GoToLevel(int index) {
  Core::PrefsContainer::SetLevel(index);
  Game().RestartLevel();
}

nlohmann::json ScenarioTest::SceneFields(const std::string& objectName, const std::string& type) const {
  const nlohmann::json scene = ReadJson("scenes/Game.json");
  for (const auto& object : scene["objects"])
    if (object.value("name", "") == objectName)
      for (const auto& component : object["components"])
        if (component["type"] == type) return component["fields"];
  // The failure is non-fatal: the test goes on and the caller gets an empty object.
  ADD_FAILURE() << "the play scene has no " << type << " on " << objectName;
  return nlohmann::json::object();
}

std::vector<std::string> ScenarioTest::LevelList(const std::string& field) const {
  return SceneFields("LevelManager", "LevelManager")[field].get<std::vector<std::string>>();
}

// Start levels come first, then the loop levels, with repeats kept.
std::vector<std::string> ScenarioTest::AllLevels() const {
  std::vector<std::string> levels = StartLevels();
  for (const std::string& loop : LoopLevels()) levels.push_back(loop);
  return levels;
}

LevelPlan ScenarioTest::Plan(const std::string& prefab) const {
  LevelPlan plan{prefab, {}, {}, {}, 0};
  const nlohmann::json root = ReadJson(prefab + ".json")["root"];
  // The root's first component decides the kind; a bonus level returns with empty lists and no
  // enemies.
  plan.isBonus = root["components"][0]["type"] == "BonusLevel";
  if (plan.isBonus) return plan;
  std::map<std::string, nlohmann::json> byId;
  std::function<void(const nlohmann::json&)> index = [&](const nlohmann::json& object) {
    if (object.contains("id")) byId[object["id"]] = object;
    if (object.contains("children"))
      for (const auto& child : object["children"]) index(child);
  };
  index(root);
  // An enemy's rank: its override, else its prefab's own value.
  auto rankOf = [&](const nlohmann::json& enemy) {
    // Held in a named copy because items() only refers to its object, and a temporary would be
    // gone before the loop ran.
    const nlohmann::json overrides = enemy.value("overrides", nlohmann::json::object());
    for (const auto& [type, fields] : overrides.items())
      if (fields.contains("_rankIndex")) return fields["_rankIndex"].get<int>();
    const nlohmann::json own = ReadJson(enemy["prefab"].get<std::string>() + ".json")["root"];
    for (const auto& component : own["components"])
      if (component["fields"].contains("_rankIndex")) return component["fields"]["_rankIndex"].get<int>();
    return 0;
  };
  const nlohmann::json& level = root["components"][0]["fields"];
  for (const auto& stationRef : level["_levelPresets"]) {
    // References carry one leading character that the ids lack, hence substr(1); at() throws if
    // the id was not indexed.
    const nlohmann::json& station = byId.at(stationRef.get<std::string>().substr(1));
    int count = 0;
    for (const auto& component : station["components"])
      if (component["type"] == "LevelPreset" && component["fields"].contains("_enemies"))
        for (const auto& enemyRef : component["fields"]["_enemies"]) {
          plan.enemyRanks.push_back(rankOf(byId.at(enemyRef.get<std::string>().substr(1))));
          ++count;
        }
    // Pushed even when zero, so entry i of both station lists describes the same station.
    plan.stationEnemies.push_back(count);
    plan.enemies += count;
    int cameras = 0;
    for (const auto& component : station["components"])
      if (component["type"] == "LevelPreset") cameras += int(component["fields"].value("_surveillanceCameras", nlohmann::json::array()).size());
    plan.stationCameras.push_back(cameras);
  }
  return plan;
}

// Ranks 0, 0 and 2, with drops of 1 and 3, give 10 + 10 + 30 = 50.
int ScenarioTest::LevelXp(const LevelPlan& plan) const {
  const nlohmann::json rows = SceneFields("RankController", "RankController")["_enemyRankDatas"];
  int xp = 0;
  for (int rank : plan.enemyRanks) xp += 10 * rows.at(size_t(rank)).value("DropXpCount", 0);
  return xp;
}

int ScenarioTest::BonusKillXp() const {
  const nlohmann::json rows = SceneFields("RankController", "RankController")["_enemyRankDatas"];
  const int rank = SceneFields("LevelManager", "LevelManager").value("_rankEnemiesOnBonusLevel", 0);
  return 10 * rows.at(size_t(rank)).value("DropXpCount", 0);
}

// The last row reached wins, which relies on ascending thresholds: with 0, 50 and 120, 70 XP gives
// rank 1 and 120 gives rank 2.
int ScenarioTest::RankFor(int totalXp) const {
  const nlohmann::json rows = SceneFields("RankController", "RankController")["_rankDatas"];
  int rank = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].value("ReachAfter", 0) <= totalXp) rank = int(i);
  return rank;
}

Tarnwick::Level* ScenarioTest::Level() const {
  return Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
}

std::string ScenarioTest::State() const { return Engine::EnumName(Game().GameState()); }

}  // namespace ScenarioTests
