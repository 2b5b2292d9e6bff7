// The shipped car levels as a player meets them: the chase's revive counts,
// the car left far behind, the rams that count only during play; the bonus
// level with cars and its countdown.
#include "core/prefs/prefs_container.h"
#include "game/levels/level_manager.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/progress_bar.h"
#include "game/ui/ui_timer.h"
#include "platform/ui/graphic.h"
#include "game/vehicles/bonus_level_with_car.h"
#include "game/vehicles/enemy_in_car.h"
#include "game/enemies/ragdoll_controller.h"
#include "platform/engine/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"
#include "platform/physics/rigidbody.h"
#include "game/vehicles/level_with_car.h"
#include "game/weapons/targets_manager.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/world.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "game/levels/runtime_environment_object.h"
#include "game/vehicles/main_car_mover.h"
#include "game/vehicles/wheel.h"
#include "tests/game/scenarios/scenario_fixture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace ScenarioTests {
namespace {

using Tarnwick::CarBot;
using Tarnwick::GameState;
using Tarnwick::LevelWithCar;

class ChaseTest : public ScenarioTest {
 protected:
  // Builds the first chase of the given number of cars to kill, at its start page.
  void GoToChase(int carsToKill) {
    ASSERT_TRUE(GoToFirstLevel([&](const LevelPlan& p) { return p.isChase && p.carsToKill == carsToKill; }))
        << "no chase of " << carsToKill << " cars";
  }
  LevelWithCar* Chase() const { return Game().LevelManager()->CurrentLevel().GetLevel<LevelWithCar>(); }
  void TapToStart() {
    // A daily reward that is due opens over the start page first.
    if (Engine::GameObject* claim = Engine::World::Get().FindByPath("Canvas/DailyReward/Claim", false)) {
      const auto at = Headless::ButtonCentre(claim);
      ASSERT_TRUE(at);
      Tap(at->x, at->y);
      Frames(30);
    }
    Engine::GameObject* tap = Engine::World::Get().FindByPath("Canvas/TapToStart/Tap", false);
    ASSERT_TRUE(tap);
    const auto centre = Headless::ButtonCentre(tap);
    ASSERT_TRUE(centre);
    Tap(centre->x, centre->y);
    Frames(2);
    ASSERT_EQ(Game().GameState(), GameState::Gameplay);
  }
  // The live car that has taken its place behind the player's car, once one has.
  CarBot* FollowingCar(int maxFrames = 20 * 60) {
    CarBot* found = nullptr;
    RunUntil(
        [&] {
          for (const auto& car : Chase()->CarsOnLevel())
            if (car && car->IsLive() && car->IsFollowPlayer) found = car.get();
          return found != nullptr;
        },
        maxFrames);
    return found;
  }
  float Bar() const { return Game().GameplayPage()->ProgressBar()->Fill(); }
  void ReviveAndWin(int killed, int left, int spawnedToWin);
};

// After a revive the bar shows the kills kept and the level sends the cars
// that were left; it is won when the kills reach the level's count, so a car
// left over is never sent. Each case is a fresh player, whose cars come alone.
void ChaseTest::ReviveAndWin(int killed, int left, int spawnedToWin) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  Game().SetGameState(GameState::Lose);
  Chase()->Revive(killed, left);  // the counts the lost copy held
  Game().Revive();
  ASSERT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_EQ(Chase()->KilledCars(), killed);
  EXPECT_EQ(Chase()->CarsOnLevelLeft(), left);
  Frames(60);  // the bar moves to its fill
  EXPECT_NEAR(Bar(), float(killed) / 8.0f, 1e-4f);
  std::set<const CarBot*> spawned;
  while (Game().GameState() == GameState::Gameplay) {
    CarBot* car = FollowingCar();
    ASSERT_TRUE(car) << "a car comes while cars are left";
    spawned.insert(car);
    car->Explosion(false);  // the player destroys it
    Frames(1);
  }
  EXPECT_EQ(Game().GameState(), GameState::Win);
  EXPECT_EQ(int(spawned.size()), spawnedToWin);
  EXPECT_EQ(Chase()->KilledCars(), 8);
  EXPECT_EQ(Chase()->CarsOnLevelLeft(), left - spawnedToWin);
}

TEST_F(ChaseTest, ARevivedChaseWithFiveKilledAndFourLeftShowsFiveEighthsAndWinsOnTheThirdCar) {
  ReviveAndWin(5, 4, 3);
}

