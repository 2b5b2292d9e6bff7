// The station level: stations one at a time, revive, the alarm slow motion,
// the super shot, the walkable mesh and what hit bodies belong to.
#include "platform/physics/rigidbody.h"
#include "tests/game/levels/level_fixture.h"

#include <algorithm>

namespace LevelTests {
namespace {

using Engine::Vector3;
using Tarnwick::LevelPreset;

// Which stations have their enemies and cameras watching.
std::vector<bool> WatchingStations(const LevelTest::BuiltLevel& built) {
  std::vector<bool> on;
  for (size_t i = 0; i < built.presets.size(); ++i) {
    // IsEnabledAi adds 0 or 1 for each watcher, so the sum can be compared with the station's
    // headcount below.
    size_t watching = 0;
    for (auto* enemy : built.enemies[i]) watching += enemy->IsEnabledAi();
    for (auto* camera : built.cameras[i]) watching += camera->IsEnabledAi();
    const size_t all = built.enemies[i].size() + built.cameras[i].size();
    // A station wakes or sleeps as a whole. An empty one gives 0 of 0, which passes here and is
    // then recorded as not watching.
    EXPECT_TRUE(watching == 0 || watching == all) << "station " << i << " is half awake";
    on.push_back(watching > 0);
  }
  return on;
}

using StationLevelTest = LevelTest;

// Each pair given to BuildLevel is the number of enemies and the number of cameras of one station,
// and the last pair is the finish. Here that makes 2 + 1 enemies, hence the 3 expected from
// EnemiesOnLevel, which leaves the cameras out.
TEST_F(StationLevelTest, StationsRunInOrderWithOnlyTheCurrentOneWatching) {
  BuiltLevel built = BuildLevel({{2, 1}, {1, 1}, {0, 0}});
  built.level->Init();
  EXPECT_EQ(WatchingStations(built), (std::vector<bool>{false, false, false})) << "before the end of the frame";
  Frames(1);
  EXPECT_EQ(WatchingStations(built), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(built.level->EnemiesOnLevel().size(), 3u);

  int completed = 0;
  built.presets[0]->OnPresetCompleted.Subscribe([&] { ++completed; });
  for (TestEnemy* enemy : built.enemies[0]) enemy->Kill(true);
  // No frame runs between this call and the checks below, so the next station has to be awake when
  // NextPresset returns. That differs from Init, after which the first station wakes one frame
  // later.
  EXPECT_EQ(built.level->NextPresset(), built.presets[1]);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(built.level->CurrentPressetIndex(), 1);
  EXPECT_TRUE(built.enemies[1][0]->IsEnabledAi());
  EXPECT_TRUE(built.cameras[1][0]->IsEnabledAi());
}

TEST_F(StationLevelTest, TheFinishIsTheLastStationAndNothingFollowsIt) {
  BuiltLevel built = BuildLevel({{1, 0}, {0, 0}});
  built.level->Init();
  Frames(1);
  EXPECT_EQ(built.level->NextPresset(), built.presets[1]);
  // Stepping off the finish leaves the index at 2, the number of stations, so the index can be one
  // past the last valid one while CurrentPresset is null.
  EXPECT_EQ(built.level->NextPresset(), nullptr);
  EXPECT_EQ(built.level->CurrentPresset(), nullptr);
  EXPECT_EQ(built.level->CurrentPressetIndex(), 2);
}

TEST_F(StationLevelTest, ReviveContinuesAtTheGivenStation) {
  struct Case {
    const char* name;
    int framesBeforeRevive;  // 0: on the fresh copy, in its creation frame
  };
  for (const Case& c : {Case{"fresh copy", 0}, Case{"already started", 2}}) {
    SCOPED_TRACE(c.name);
    // Both cases run in one test body, so the level of the first case has to go before the second
    // is built.
    Engine::World::Get().Reset();
    BuiltLevel built = BuildLevel({{1, 1}, {2, 1}, {0, 0}});
    built.level->Init();
    Frames(c.framesBeforeRevive);
    // On the fresh copy station 0 has not woken yet, and the start still to come must wake station
    // 1 in its place. After two frames station 0 is already watching and has to be put back to
    // sleep. Both paths must end in the same state.
    built.level->Revive(1);
    Frames(1);
    EXPECT_EQ(built.level->CurrentPressetIndex(), 1);
    EXPECT_EQ(built.level->CurrentPresset(), built.presets[1]);
    EXPECT_EQ(WatchingStations(built), (std::vector<bool>{false, true, false}));
  }
}

TEST_F(StationLevelTest, ReviveAtAStationTheLevelDoesNotHaveIsReported) {
  BuiltLevel built = BuildLevel({{1, 0}, {0, 0}});
  built.level->Init();
  Frames(1);
  // The level has stations 0 and 1, so -1 lies just below the range and 2 just above it. Each call
  // reports one error and leaves station 0 current and awake.
  for (int bad : {-1, 2}) built.level->Revive(bad);
  EXPECT_EQ(built.level->CurrentPressetIndex(), 0);
  EXPECT_TRUE(built.enemies[0][0]->IsEnabledAi());
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(StationLevelTest, TheWalkableMeshExistsTheFrameAfterTheLevelWasCreated) {
  BuiltLevel built = BuildLevel({{1, 0}, {0, 0}});
  built.level->Init();
  // Init by itself leaves the mesh data unset. Code that needs the mesh has to wait for the next
  // frame.
  EXPECT_FALSE(built.level->NavMeshSurface()->navMeshData());
  Frames(1);
  EXPECT_TRUE(built.level->NavMeshSurface()->navMeshData());
  // The message operands are evaluated only when the expectation fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StationLevelTest, ALevelWithoutItsNavigationSurfaceSaysSoAndStillStarts) {
  BuiltLevel built = BuildLevel({{1, 0}, {0, 0}});
  // The reference has to be cleared before Init for the start to run without it.
  FieldWriter({}).Write(*built.level, {{"_navMeshSurface", nullptr}});
  built.level->Init();
  Frames(1);
  // ASSERT stops the test here, because the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("_navMeshSurface"), std::string::npos);
  EXPECT_TRUE(built.enemies[0][0]->IsEnabledAi());
}

TEST_F(StationLevelTest, LosingRingsTheCurrentStationsAlarmButton) {
  BuiltLevel built = BuildLevel({{1, 0}, {1, 0}, {0, 0}});
  built.level->Init();
  Frames(1);
  // Moving on to station 1 first tells the current station's button apart from simply the first
  // one in the level.
  built.level->NextPresset();
  built.level->LevelStart();
  built.level->LevelLose();
  EXPECT_FALSE(built.buttons[0]->IsAlert());
  EXPECT_TRUE(built.buttons[1]->IsAlert());
  EXPECT_FALSE(built.level->IsLevelStarted());
}

TEST_F(StationLevelTest, PlayTimeRunsFromStartToWinAndThenStays) {
  BuiltLevel built = BuildLevel({{0, 0}});
  built.level->Init();
  // These ten frames come before LevelStart and must not count towards the play time.
  Frames(10);
  EXPECT_FLOAT_EQ(built.level->LevelPlayTime(), 0.0f);
  built.level->LevelStart();
  Frames(30);
  built.level->LevelWin();
  const float won = built.level->LevelPlayTime();
  // Thirty frames at 60 per second are half a second. The second run of thirty frames below must
  // add nothing to it.
  EXPECT_NEAR(won, 0.5f, 1e-3f);
  Frames(30);
  EXPECT_FLOAT_EQ(built.level->LevelPlayTime(), won);
}

TEST_F(StationLevelTest, TheSuperShotKillsTheLivingEnemiesOfTheCurrentStationOnly) {
  BuiltLevel built = BuildLevel({{3, 0}, {1, 0}, {0, 0}});
  built.level->Init();
  Frames(1);
  std::vector<TestEnemy*>& station = built.enemies[0];
  // The middle enemy is dead before the shot. Its three records must still be empty afterwards,
  // which shows that the shot skips the dead and does not hit them again.
  station[1]->Kill(false);
  const Vector3 blast{0, 1, 0};
  built.level->KillAllEnemies(blast);

  EXPECT_TRUE(station[1]->effects.empty() && station[1]->killedAt.empty() && station[1]->forces.empty());
  for (TestEnemy* enemy : {station[0], station[2]}) {
    SCOPED_TRACE(enemy->gameObject()->name());
    const Vector3 position = enemy->transform()->position();
    const Vector3 head = enemy->HeadPointPosition();
    EXPECT_FALSE(enemy->IsLive());
    ASSERT_EQ(enemy->effects.size(), 1u);
    EXPECT_EQ(enemy->effects[0].effect, Tarnwick::KillEffect::Default);
    EXPECT_EQ(enemy->effects[0].position, head);
    // The effect direction is a unit vector from the blast to the head. The force below is the
    // plain difference from the blast to the enemy's position, so its length grows with the
    // distance.
    EXPECT_EQ(enemy->effects[0].direction, (head - blast).normalized());
    EXPECT_FALSE(enemy->effects[0].isPlaySound);
    EXPECT_EQ(enemy->killedAt, (std::vector<Vector3>{position}));
    EXPECT_EQ(enemy->forces, (std::vector<Vector3>{position - blast}));
  }
  EXPECT_TRUE(built.enemies[1][0]->IsLive());
}

TEST_F(StationLevelTest, HitBodiesLeadToTheirEnemyOrCamera) {
  BuiltLevel built = BuildLevel({{1, 1}, {1, 0}, {0, 0}});
  // The four bodies cover the lookup cases: one directly under an enemy, one nested deeper and
  // inactive, one under a camera, and one under the level root that belongs to neither. All are in
  // place before Init.
  Engine::GameObject* spine = Child("Spine", built.enemies[1][0]->transform());
  spine->AddComponent<Engine::Rigidbody>();
  Engine::GameObject* hips = Child("Hips", spine->transform());
  hips->AddComponent<Engine::Rigidbody>();
  hips->SetActive(false);  // a ragdoll lies inactive until the enemy dies
  Engine::GameObject* lens = Child("Lens", built.cameras[0][0]->transform());
  lens->AddComponent<Engine::Rigidbody>();
  Engine::GameObject* crate = Child("Crate", built.root->transform());
  crate->AddComponent<Engine::Rigidbody>();
  built.level->Init();

  EXPECT_EQ(built.level->RagdollToEnemy(spine), built.enemies[1][0]);
  EXPECT_EQ(built.level->RagdollToEnemy(hips), built.enemies[1][0]);
  EXPECT_EQ(built.level->RigidbodyToSurveillanceCamera(lens), built.cameras[0][0]);
  // A camera's body is no enemy's ragdoll, and a null object must give null. The cast is needed
  // because the list's element type cannot be deduced from a mix of pointers and a bare nullptr.
  for (const Engine::GameObject* other : {crate, lens, static_cast<Engine::GameObject*>(nullptr)})
    EXPECT_EQ(built.level->RagdollToEnemy(other), nullptr);
  EXPECT_EQ(built.level->RigidbodyToSurveillanceCamera(spine), nullptr);
}

// --- alarm slow motion ------------------------------------------------------------

class AlarmSlowmotionTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    built = BuildLevel({{2, 0}, {0, 0}});
    built.level->Init();
    // The level wakes its first station in this frame, so every test below starts with station 0
    // running.
    Frames(1);
    station = built.presets[0];
  }
  // As an alerted enemy does when it reaches the button.
  void ReachButton(TestEnemy* enemy) {
    station->AddAlertEnemy(enemy);
    // Each arrival adds another subscription, so an enemy that arrives twice is also removed twice
    // when it dies. The station has to accept the second removal.
    enemy->OnKilled.Subscribe([this](bool, Tarnwick::Enemy* killed) { station->RemoveAlertEnemy(killed); });
  }
  BuiltLevel built;
  LevelPreset* station = nullptr;
};

TEST_F(AlarmSlowmotionTest, TimeSlowsWhileAnAlertedEnemyStandsAtTheButton) {
  ReachButton(built.enemies[0][0]);
  // A tenth of a second is six frames at 60 per second. Three frames are therefore midway through
  // the easing, and the four after them carry it past its end.
  Frames(3);
  EXPECT_LT(Engine::Time::timeScale, 1.0f);
  EXPECT_GT(Engine::Time::timeScale, LevelPreset::kAlertTimeScale) << "eased over a tenth of a second";
  Frames(4);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, LevelPreset::kAlertTimeScale);

