// A fallen body at rest: its ragdoll falls asleep soon after it stops
// moving, a hit on it still pushes it, and sleeping leaves the fall itself
// as it was.
#include "game/enemies/ragdoll_controller.h"
#include "tests/game/enemies/enemy_fixture.h"

#include <algorithm>

namespace EnemyTests {
namespace {

using Engine::Vector3;

class RagdollRestTest : public EnemyTest {
 protected:
  // The station's first enemy, killed by an arrow flying back towards the
  // character, so that it falls on the station's ground.
  Tarnwick::Enemy& KillFirstEnemy() {
    Tarnwick::Enemy& enemy = StationEnemy(0, 0);
    HitSpine(enemy, Tarnwick::KillEffect::Default, Vector3::back());
    return enemy;
  }
  static const std::vector<Engine::Ref<Engine::Rigidbody>>& Bodies(const Tarnwick::Enemy& enemy) {
    return enemy.RagdollController()->Rigidbodies();
  }
  static int Awake(const Tarnwick::Enemy& enemy) {
    const auto& bodies = Bodies(enemy);
    return int(std::count_if(bodies.begin(), bodies.end(), [](const auto& b) { return !b->IsSleeping(); }));
  }
  // The fastest of the bodies, metres per second.
  static float TopSpeed(const Tarnwick::Enemy& enemy) {
    float top = 0;
    for (const auto& body : Bodies(enemy)) top = std::max(top, body->velocity().magnitude());
    return top;
  }
  // Every bone's position over the fall's first second, frame by frame;
  // with `keepAwake` the bodies are woken before each frame, so none sleeps.
  std::vector<Vector3> FirstSecondOfTheFall(bool keepAwake) {
    StartPlaying();
    Tarnwick::Enemy& enemy = KillFirstEnemy();
    std::vector<Vector3> poses;
    for (int frame = 0; frame < 60; ++frame) {
      if (keepAwake)
        for (const auto& body : Bodies(enemy)) body->WakeUp();
      Frames(1);
      for (const auto& body : Bodies(enemy)) poses.push_back(body->transform()->position());
    }
    EndProcess();
    return poses;
  }
};

TEST_F(RagdollRestTest, AFallenBodySleepsSoonAfterItComesToRest) {
  StartPlaying();
  Tarnwick::Enemy& enemy = KillFirstEnemy();
  ASSERT_TRUE(enemy.RagdollController()->IsEnabledRagdoll());
  // At rest: no part moves faster than a few centimetres a second.
  ASSERT_TRUE(RunUntil([&] { return TopSpeed(enemy) < 0.05f; }, 5 * 60)) << "the fall never ends";
  EXPECT_GT(Awake(enemy), 0) << "the body has only just stopped";
  EXPECT_TRUE(RunUntil([&] { return Awake(enemy) == 0; }, 60)) << Awake(enemy) << " bodies still awake";
  const float hipsHeight = Body(enemy, kHips)->position().y;
  RunSeconds(2);
  EXPECT_EQ(Awake(enemy), 0) << "it stays asleep";
  EXPECT_EQ(Body(enemy, kHips)->position().y, hipsHeight);
}

TEST_F(RagdollRestTest, AHitOnASleepingBodyPushesIt) {
  StartPlaying();
  Tarnwick::Enemy& enemy = KillFirstEnemy();
  ASSERT_TRUE(RunUntil([&] { return Awake(enemy) == 0; }, 6 * 60));
  Engine::GameObject* hips = Part(enemy, kHips);
  const Vector3 before = hips->transform()->position();
  const Vector3 flight = Vector3(1, 0, -1).normalized();
  enemy.Hit(Tarnwick::KillEffect::Default, hips, before, flight, nullptr);
  EXPECT_EQ(Awake(enemy), int(Bodies(enemy).size())) << "the push wakes every body";
  RunSeconds(0.25f);
  const Vector3 moved = hips->transform()->position() - before;
  EXPECT_GT(Vector3::Dot(moved, flight), 0.3f) << "pushed along the arrow's flight";
}

// Nothing sleeps while the body falls: the pose over the first second is
// exactly the one of a body kept awake.
TEST_F(RagdollRestTest, SleepingLeavesTheFallAsItWas) {
  const std::vector<Vector3> awake = FirstSecondOfTheFall(true);
  const std::vector<Vector3> free = FirstSecondOfTheFall(false);
  ASSERT_EQ(awake.size(), free.size());
  for (size_t i = 0; i < awake.size(); ++i) ASSERT_EQ(awake[i], free[i]) << "frame " << i / 11;
}

}  // namespace
}  // namespace EnemyTests
