// The main character through the play scene: tap to start, clear stations by
// killing their enemies, watch the close-up, the run and the state changes.
#include "core/extensions/extensions.h"
#include "core/prefs/prefs_container.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/time.h"
#include "tests/game/game_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Tarnwick::GameState;

// An enemy that only dies: the character counts it through OnKilled.
class StandingEnemy : public Tarnwick::Enemy {
  TW_REFLECT(StandingEnemy, Tarnwick::Enemy)
 public:
  void StartKillEffect(Tarnwick::KillEffect, Engine::Vector3, Engine::Vector3, bool) override {}
  void Kill(Engine::Vector3) override { Enemy::Kill(true); }
  using Enemy::Kill;
  void AddForce(Engine::Vector3) override {}
  Engine::Vector3 HeadPointPosition() const override { return transform()->position(); }
};

constexpr int kEnemiesPerStation = 2;
constexpr float kJumpSeconds = 1;
constexpr float kSpeed = 12;

float PathLength(const std::vector<Engine::Vector3>& path) {
  float length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += (path[i] - path[i - 1]).magnitude();
  return length;
}

float Degrees(Engine::Quaternion a, Engine::Quaternion b) {
  const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2 * std::acos(std::fmin(1.0f, dot)) * 57.2958f;
}

class CharacterTest : public GameTests::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Engine::Types::Register<StandingEnemy>();
    for (const char* name : {"Station01", "Station02", "Station03", "Station04", "Station05"})
      ArmStations(std::string("prefabs/levels/") + name + ".json");
  }

  // Every station but the finish gets its enemies.
  void ArmStations(const std::string& prefab) {
    nlohmann::json level = ReadJson(prefab);
    nlohmann::json& root = level["root"];
    const auto& presets = root["components"][0]["fields"]["_levelPresets"];
    for (size_t s = 0; s + 1 < presets.size(); ++s) {
      const std::string id = presets[s].get<std::string>().substr(1);
      for (nlohmann::json& child : root["children"]) {
        if (child.value("id", "") != id) continue;
        nlohmann::json refs = nlohmann::json::array();
        for (int e = 0; e < kEnemiesPerStation; ++e) {
          const std::string enemyId = id + "_enemy" + std::to_string(e);
          child["children"].push_back({{"id", enemyId},
                                       {"name", "Enemy " + std::to_string(e)},
                                       {"position", {e, 0, 8}},
                                       {"components", {{{"type", "StandingEnemy"}}}}});
          refs.push_back("#" + enemyId);
        }
        for (nlohmann::json& component : child["components"])
          if (component["type"] == "LevelPreset") component["fields"]["_enemies"] = refs;
      }
    }
    WriteJson(prefab, level);
  }

  Tarnwick::Level* Level() { return Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>(); }
  Tarnwick::MainCharacter& Character() { return *Game().MainCharacter(); }
  Tarnwick::LevelPreset* Station() { return Level()->CurrentPresset(); }

  void KillStation(int count = kEnemiesPerStation) {
    for (int i = 0; i < count; ++i) Station()->Enemies()[i]->Kill(true);
  }

  // Frames until the state is `state`; how many it took.
  int FramesUntil(GameState state) {
    int frames = 0;
    EXPECT_TRUE(RunUntil([&] { return ++frames, Game().GameState() == state; })) << Engine::EnumName(state);
    return frames;
  }

  void ExpectFacingLookPoint() {
    const Engine::Vector3 at = Character().transform()->position();
    EXPECT_LT(Degrees(Character().transform()->rotation(),
                      Core::QuaternionExtensions::LoockTarget(at, Station()->LookPressetPoint()->position())),
              1.0f);
  }

  // Runs one station's close-up; the time scales of its frames.
  std::vector<float> ClearStation() {
    KillStation();
    EXPECT_TRUE(Character().IsLastKillAnimation());
    std::vector<float> scales;
    EXPECT_TRUE(RunUntil([&] {
      scales.push_back(Engine::Time::timeScale);
      return Game().GameState() == GameState::MoveToNextPreset;
    }));
    EXPECT_FALSE(Character().IsLastKillAnimation());
    return scales;
  }

  // From MoveToNextPreset to arrival: the frames the run took.
  int RunToStation() {
    EXPECT_TRUE(Character().IsMovement());
    int frames = 0;
    EXPECT_TRUE(RunUntil([&] { return ++frames, !Character().IsMovement(); }));
    return frames;
  }
};