TEST_F(ChaseTest, ARevivedChaseWithFourKilledAndFourLeftSendsAllFour) { ReviveAndWin(4, 4, 4); }

// A car that falls 60 units behind its place is removed; it is no kill and
// another car takes its place.
TEST_F(ChaseTest, ACarLeftFarBehindIsReplacedWithoutCounting) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  CarBot* lost = FollowingCar();
  ASSERT_TRUE(lost);
  const int left = Chase()->CarsOnLevelLeft();
  Engine::Rigidbody* body = lost->Rigidbody();
  body->MovePosition(body->position() + Engine::Vector3{0, 0, 70});
  Frames(3);
  EXPECT_FALSE(lost->IsLive());
  EXPECT_FALSE(lost->gameObject()->activeSelf());
  EXPECT_EQ(Chase()->KilledCars(), 0);
  EXPECT_EQ(Chase()->CarsOnLevelLeft(), left + 1);
  EXPECT_NEAR(Bar(), 0, 1e-4f);
  CarBot* next = FollowingCar();
  ASSERT_TRUE(next);
  EXPECT_NE(next, lost);
}

// Rams hurt the player's car only during play: the first two show its
// damage stages (each drawn by its model), the third loses the level, and
// the cars still driving die.
TEST_F(ChaseTest, RamsCountOnlyDuringPlayAndTheThirdLoses) {
  StartProcess();
  GoToChase(8);
  Tarnwick::MainCarMover* car = Chase()->MainCarMover();
  car->Damage();  // on the start page
  EXPECT_EQ(car->LiveCount(), 3);
  TapToStart();
  const std::string root = Chase()->gameObject()->name() + "/PlayerCar/Damage ";
  // A stage is shown when its object is, and then its model's pieces draw.
  auto shown = [&](int i) {
    Engine::GameObject* stage = Engine::World::Get().FindByPath(root + std::to_string(i), false);
    if (!stage) return false;
    int drawn = 0;
    for (const Engine::Renderer* piece : stage->GetComponentsInChildren<Engine::Renderer>())
      drawn += piece->HasGeometry();
    EXPECT_GT(drawn, 0) << "damage stage " << i;
    return true;
  };
  EXPECT_TRUE(shown(0));
  car->Damage();
  EXPECT_EQ(car->LiveCount(), 2);
  EXPECT_FALSE(shown(0));
  EXPECT_TRUE(shown(1));
  car->Damage();
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  CarBot* driving = FollowingCar();
  ASSERT_TRUE(driving);
  car->Damage();
  EXPECT_EQ(Game().GameState(), GameState::Lose);
  EXPECT_FALSE(driving->IsLive()) << "the level's loss ends the cars";
  EXPECT_FALSE(car->IsMovement()) << "the player's car swerves off and stops";
  car->Damage();  // on the lose page
  EXPECT_EQ(car->LiveCount(), 0);
}

// Before the car tutorial is complete every group is one car, whose riders
// the tutorial marks, and no car rams however long it follows.
TEST_F(ChaseTest, BeforeTheCarTutorialCarsComeAloneAndNeverRam) {
  StartProcess();
  ASSERT_FALSE(Tarnwick::TutorialController::IsComplete(Tarnwick::TutorialState::FirstShootOnLevelWithCar));
  GoToChase(8);
  TapToStart();
  CarBot* car = FollowingCar();
  ASSERT_TRUE(car);
  Frames(20 * 60);
  EXPECT_TRUE(car->IsLive());
  EXPECT_FALSE(car->IsRamming());
  EXPECT_EQ(Chase()->CarsOnLevel().size(), 1u);
  EXPECT_EQ(Chase()->MainCarMover()->LiveCount(), 3);
}

// Hits on a car's damage shapes: smoke, fire, and the third blows it up,
// the player's kill; a wreck takes no more hits.
TEST_F(ChaseTest, TheThirdHitBlowsACarUpAndAWreckTakesNoMore) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  CarBot* car = FollowingCar();
  ASSERT_TRUE(car);
  car->Damage();
  car->Damage();
  EXPECT_TRUE(car->IsLive());
  EXPECT_EQ(car->LifeCount(), 1);
  car->Damage();
  EXPECT_FALSE(car->IsLive());
  EXPECT_EQ(Chase()->KilledCars(), 1);
  for (const auto& rider : car->EnemiesInCar())
    if (rider) EXPECT_FALSE(rider->IsLive()) << "the riders die with their car";
  car->Damage();
  car->Kill(true);
  EXPECT_EQ(car->LifeCount(), 0);
  EXPECT_EQ(Chase()->KilledCars(), 1) << "a wreck counts once";
}

