// Target markers: fading in over their object, following it, leaving when
// it is destroyed or its enemy dies, and being removed by type.
#include "core/pools/pool.h"
#include "core/prefs/prefs_container.h"
#include "game/enemies/enemy.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/time.h"
#include "platform/render/camera.h"
#include "tests/game/weapons/targets_fixture.h"

#include <vector>

namespace GameTests {
namespace {

using Core::TargetType;
using Engine::Vector3;
using Tarnwick::TargetShoot;

// An enemy reduced to what markers use: its head, its death.
class TestEnemy : public Tarnwick::Enemy {
  TW_REFLECT(TestEnemy, Tarnwick::Enemy)
 public:
  static constexpr float kHeadHeight = 1.8f;
  using Enemy::Kill;
  // Kill effects play no part for markers, so this and AddForce do nothing.
  void StartKillEffect(Tarnwick::KillEffect, Vector3, Vector3, bool) override {}
  // An override of one Kill hides the base class's other overloads in this class. The using line
  // brings back Kill(bool), which this forwards to and which the tests call directly.
  void Kill(Vector3) override { Kill(true); }
  void AddForce(Vector3) override {}
  // Null until `head` is set, so AnEnemy sets it before it hands the enemy out.
  Engine::Transform* HeadPoint() const override { return head.get(); }
  // Pooled enemies of a bonus level come back to life.
  void Revive() { SetLive(true); }
  Engine::Ref<Engine::Transform> head;  // a bone of the model, moved by its animations
};

float Alpha(const TargetShoot* marker) { return marker->GetComponent<Engine::UI::CanvasGroup>()->alpha(); }
// The parent is checked too: a marker that is switched off but still hangs elsewhere does not
// count as returned. The marker must have a parent when this is called.
bool InPool(const TargetShoot* marker) {
  return !marker->gameObject()->activeSelf() && marker->transform()->parent()->gameObject()->name() == "TargetMarkers";
}

class TargetsManagerTest : public TargetsTest {
 protected:
  Tarnwick::TargetsManager& Targets() { return *Game().TargetsManager(); }
  TestEnemy* AnEnemy(const std::string& name, Vector3 position) {
    auto* enemy = Thing(name, position)->AddComponent<TestEnemy>();
    // The head is a child object, so it follows the body and can also be moved alone. An enemy at
    // {1, 0, 7} has its head at {1, 1.8, 7}.
    Engine::GameObject* head = Engine::World::Get().CreateObject("Head", enemy->transform());
    head->transform()->SetLocalPosition({0, TestEnemy::kHeadHeight, 0});
    enemy->head.Reset(head->transform());
    return enemy;
  }
  // Where the main camera shows a world point, in screen pixels.
  static Engine::Vector2 OnScreen(Vector3 world) {
    Vector3 p = Engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  // A marker lives on the canvas and its position is in screen pixels, so the world point is
  // projected before comparing. The depth is left out.
  static void ExpectOver(const TargetShoot* marker, Vector3 world) {
    const Vector3 at = marker->transform()->position();
    const Engine::Vector2 wanted = OnScreen(world);
    EXPECT_NEAR(at.x, wanted.x, 0.01f);
    EXPECT_NEAR(at.y, wanted.y, 0.01f);
  }
  // Only one marker in the pool, so every new marker is the one that left.
  void OneMarkerInThePool() {
    // The count is read from the scene file, so this has to be called before StartProcess.
    PatchSceneObject("targetMarkers", [](nlohmann::json& object) {
      for (auto& component : object["components"])
        if (component["type"] == "Pool") component["fields"]["_initElementsCount"] = 0;
    });
  }
};

TEST_F(TargetsManagerTest, AMarkerFadesInOnRealTimeOverItsObjectAndFollowsIt) {
  StartProcess();
  PlayPlainLevel();
  Engine::GameObject* crate = Thing("Crate", {1, 0.5f, 6});
  // Markers also appear during an alarm's slow motion, at real-time pace.
  Engine::Time::timeScale = 0.25f;
  // The offset is added to the object's position: a crate at height 0.5 with an offset of 0.5 has
  // its marker over height 1.
  TargetShoot* marker = Targets().EnableTarget(crate, TargetType::LootKey, {0, 0.5f, 0});
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(Alpha(marker), 0);
  // Seconds counts frames at normal speed. A fade on game time would be only a quarter done after
  // its full duration at this time scale, so reaching 1 below proves that it runs on real time.
  Seconds(TargetShoot::kFadeDuration / 2);
  EXPECT_GT(Alpha(marker), 0.1f);
  EXPECT_LT(Alpha(marker), 0.9f);
  Seconds(TargetShoot::kFadeDuration / 2);
  EXPECT_FLOAT_EQ(Alpha(marker), 1);
  // The time scale is static and has to be set back, or the slow motion would carry on into what
  // follows.
  Engine::Time::timeScale = 1;
  ExpectOver(marker, {1, 1, 6});

  crate->transform()->SetPosition({-2, 0.5f, 8});
  Frames(1);
  ExpectOver(marker, {-2, 1, 8});
  EXPECT_EQ(Targets().ShownTargets(TargetType::LootKey), std::vector<TargetShoot*>{marker});
}

TEST_F(TargetsManagerTest, AMarkerWhoseObjectIsDestroyedFadesOutAndReturnsToItsPool) {
  StartProcess();
  PlayPlainLevel();
  Engine::GameObject* crate = Thing("Crate", {0, 0.5f, 6});
  TargetShoot* marker = Targets().EnableTarget(crate, TargetType::LootKey, {});
  Seconds(TargetShoot::kFadeDuration);
  Engine::World::Get().Destroy(crate);
  // The marker leaves the shown list as soon as its fade-out begins, while its object stays active
  // until the fade is over. The pointer remains usable because the marker is pooled and not
  // destroyed.
  Frames(3);
  EXPECT_TRUE(marker->gameObject()->activeSelf()) << "it fades out first";
  EXPECT_LT(Alpha(marker), 1);
  EXPECT_TRUE(Targets().ShownTargets(TargetType::LootKey).empty());
  Seconds(TargetShoot::kFadeDuration);
  EXPECT_TRUE(InPool(marker));
  EXPECT_FLOAT_EQ(Alpha(marker), 0);
}

TEST_F(TargetsManagerTest, AnEnemyMarkerSitsOnTheHeadAndTheKillRemovesItWhenAsked) {
  StartProcess();
  PlayPlainLevel();
  struct Case {
    bool isDisableAfterKill;
    bool stays;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.isDisableAfterKill ? "disabled after the kill" : "kept after the kill");
    TestEnemy* enemy = AnEnemy("Guard", {1, 0, 7});
    int killedCalls = 0;
    // The handler holds `killedCalls` by reference and stays on the enemy, so the counter has to
    // outlive all kills of this enemy. The enemies are made anew in each case for that reason.
    TargetShoot* marker = Targets().EnableEnemyTarget(enemy, [&] { ++killedCalls; }, c.isDisableAfterKill);
    ASSERT_NE(marker, nullptr);
    Frames(1);
    ExpectOver(marker, enemy->HeadPointPosition());
    enemy->transform()->SetPosition({-1, 0, 9});
    Frames(1);
    ExpectOver(marker, enemy->HeadPointPosition());

    // The head bone moves without the body: the enemy crouches, or falls.
    enemy->head->SetLocalPosition({0.8f, 0.3f, 0.2f});
    Frames(1);
    ExpectOver(marker, enemy->head->position());

    enemy->Kill(true);
    EXPECT_EQ(killedCalls, 1);
    Seconds(TargetShoot::kFadeDuration);
    EXPECT_EQ(marker->gameObject()->activeSelf(), c.stays);
    // The kill calls the handler in both cases, and the flag decides only whether the marker goes.
    EXPECT_EQ(Targets().ShownTargets(TargetType::Enemy).size(), c.stays ? 1u : 0u);
    // The handler stays on the enemy: a pooled enemy that dies again calls back again.
    enemy->Revive();
    enemy->Kill(true);
    EXPECT_EQ(killedCalls, 2);
    // Removes the marker that the second case keeps, so that a case added after it would count
    // only its own.
    Targets().DisableAllTargets();
    Seconds(TargetShoot::kFadeDuration);
  }
}

TEST_F(TargetsManagerTest, AKillLeavesAloneTheMarkerThatHasMovedOnToAnotherEnemy) {
  OneMarkerInThePool();
  StartProcess();
  PlayPlainLevel();
  TestEnemy* first = AnEnemy("First", {1, 0, 7});
  TestEnemy* second = AnEnemy("Second", {-1, 0, 7});
  TargetShoot* marker = Targets().EnableEnemyTarget(first, {}, true);
  // The marker is taken away without a kill, so the first enemy still has its kill handler when
  // the marker goes to the second.
  Targets().DisableAllTargets(TargetType::Enemy);
  Seconds(TargetShoot::kFadeDuration);
  ASSERT_TRUE(InPool(marker));

  ASSERT_EQ(Targets().EnableEnemyTarget(second, {}, true), marker) << "the one marker serves again";
  // The first enemy's leftover handler runs now. It must see that the marker serves another enemy
  // and leave it alone; otherwise the marker would fade although its enemy is alive.
  first->Kill(true);
  Seconds(TargetShoot::kFadeDuration);
  EXPECT_TRUE(marker->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(marker), 1);
  EXPECT_EQ(marker->Target(), second->head->gameObject()) << "it follows the second head";

  // The marker's current enemy still removes it, so the protection above does not switch off
  // removal on a kill altogether.
  second->Kill(true);
  Seconds(TargetShoot::kFadeDuration);
  EXPECT_TRUE(InPool(marker));
}

TEST_F(TargetsManagerTest, DisableAllTargetsRemovesItsTypeLastShownFirst) {
  StartProcess();
  PlayPlainLevel();
  std::vector<TargetShoot*> enemies;
  std::vector<TargetShoot*> returned;
  for (float x : {-2.0f, 0.0f, 2.0f}) {
    TargetShoot* marker = Targets().EnableTarget(Thing("Post", {x, 0, 8}), TargetType::Enemy, {});
    // Each handler copies its own marker pointer and adds it to the shared list, which records the
    // order of the returns.
    marker->GetComponent<Core::PoolableElement>()->OnReturned.Subscribe([&returned, marker] {
      returned.push_back(marker);
    });
    enemies.push_back(marker);
  }
  TargetShoot* key = Targets().EnableTarget(Thing("Cage", {0, 0, 5}), TargetType::LootKey, {});
  Seconds(TargetShoot::kFadeDuration);

  Targets().DisableAllTargets(TargetType::Enemy);
  Seconds(TargetShoot::kFadeDuration);
  // The markers leave from the last shown to the first: 2, 1, 0. Their fades are equally long, so
  // they come back in the order in which they were removed.
  EXPECT_EQ(returned, (std::vector<TargetShoot*>{enemies[2], enemies[1], enemies[0]}));
  EXPECT_TRUE(Targets().ShownTargets(TargetType::Enemy).empty());
  EXPECT_EQ(Targets().ShownTargets(TargetType::LootKey), std::vector<TargetShoot*>{key});

  // Without a type it removes the markers of all types, including the key's, which the call above
  // left alone.
  Targets().DisableAllTargets();
  Seconds(TargetShoot::kFadeDuration);
  EXPECT_TRUE(InPool(key));
}

TEST_F(TargetsManagerTest, TheGameRemovesEnemyMarkersOnPlayAndEveryMarkerOnLossAndRestart) {
  StartProcess();
  Core::PrefsContainer::SetLevel(kPlainLevel);
  Game().RestartLevel();
  auto markBoth = [&] {
    Targets().EnableTarget(Thing("Guard", {1, 0, 7}), TargetType::Enemy, {});
    Targets().EnableTarget(Thing("Cage", {-1, 0, 7}), TargetType::LootKey, {});
  };
  // The markers are made on the start page, so the tap below is what has to remove the enemy's.
  markBoth();
  Tap(270, 480);
  ASSERT_EQ(Game().GameState(), Tarnwick::GameState::Gameplay);
  EXPECT_TRUE(Targets().ShownTargets(TargetType::Enemy).empty()) << "no tutorial wants enemy marks here";
  EXPECT_EQ(Targets().ShownTargets(TargetType::LootKey).size(), 1u);

  // The key marker from before is still shown, so there are two of that type now, and the loss has
  // to remove both.
  markBoth();
  Game().ChangeGameState(Tarnwick::GameState::Lose);
  EXPECT_TRUE(Targets().ShownTargets(TargetType::Enemy).empty());
  EXPECT_TRUE(Targets().ShownTargets(TargetType::LootKey).empty());

  // Marked once more, because the loss has left nothing for the restart to remove.
  markBoth();
  Game().RestartLevel();
  EXPECT_TRUE(Targets().ShownTargets(TargetType::Enemy).empty());
  EXPECT_TRUE(Targets().ShownTargets(TargetType::LootKey).empty());
}

}  // namespace
}  // namespace GameTests