TEST_F(CharacterTest, ClearsEveryStationAndWinsAtTheFinish) {
  StartProcess();
  Tap(270, 480);
  ASSERT_EQ(Game().GameState(), GameState::Gameplay);
  ASSERT_GE(Level()->LevelPresets().size(), 3u) << "two stations and the finish";
  EXPECT_EQ(Character().transform()->position(), Level()->StartLevelPoint()->position());
  ExpectFacingLookPoint();

  for (size_t station = 0; station + 1 < Level()->LevelPresets().size(); ++station) {
    SCOPED_TRACE("station " + std::to_string(station));
    const std::vector<float> scales = ClearStation();
    // Down to the slow motion over 0.35 s, held, then back to normal speed: about 1.5 s in all.
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.15f, 0.01f);
    EXPECT_NEAR(scales[21], 0.15f, 0.02f);
    EXPECT_NEAR(float(scales.size()) / 60, 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1);
    EXPECT_EQ(Character().KilledEnemiesOnPresset(), 0) << "the next station's count starts";
    EXPECT_EQ(Character().KilledEnemiesOnLevel(), int(station + 1) * kEnemiesPerStation);

    Tarnwick::LevelPreset* next = Station();
    const std::vector<Engine::Vector3> path = next->PathToPresset();
    const bool jumps = next->HasAdditionalPath();
    const Engine::Vector3 from = Character().transform()->position();
    const float seconds = jumps ? kJumpSeconds + PathLength(path) / kSpeed
                                : ((path.front() - from).magnitude() + PathLength(path)) / kSpeed;
    const int frames = RunToStation();
    EXPECT_NEAR(frames / 60.0f, seconds, 2.5f / 60);
    EXPECT_LT((Character().transform()->position() - path.back()).magnitude(), 1e-3f);
    const bool isFinish = station + 2 == Level()->LevelPresets().size();
    EXPECT_EQ(Game().GameState(), isFinish ? GameState::Win : GameState::Gameplay);
    Frames(30);  // the turn towards the station's look point
    if (!isFinish) ExpectFacingLookPoint();
  }
  EXPECT_EQ(Game().GameState(), GameState::Win);
}

TEST_F(CharacterTest, KillsDuringTheRunAreNotCounted) {
  StartProcess();
  Tap(270, 480);
  ClearStation();
  KillStation(1);
  EXPECT_EQ(Character().KilledEnemiesOnLevel(), kEnemiesPerStation);
  EXPECT_EQ(Character().KilledEnemiesOnPresset(), 0);
}

TEST_F(CharacterTest, ReviveAtTheSecondStationKeepsTheEarlierStationsKills) {
  StartProcess();
  Tap(270, 480);
  Character().CollectXp(20);
  ClearStation();
  RunToStation();
  ASSERT_EQ(Level()->CurrentPressetIndex(), 1);
  KillStation(1);
  ASSERT_EQ(Character().KilledEnemiesOnLevel(), kEnemiesPerStation + 1);
  Game().ChangeGameState(GameState::Lose);
  Engine::Ref<Tarnwick::Level> lost = Level();

  Game().Revive();
  ASSERT_NE(Level(), lost.get()) << "the level starts again on a fresh copy";
  EXPECT_EQ(Level()->CurrentPressetIndex(), 1);
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_EQ(Character().KilledEnemiesOnLevel(), kEnemiesPerStation) << "the lost station's kill counts again";
  EXPECT_EQ(Character().KilledEnemiesOnPresset(), 0);
  EXPECT_EQ(Character().XpForLevel(), 20);
  EXPECT_EQ(Character().transform()->position(), Station()->PathToPresset().back());
  ExpectFacingLookPoint();

  // The fresh copy's enemies are the ones counted now.
  ClearStation();
  EXPECT_EQ(Character().KilledEnemiesOnLevel(), 2 * kEnemiesPerStation);
}