// A passenger's death leaves the car driving (but the explosive one's); the
// driver's ends it, for the player only when the player killed the driver.
TEST_F(ChaseTest, ThePassengersDeathLeavesTheCarAndTheDriversEndsIt) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  struct Case {
    bool byPlayer;
    int killed, leftChange;
  };
  for (const Case c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
    SCOPED_TRACE(c.byPlayer ? "by the player" : "not by the player");
    CarBot* car = FollowingCar();
    ASSERT_TRUE(car);
    const int killedBefore = Chase()->KilledCars(), leftBefore = Chase()->CarsOnLevelLeft();
    for (const auto& rider : car->EnemiesInCar())
      if (rider && !rider->IsDriver() && !rider->IsExplosionEnemy() && rider->gameObject()->activeSelf()) {
        rider->Kill(true);
        EXPECT_TRUE(car->IsLive()) << "a passenger is not the driver";
      }
    ASSERT_TRUE(car->Driver());
    car->Driver()->Kill(c.byPlayer);
    EXPECT_FALSE(car->IsLive());
    EXPECT_EQ(Chase()->KilledCars() - killedBefore, c.killed);
    EXPECT_EQ(Chase()->CarsOnLevelLeft() - leftBefore, c.leftChange);
  }
}

// A seated rider rides as one body, yet a shot meets the very bone it aims
// at where the car has carried it; killed, the rider falls limp, every bone
// on a body of its own and awake.
TEST_F(ChaseTest, ASeatedRidersHeadIsStruckWhereTheCarCarriesItAndTheKilledRiderFallsLimp) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  CarBot* car = FollowingCar();
  ASSERT_TRUE(car);
  Tarnwick::EnemyInCar* driver = car->Driver();
  ASSERT_TRUE(driver && driver->RagdollController() && driver->HeadPoint());
  EXPECT_TRUE(driver->RagdollController()->IsSeated());
  Engine::Transform* head = driver->HeadPoint()->parent();
  auto* skull = head->GetComponent<Engine::SphereCollider>();
  auto* headBody = head->GetComponent<Engine::Rigidbody>();
  ASSERT_TRUE(skull && headBody);

  const Engine::Vector3 carBefore = car->transform()->position();
  Frames(30);
  ASSERT_GT(Engine::Vector3::Distance(car->transform()->position(), carBefore), 3.0f) << "the car drives on";
  const Engine::Vector3 centre = head->TransformPoint(skull->center());
  const Engine::Vector3 above = centre + Engine::Vector3::up() * 2;
  Engine::RaycastHit hit;
  // Queries see the world as the last step left it; the car has driven on since.
  Engine::Physics::SyncTransforms();
  ASSERT_TRUE(Engine::Physics::Raycast(above, Engine::Vector3::down(), hit, 2,
                                       Engine::Layers::GetMask({"EnemyRagdoll"})));
  EXPECT_EQ(hit.collider, skull) << "the shot meets the head it aims at";
  EXPECT_NEAR(hit.point.y, centre.y + skull->radius(), 0.02f);
  EXPECT_NEAR(Engine::Vector2::Distance({hit.point.x, hit.point.z}, {centre.x, centre.z}), 0, 0.02f);

  driver->Hit(Tarnwick::KillEffect::Default, head->gameObject(), hit.point, Engine::Vector3::forward(), nullptr);
  EXPECT_FALSE(driver->IsLive());
  EXPECT_FALSE(car->IsLive()) << "the driver's death ends the car";
  EXPECT_FALSE(driver->RagdollController()->IsSeated());
  EXPECT_EQ(skull->attachedRigidbody(), headBody) << "the head falls on its own body";
  const Engine::Vector3 inCarBefore = car->transform()->InverseTransformPoint(head->position());
  Frames(20);
  EXPECT_FALSE(headBody->isKinematic());
  EXPECT_FALSE(headBody->IsSleeping());
  EXPECT_GT(Engine::Vector3::Distance(car->transform()->InverseTransformPoint(head->position()), inCarBefore), 0.05f)
      << "the head slumps in its seat";
}

