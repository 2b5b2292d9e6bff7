// Experience coins through the play scene: ground drops that land and home
// in on the player, moving drops that end on a moving parent, and the rule
// that every dropped coin counts 10 experience exactly once.
#include "core/pools/pool.h"
#include "game/economy/dropper.h"
#include "game/economy/money.h"
#include "game/player/main_character.h"
#include "platform/engine/world.h"
#include "platform/physics/queries.h"
#include "tests/game/game_fixture.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

using Engine::Vector3;
using Tarnwick::Money;

constexpr float kFloorTop = 3.5f;
const Vector3 kDropCentre{0, 5, 40};

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class CoinsTest : public GameTests::GameTest {
 protected:
  // A floor under the drop centre, its top at kFloorTop.
  void SpawnFloor() {
    Spawn("Floor", {{"name", "Floor"},
                    {"position", {kDropCentre.x, kFloorTop - 0.5f, kDropCentre.z}},
                    {"components", {{{"type", "BoxCollider"}, {"fields", {{"Size", {20, 1, 20}}}}}}}});
    Engine::Physics::SyncTransforms();
  }

  // The coin pool starts with `count` copies (so a second drop reuses them).
  void UseCoinPool(int count) const {
    nlohmann::json scene = ReadJson("scenes/Game.json");
    for (auto& object : scene["objects"])
      if (object.value("name", "") == "XpDropper")
        for (auto& child : object["children"])
          if (child.value("name", "") == "XpCoins") child["components"][0]["fields"]["_initElementsCount"] = count;
    WriteJson("scenes/Game.json", scene);
  }

  Tarnwick::Dropper& Drops() const { return *Game().XpDropper(); }
  int LevelXp() const { return Game().MainCharacter()->XpForLevel(); }
  static std::vector<Money*> CoinsOut() { return Engine::World::Get().FindObjectsOfType<Money>(); }

  // Notes, for each coin handed out now, how far it is from `target` at the
  // moment it goes back.
  void WatchReturns(const Engine::Transform* target) {
    Engine::Ref<const Engine::Transform> to(target);
    for (Money* coin : CoinsOut()) {
      if (watched_.count(coin)) continue;
      watched_[coin] = true;
      Engine::Ref<Money> ref(coin);
      coin->GetComponent<Core::PoolableElement>()->OnReturned.Subscribe([this, ref, to] {
        if (ref && to) returnedAt.push_back((ref->transform()->position() - to->position()).magnitude());
      });
    }
  }

  std::vector<float> returnedAt;  // distances from the watched target

 private:
  std::map<Money*, bool> watched_;
};

TEST_F(CoinsTest, AGroundDropLandsAroundTheCentreThenEveryCoinReachesThePlayerOnce) {
  StartProcess();
  SpawnFloor();
  constexpr int kCount = 6;
  Drops().DropXpFromEnemy(kDropCentre, kCount);
  ASSERT_EQ(CoinsOut().size(), size_t(kCount));
  WatchReturns(Game().MainCharacter()->transform());
  for (Money* coin : CoinsOut()) EXPECT_EQ(coin->transform()->position(), kDropCentre) << "placed before any frame";

  Frames(45);  // 0.75 s: past the 0.7 s jump, resting
  for (Money* coin : CoinsOut()) {
    const Vector3 at = coin->transform()->position();
    EXPECT_GE(Horizontal(at, kDropCentre), 1.0f - 1e-3f);
    EXPECT_LE(Horizontal(at, kDropCentre), 2.0f + 1e-3f);
    EXPECT_NEAR(at.y, kFloorTop + 0.5f, 1e-3f) << "half a unit above the ground below";
    EXPECT_FALSE(coin->IsMoveToCollect());
  }
  EXPECT_EQ(LevelXp(), 0);

  Frames(30);  // past the rest: homing
  for (Money* coin : CoinsOut()) EXPECT_TRUE(coin->IsMoveToCollect());
  ASSERT_TRUE(RunUntil([] { return CoinsOut().empty(); }, 600));
  EXPECT_EQ(LevelXp(), kCount * Money::kXpPerCoin);
  ASSERT_EQ(returnedAt.size(), size_t(kCount));
  for (float distance : returnedAt) EXPECT_LT(distance, 0.1f);

  Drops().ReturnAll();  // nothing is out any more: nothing counts again
  Frames(60);
  EXPECT_EQ(LevelXp(), kCount * Money::kXpPerCoin);
}

TEST_F(CoinsTest, ReturningEverythingCountsCoinsInTheAirOnceAndCollectedOnesNotAgain) {
  StartProcess();
  SpawnFloor();
  Drops().DropXp(kDropCentre, 4);
  ASSERT_TRUE(RunUntil([] { return CoinsOut().empty(); }, 600));
  ASSERT_EQ(LevelXp(), 40);

  Drops().DropFromObstacle(kDropCentre, 3);
  Frames(10);  // still jumping
  Drops().DropXpFromEnemy(kDropCentre, 2);
  Drops().ReturnAll();  // the level ends
  EXPECT_TRUE(CoinsOut().empty());
  EXPECT_EQ(LevelXp(), 90);
  Frames(120);  // the stopped landings never come back
  EXPECT_EQ(LevelXp(), 90);
  EXPECT_TRUE(CoinsOut().empty());
}

