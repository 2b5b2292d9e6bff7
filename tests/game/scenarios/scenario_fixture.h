#pragma once
// The shipped levels played headless by the autoplay bot, a level at a time
// with fixed frames, and what the content says the play should give: each
// level's enemies and the experience their ranks drop.
#include "game/levels/level.h"
#include "hosts/headless/autoplay.h"
#include "tests/game/game_fixture.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ScenarioTests {

// What a level template holds, read from its file.
struct LevelPlan {
  std::string prefab;           // "prefabs/levels/Station01"
  std::vector<int> enemyRanks;  // per station in play order, then per enemy
  std::vector<int> stationEnemies;
  std::vector<int> stationCameras;  // per station, in play order
  int enemies = 0;
  bool isBonus = false;  // a bonus level: runners against a timer, no stations
};

class ScenarioTest : public GameTests::GameTest {
 protected:
  // Game frames in one minute of play.
  static constexpr int kMinute = 60 * 60;

  // The bot that plays from now on; its lines go to Lines().
  void StartBot(bool playBadly);
  // Runs frames with the bot at the controls until `done` holds (or the
  // bot has finished); false when it did not within `maxFrames`.
  bool PlayUntil(const std::function<bool()>& done, int maxFrames);
  std::vector<std::string> Lines() const;
  Headless::Autoplay& Bot() { return *bot_; }

  // Makes the stored level index `index` and builds its level.
  void GoToLevel(int index);

  // The catalogue's start and loop lists, from the play scene.
  std::vector<std::string> StartLevels() const { return LevelList("_startLevels"); }
  std::vector<std::string> LoopLevels() const { return LevelList("_loopLevels"); }
  // The start list, then the loop list: the levels in the order a player meets them.
  std::vector<std::string> AllLevels() const;
  LevelPlan Plan(const std::string& prefab) const;
  // The experience the enemies of a level drop: ten per coin of each rank.
  int LevelXp(const LevelPlan& plan) const;
  // The experience of one kill on a bonus level: ten per coin of the catalogue's bonus rank.
  int BonusKillXp() const;
  // The player's rank for a total, from the rank table of the play scene.
  int RankFor(int totalXp) const;

  Tarnwick::Level* Level() const;
  std::string State() const;

 private:
  std::vector<std::string> LevelList(const std::string& field) const;
  nlohmann::json SceneFields(const std::string& objectName, const std::string& type) const;

  std::ostringstream out_;
  std::unique_ptr<Headless::Autoplay> bot_;
};

}  // namespace ScenarioTests