// The explosive passenger shot by the player blows its car up: a player's kill.
TEST_F(ChaseTest, TheExplosivePassengerShotByThePlayerBlowsItsCarUp) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  Tarnwick::EnemyInCar* bomber = nullptr;
  CarBot* car = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const auto& c : Chase()->CarsOnLevel())
          for (const auto& rider : c ? c->EnemiesInCar() : std::vector<Engine::Ref<Tarnwick::EnemyInCar>>{})
            if (c->IsLive() && rider && rider->IsExplosionEnemy() && rider->gameObject()->activeSelf()) {
              car = c.get();
              bomber = rider.get();
            }
        if (car) return true;
        if (CarBot* other = FollowingCar(60)) other->Explosion(false);  // not this one: the next
        return false;
      },
      60 * 60));
  bomber->Kill(true);
  EXPECT_FALSE(car->IsLive());
  EXPECT_FALSE(car->Driver()->IsLive());
}

// The car tutorial marks every rider of the level's first car, and only the
// driver of the cars after it.
TEST_F(ChaseTest, TheCarTutorialMarksTheFirstCarsRidersThenTheDriversOnly) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  auto marked = [&] {
    std::set<const Engine::GameObject*> targets;
    for (auto* marker : Game().TargetsManager()->ShownTargets(Core::TargetType::Enemy)) targets.insert(marker->Target());
    return targets;
  };
  auto heads = [](const CarBot& car, bool driverOnly) {
    std::set<const Engine::GameObject*> expected;
    for (const auto& rider : car.EnemiesInCar())
      if (rider && rider->gameObject()->activeSelf() && (!driverOnly || rider->IsDriver()))
        expected.insert(rider->HeadPoint() ? rider->HeadPoint()->gameObject() : rider->gameObject());
    return expected;
  };
  CarBot* first = FollowingCar();
  ASSERT_TRUE(first);
  EXPECT_EQ(marked(), heads(*first, false));
  first->Explosion(false);
  Frames(60);  // the markers of the dead fade out
  CarBot* second = FollowingCar();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(marked(), heads(*second, true));
}

// The super shot kills every rider of every car of the group, the drivers
// last, and with them their cars, each a player's kill.
TEST_F(ChaseTest, TheSuperShotKillsEveryRiderAndTheirCars) {
  StartProcess();
  Tarnwick::TutorialController::SetComplete(Tarnwick::TutorialState::FirstShootOnLevelWithCar);
  GoToChase(8);
  TapToStart();
  ASSERT_TRUE(FollowingCar());
  Frames(2 * 60);  // the second car of a pair, when the group is one
  std::vector<Engine::Ref<CarBot>> cars = Chase()->CarsOnLevel();
  ASSERT_FALSE(cars.empty());
  Chase()->KillAllEnemies(Engine::Vector3::zero());
  for (const auto& car : cars) {
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->IsLive());
    for (const auto& rider : car->EnemiesInCar())
      if (rider && rider->gameObject()->activeSelf()) EXPECT_FALSE(rider->IsLive());
  }
  EXPECT_EQ(Chase()->KilledCars(), int(cars.size()));
}

// Places in the convoy: a band across the road behind the player's car, or
// exactly beside its line for a car of a pair.
TEST_F(ChaseTest, FollowPointsLieBehindThePlayersCarOrBesideItsLine) {
  StartProcess();
  GoToChase(8);
  const Tarnwick::MainCarMover* car = Chase()->MainCarMover();
  const Engine::Vector3 at = car->transform()->position();
  const Engine::Vector3 back = -car->transform()->forward();
  for (int side : {-1, 0, 1})
    for (int i = 0; i < 20; ++i) {
      const Engine::Vector3 p = car->GetRandomFollowPoint(side);
      EXPECT_NEAR(Engine::Vector3::Dot(p - at, back), 9, 1e-3f) << "the content's follow distance";
      if (side == 0)
        EXPECT_LE(std::fabs(p.x - at.x), 1.0f + 1e-4f) << "within half the road size";
      else
        EXPECT_NEAR(p.x, at.x + float(side) * Tarnwick::MainCarMover::kSideFollowOffset, 1e-4f);
    }
  Tarnwick::CarFollowData reset;
  reset.SetDynamicPoint(car->transform(), {1, 2, 3});
  reset.Reset();
  EXPECT_EQ(reset.GetPosition(), Engine::Vector3::zero());
  EXPECT_EQ(reset.CarFollowType(), Core::CarFollowType::Nan);
}