  // The second enemy arrives before the first one dies, so the button is never left empty and the
  // slow motion must hold without a break.
  ReachButton(built.enemies[0][1]);
  built.enemies[0][0]->Kill(true);
  Frames(10);
  EXPECT_TRUE(station->IsEnabledAlertSlowmotion());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, LevelPreset::kAlertTimeScale);

  built.enemies[0][1]->Kill(true);
  Frames(7);
  EXPECT_FALSE(station->IsEnabledAlertSlowmotion());
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
}

TEST_F(AlarmSlowmotionTest, SwitchingOnTwiceRunsOneTween) {
  station->SetActiveAlertSlowmotion(true);
  station->SetActiveAlertSlowmotion(true);
  EXPECT_EQ(Tween::TotalPlaying(), 1);
  ReachButton(built.enemies[0][0]);
  ReachButton(built.enemies[0][0]);
  EXPECT_EQ(Tween::TotalPlaying(), 1);
  built.enemies[0][0]->Kill(true);
  EXPECT_FALSE(station->IsEnabledAlertSlowmotion()) << "one death undoes one enemy, however often it arrived";
}

TEST_F(AlarmSlowmotionTest, ClearingTheStationEndsTheSlowMotion) {
  ReachButton(built.enemies[0][0]);
  Frames(7);
  // The alerted enemy is still alive here, so it is the station change that has to end the slow
  // motion and not a death.
  built.level->NextPresset();
  Frames(7);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
}

TEST_F(AlarmSlowmotionTest, KeepsItsPaceInRealTimeWhileTimeIsPaused) {
  Engine::Time::timeScale = 0;  // an advertisement is on screen
  station->SetActiveAlertSlowmotion(true);
  // At a time scale of 0 a tween on scaled time would not move at all. Reaching the target within
  // seven frames shows that it runs on unscaled time.
  Frames(7);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, LevelPreset::kAlertTimeScale);
}

TEST_F(AlarmSlowmotionTest, ARebuiltLevelLeavesTheTimeScaleToTheRestart) {
  ReachButton(built.enemies[0][0]);
  // Two of the six easing frames have run, so the tween is still under way when the level is
  // destroyed.
  Frames(2);
  Engine::World::Get().Destroy(built.root);
  Frames(1);
  Engine::Time::timeScale = 1;  // the character's reset on restart
  // Ten frames are more than the tween had left. If it outlived its level, it would overwrite the
  // 1 set above.
  Frames(10);
  EXPECT_FLOAT_EQ(Engine::Time::timeScale, 1.0f);
}

}  // namespace
}  // namespace LevelTests