TEST_F(CoinsTest, AReusedCoinStartsAtTheNewCentreAndKeepsItsHomingSpeed) {
  UseCoinPool(1);
  StartProcess();
  SpawnFloor();
  Drops().DropXp(kDropCentre, 1);
  ASSERT_EQ(CoinsOut().size(), 1u);
  Money* coin = CoinsOut().front();
  const float speed = coin->MovementSpeed();
  EXPECT_GE(speed, 6.0f);
  EXPECT_LE(speed, 8.0f);
  ASSERT_TRUE(RunUntil([] { return CoinsOut().empty(); }, 600));

  const Vector3 second = kDropCentre + Vector3{3, 0, -2};
  Drops().DropXp(second, 1);
  ASSERT_EQ(CoinsOut().size(), 1u);
  EXPECT_EQ(CoinsOut().front(), coin) << "the pool's one copy again";
  EXPECT_EQ(coin->transform()->position(), second);
  EXPECT_EQ(coin->MovementSpeed(), speed);
  ASSERT_TRUE(RunUntil([] { return CoinsOut().empty(); }, 600));
  EXPECT_EQ(LevelXp(), 20);
}

class MovingDropTest : public CoinsTest {
 protected:
  void SetUp() override {
    CoinsTest::SetUp();
    UseCoinPool(1);
    StartProcess();
    car = Spawn("Car", {{"name", "Car"}, {"position", {0, 1, 30}}});
    ASSERT_NE(car, nullptr);
  }
  // The car drives on along +z at 10 units a second.
  void Drive(int frames) {
    for (int i = 0; i < frames; ++i) {
      car->transform()->SetPosition(car->transform()->position() + Vector3{0, 0, 10 * kFrame});
      Frames(1);
    }
  }
  bool DriveUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) Drive(1);
    return done();
  }

  Engine::GameObject* car = nullptr;
};

TEST_F(MovingDropTest, CoinsFlyOntoTheMovingParentAndCountWhenTheyArrive) {
  constexpr int kCount = 3;
  const Vector3 centre{4, 2, 22};
  Drops().DynamicDrop(centre, car, kCount);
  ASSERT_EQ(CoinsOut().size(), size_t(kCount));
  WatchReturns(car->transform());
  for (Money* coin : CoinsOut()) {
    EXPECT_EQ(coin->transform()->parent(), car->transform());
    EXPECT_EQ(coin->transform()->position(), centre);
  }
  // The longest flight: 2 out, then 2 back plus the way to the car, at 0.04 s a unit.
  const float longest = (2 + 2 + (car->transform()->position() - centre).magnitude()) * 0.04f;
  ASSERT_TRUE(DriveUntil([] { return CoinsOut().empty(); }, int(std::ceil(longest / kFrame)) + 2));
  EXPECT_EQ(LevelXp(), kCount * Money::kXpPerCoin);
  ASSERT_EQ(returnedAt.size(), size_t(kCount));
  for (float distance : returnedAt) EXPECT_LT(distance, 1e-3f);
}

TEST_F(MovingDropTest, AFlightCutShortByTheLevelsEndLeavesTheReusedCoinAlone) {
  Drops().DynamicDrop(Vector3{4, 2, 22}, car, 1);
  Money* coin = CoinsOut().front();
  Drive(5);
  Drops().ReturnAll();
  EXPECT_EQ(LevelXp(), 10);
  EXPECT_NE(coin->transform()->parent(), car->transform()) << "back under the pool";

  SpawnFloor();
  Drops().DropXp(kDropCentre, 1);  // the same coin, on the ground this time
  ASSERT_EQ(CoinsOut().front(), coin);
  Drive(40);  // longer than the old flight had left
  EXPECT_EQ(CoinsOut().size(), 1u) << "the old flight did not end the new drop";
  EXPECT_LT(Horizontal(coin->transform()->position(), kDropCentre), 2.0f + 1e-3f);
  EXPECT_EQ(LevelXp(), 10);
  ASSERT_TRUE(RunUntil([] { return CoinsOut().empty(); }, 600));
  EXPECT_EQ(LevelXp(), 20);
}

TEST_F(MovingDropTest, WithoutAParentTheCoinsDropOnTheGround) {
  SpawnFloor();
  Drops().DynamicDrop(kDropCentre, nullptr, 2);
  ASSERT_EQ(CoinsOut().size(), 2u);
  Frames(45);
  for (Money* coin : CoinsOut()) EXPECT_NEAR(coin->transform()->position().y, kFloorTop + 0.5f, 1e-3f);
  ASSERT_TRUE(RunUntil([] { return CoinsOut().empty(); }, 600));
  EXPECT_EQ(LevelXp(), 20);
}

}  // namespace