// Every shipped level finds the look of its theme for its kind, and the
// scene takes it: night levels are dark.
TEST_F(ChaseTest, EveryShippedLevelTakesTheThemeDataOfItsTheme) {
  StartProcess();
  const std::vector<std::string> levels = AllLevels();
  std::set<Tarnwick::LevelThemeType> themes;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    GoToLevel(int(i));
    const Tarnwick::LevelBase* level = Game().LevelManager()->CurrentLevel().LevelBase();
    ASSERT_TRUE(level);
    const Tarnwick::LevelThemeData* data = level->LevelThemeData();
    ASSERT_TRUE(data) << "no theme data for this kind and theme";
    EXPECT_TRUE(Tarnwick::HasFlag(level->Theme(), data->Theme));
    EXPECT_EQ(Engine::RenderSettings::values.fogColor, data->FogColor) << "the scene takes the level's look";
    themes.insert(level->Theme());
  }
  EXPECT_TRUE(themes.count(Tarnwick::LevelThemeType::Night)) << "some levels are night levels";
  EXPECT_TRUE(themes.count(Tarnwick::LevelThemeType::Day));
}

class BonusWithCarTest : public ChaseTest {
 protected:
  void GoToBonusWithCar() {
    ASSERT_TRUE(GoToFirstLevel([](const LevelPlan& p) { return p.isBonusWithCar; })) << "no bonus level with cars";
  }
  Tarnwick::BonusLevelWithCar* Bonus() const {
    return Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::BonusLevelWithCar>();
  }
  std::string Shown() const {
    auto* text = Game().BonusLevelTimer()->gameObject()->GetComponent<Engine::UI::Text>();
    return text ? text->text() : "(no text)";
  }
};

// The lanes are full before the tap; the countdown shows the whole level at
// the start and 1 in its last second, and its end wins the level.
TEST_F(BonusWithCarTest, TheLanesAreFullBeforeTheTapAndTheTimerWinsTheLevel) {
  StartProcess();
  GoToBonusWithCar();
  ASSERT_TRUE(Bonus());
  EXPECT_FALSE(Bonus()->CarsOnLevel().empty()) << "cars on the lanes before the tap";
  const int duration = int(Bonus()->LevelDuration());
  TapToStart();
  EXPECT_EQ(Shown(), std::to_string(duration));
  Frames((duration - 1) * 60 + 30);
  EXPECT_EQ(Shown(), "1");
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  Frames(60);
  EXPECT_EQ(Game().GameState(), GameState::Win);
}

// On the lose page the countdown's end wins nothing.
TEST_F(BonusWithCarTest, TheTimerDoesNotWinWhileTheLosePageShows) {
  StartProcess();
  GoToBonusWithCar();
  TapToStart();
  Frames(60);
  Game().SetGameState(GameState::Lose);
  Frames(int(Bonus()->LevelDuration()) * 60 + 60);
  EXPECT_EQ(Game().GameState(), GameState::Lose);
}

// A car shot on its way leaves the road list at once and sinks out of sight
// later; once the level is gone no lane sends another car.
TEST_F(BonusWithCarTest, AShotCarSinksAndNothingComesAfterTheLevelIsGone) {
  StartProcess();
  GoToBonusWithCar();
  TapToStart();
  Engine::Ref<CarBot> shot = Bonus()->CarsOnLevel().front();
  ASSERT_TRUE(shot);
  shot->Explosion(false);
  const auto& cars = Bonus()->CarsOnLevel();
  EXPECT_EQ(std::find(cars.begin(), cars.end(), shot), cars.end()) << "off the road list at once";
  Frames(6 * 60);
  EXPECT_FALSE(shot) << "sunk and removed";

  Engine::Ref<Tarnwick::BonusLevelWithCar> old(Bonus());
  GoToLevel(0);  // another level replaces it
  Frames(2);
  ASSERT_FALSE(old);
  EXPECT_TRUE(Engine::World::Get().FindObjectsOfType<CarBot>().empty());
  Frames(10 * 60);
  EXPECT_TRUE(Engine::World::Get().FindObjectsOfType<CarBot>().empty()) << "no lane spawns after the level went";
}