// Whatever time scale a close-up goes down to, held, the way back to normal
// speed starts from the last kill's 0.15: a close-up at normal speed (the
// player was seen) drops for a moment at its end.
TEST_F(CharacterTest, TheRampBackToNormalSpeedStartsFromTheLastKillsScale) {
  StartProcess();
  Tap(270, 480);
  for (float toTimeScale : {1.0f, 0.5f, 0.15f}) {
    SCOPED_TRACE(toTimeScale);
    ASSERT_NE(Character().Camera(), nullptr);
    bool done = false;
    Character().ZoomOnPosition(Character().transform()->position() + Engine::Vector3{0, 0, 5}, toTimeScale, 0.5f,
                               [&] { done = true; });
    std::vector<float> scales;
    float narrowest = 90;
    ASSERT_TRUE(RunUntil([&] {
      scales.push_back(Engine::Time::timeScale);
      narrowest = std::fmin(narrowest, Character().Camera()->fieldOfView());
      return done;
    }));
    // Frames of 1/60 s on real time: down over 0.35 s, held 0.8 s, back over 0.35 s.
    ASSERT_GT(scales.size(), 72u);
    EXPECT_NEAR(scales[60], toTimeScale, 0.01f) << "held";
    EXPECT_LT(scales[70], 0.3f) << "the way back starts at 0.15";
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.15f, 0.04f);
    EXPECT_NEAR(narrowest, 25, 0.5f) << "the camera zooms in";
    EXPECT_NEAR(scales.size() / 60.0f, 1.5f, 0.05f);
    Frames(15);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1);
    EXPECT_NEAR(Character().Camera()->fieldOfView(), 60, 0.01f) << "and back";
  }
}

TEST_F(CharacterTest, RestartDuringTheCloseUpUnlocksTheWeaponAndRestoresTime) {
  StartProcess();
  Tap(270, 480);
  KillStation();
  Frames(30);
  ASSERT_LT(Engine::Time::timeScale, 1);
  Game().RestartLevel();
  EXPECT_FALSE(Character().IsLastKillAnimation());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1);
  Frames(120);
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay) << "the dead close-up moves nothing on";
  EXPECT_EQ(Character().KilledEnemiesOnLevel(), 0);
}

}  // namespace

namespace {

// The run to the finish of a level with a finish car: the tailgate starts
// to drop 0.3 s before the path part of the run ends, in scaled time.
TEST_F(CharacterTest, TheFinishCarOpensItsDoorJustBeforeTheRunToTheFinishEnds) {
  StartProcess();
  Core::PrefsContainer::SetLevel(3);  // a level whose finish has a car
  Game().RestartLevel();
  Tap(270, 480);
  ASSERT_EQ(Game().GameState(), GameState::Gameplay);
  Tarnwick::FinishCar* car = Level()->FinishCar();
  ASSERT_TRUE(car);
  Engine::Transform* door = car->transform()->Find("Tailgate");
  ASSERT_TRUE(door);
  const Engine::Quaternion closed = door->localRotation();

  while (Level()->CurrentPressetIndex() + 2 < int(Level()->LevelPresets().size())) {
    ClearStation();
    RunToStation();
  }
  ClearStation();  // the last fight: the run that follows goes to the finish
  const std::vector<Engine::Vector3> path = Station()->PathToPresset();
  const float opensAfter = PathLength(path) / kSpeed - Tarnwick::MainCharacter::kFinishCarDoorLead;
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return ++frames, Degrees(door->localRotation(), closed) > 0.01f; }, 600));
  EXPECT_NEAR(frames / 60.0f, opensAfter, 2.5f / 60);
  Frames(int(Tarnwick::FinishCar::kDoorOpenDuration * 60) + 2);
  EXPECT_LT(Degrees(door->localRotation(), Engine::Quaternion::Euler(-90, 0, 0)), 0.5f) << "dropped open";
}

}  // namespace
