// Decorative traffic on the shipped chase levels: cars from the level
// manager's pool drive while the level is shown and played, and go back to
// the pool at a restart; without the pool the spawners switch themselves off.
#include "game/levels/level_manager.h"
#include "game/vehicles/background_car.h"
#include "game/vehicles/background_car_spawner.h"
#include "platform/engine/world.h"
#include "tests/game/scenarios/scenario_fixture.h"

namespace VehicleTests {
namespace {

using Tarnwick::BackgroundCar;
using Tarnwick::BackgroundCarSpawner;
using Tarnwick::GameState;

class TrafficTest : public ScenarioTests::ScenarioTest {
 protected:
  void GoToFirstChase() {
    ASSERT_TRUE(GoToFirstLevel([](const ScenarioTests::LevelPlan& p) { return p.isChase; })) << "no chase level";
  }
  static int Driving() {
    int count = 0;
    for (BackgroundCar* car : Engine::World::Get().FindObjectsOfType<BackgroundCar>()) count += car->gameObject()->activeInHierarchy();
    return count;
  }
};

TEST_F(TrafficTest, CarsDriveOnTheStartPageAndStopComingOnTheResultPage) {
  StartProcess();
  GoToFirstChase();
  Frames(2);
  EXPECT_GT(Driving(), 0) << "the first car of each spawner leaves at once";
  Frames(12 * 60);
  const int driving = Driving();
  EXPECT_GT(driving, 0);

  Game().SetGameState(GameState::Win);
  Frames(12 * 60);  // every trip is shorter than this
  EXPECT_EQ(Driving(), 0) << "no new car on the win page; the others finished their trips";
}

TEST_F(TrafficTest, ARestartReturnsEveryDrivingCarToThePoolAtOnce) {
  StartProcess();
  GoToFirstChase();
  Frames(3 * 60);
  ASSERT_GT(Driving(), 0);
  Game().RestartLevel();
  EXPECT_EQ(Driving(), 0);
}

TEST_F(TrafficTest, WithoutAPoolTheSpawnersSwitchThemselvesOff) {
  PatchGameScene("LevelManager", "LevelManager", [](nlohmann::json& fields) { fields["_backgroundCarPool"] = nullptr; });
  StartProcess();
  GoToFirstChase();
  Frames(2);
  const auto spawners = Engine::World::Get().FindObjectsOfType<BackgroundCarSpawner>();
  ASSERT_FALSE(spawners.empty());
  for (const BackgroundCarSpawner* spawner : spawners) EXPECT_FALSE(spawner->enabled());
  EXPECT_EQ(Driving(), 0);
}

}  // namespace
}  // namespace VehicleTests