// The meshes drawn under an object: those a model put there, not primitive boxes.
int ModelMeshes(const Engine::Transform* under) {
  int count = 0;
  for (const Engine::MeshFilter* filter : under->gameObject()->GetComponentsInChildren<Engine::MeshFilter>())
    count += filter->primitive() == Engine::PrimitiveType::None && filter->sharedMesh() &&
             filter->sharedMesh()->vertexCount() > 100;
  return count;
}

TEST_F(ChaseTest, AnEnemyCarIsDrawnAsAModelWhoseWheelsTurnAndSteerWithTheSimulatedOnes) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  CarBot* car = FollowingCar();
  ASSERT_TRUE(car);
  const Engine::Transform* body = car->transform()->Find("Body");
  ASSERT_TRUE(body);
  EXPECT_EQ(ModelMeshes(body), 1);
  for (const Engine::MeshFilter* filter : car->gameObject()->GetComponentsInChildren<Engine::MeshFilter>())
    EXPECT_NE(filter->primitive(), Engine::PrimitiveType::Cube) << filter->gameObject()->name() << " is still a box";
  ASSERT_EQ(car->Wheels().size(), 4u);
  std::vector<Engine::Quaternion> before;
  for (const auto& wheel : car->Wheels()) {
    const Engine::Transform* drawn = wheel->transform()->Find("Visual/Tyre/Wheel");
    ASSERT_TRUE(drawn) << wheel->gameObject()->name();
    EXPECT_EQ(ModelMeshes(drawn), 1);
    before.push_back(drawn->rotation());
  }
  Frames(20);
  float turned = 0;
  for (size_t i = 0; i < car->Wheels().size(); ++i) {
    const Tarnwick::Wheel& wheel = *car->Wheels()[i];
    const Engine::Transform* drawn = wheel.transform()->Find("Visual/Tyre/Wheel");
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    wheel.WheelCollider()->GetWorldPose(position, rotation);
    EXPECT_LT(Engine::Quaternion::Angle(drawn->rotation(), rotation), 0.5f) << "the drawn wheel takes the simulated pose";
    turned = std::max(turned, Engine::Quaternion::Angle(before[i], drawn->rotation()));
  }
  EXPECT_GT(turned, 10.0f) << "the wheels roll while the car drives";
}


TEST_F(ChaseTest, ThePlayersCarIsAModelWhoseWheelsRollWhileItDrives) {
  StartProcess();
  GoToChase(8);
  TapToStart();
  Tarnwick::MainCarMover* car = Engine::World::Get().FindObjectOfType<Tarnwick::MainCarMover>();
  ASSERT_TRUE(car);
  ASSERT_TRUE(car->IsMovement());
  const Engine::Transform* body = car->transform()->Find("Body");
  ASSERT_TRUE(body);
  EXPECT_EQ(ModelMeshes(body), 1);
  const Engine::Transform* wheel = car->transform()->Find("Wheel FL");
  ASSERT_TRUE(wheel);
  EXPECT_EQ(ModelMeshes(wheel), 1);
  const Engine::Vector3 place = wheel->localPosition();
  const Engine::Quaternion before = wheel->localRotation();
  Frames(5);
  EXPECT_GT(Engine::Quaternion::Angle(before, wheel->localRotation()), 5.0f) << "the wheel rolls";
  EXPECT_EQ(wheel->localPosition(), place) << "in its place";
}


TEST_F(ChaseTest, TheRoadSectionsAreDrawnAsTheRoadModelOverTheGroundTheyKeep) {
  StartProcess();
  GoToChase(8);
  const auto sections = Engine::World::Get().FindObjectsOfType<Tarnwick::RuntimeEnvironmentObject>();
  ASSERT_FALSE(sections.empty());
  for (const Tarnwick::RuntimeEnvironmentObject* section : sections) {
    const Engine::Transform* look = section->transform()->Find("Road look");
    ASSERT_TRUE(look) << section->gameObject()->name();
    EXPECT_EQ(ModelMeshes(look), 1);
    EXPECT_TRUE(section->transform()->Find("Ground")) << "the collider the cars drive on stays";
    EXPECT_FALSE(section->transform()->Find("Asphalt")) << "no box under the model";
  }
}

}  // namespace
}  // namespace ScenarioTests
