// The shipped key cage in the running game: opened once by a hit, its key
// counted, and the key's flight out of the cage to the player.
#include "core/prefs/prefs_container.h"
#include "game/enemies/key_cage.h"
#include "game/flow/game_manager.h"
#include "game/player/main_character.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/content.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/game/game_fixture.h"

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::KeyCage;

class KeyCageTest : public GameTest {
 protected:
  KeyCage* Cage() {
    Engine::ContentErrors errors;
    auto* prefab = Engine::Content::Load<Engine::GameObject>("prefabs/enemies/KeyCage", errors);
    EXPECT_NE(prefab, nullptr) << errors.Joined();
    Engine::GameObject* cage = Engine::World::Get().Instantiate(prefab);
    // Ahead of the player and turned to face it, as the levels place cages.
    cage->transform()->SetPosition({2, 0, 12});
    cage->transform()->SetRotation(Engine::Quaternion::Euler(0, 180, 0));
    KeyCage* keyCage = cage->GetComponent<KeyCage>();
    EXPECT_TRUE(keyCage->Init(true));
    return keyCage;
  }
  float DistanceToPlayer(const KeyCage& cage) const {
    return (cage.Key()->transform()->position() - Game().MainCharacter()->transform()->position()).magnitude();
  }
};

TEST_F(KeyCageTest, AHitOpensTheCageOnceCountsItsKeyAndEndsTheLootKeyTutorial) {
  StartProcess();
  KeyCage* cage = Cage();
  Tarnwick::TargetsManager& targets = *Game().TargetsManager();
  targets.EnableTarget(cage->gameObject(), Core::TargetType::LootKey, Engine::Vector3::up());
  ASSERT_EQ(targets.ShownTargets(Core::TargetType::LootKey).size(), 1u);

  cage->Interact(cage->transform()->position());
  EXPECT_EQ(PrefsContainer::LootKey(), 1);
  EXPECT_TRUE(PrefsContainer::IsTutorialLootKey());
  EXPECT_TRUE(targets.ShownTargets(Core::TargetType::LootKey).empty()) << "the first cage opened ends the markers";
  cage->Interact(cage->transform()->position());
  EXPECT_EQ(PrefsContainer::LootKey(), 1) << "an open cage gives nothing more";

  // A second cage opened later leaves the markers of the tutorial alone: it is over.
  KeyCage* second = Cage();
  targets.EnableTarget(second->gameObject(), Core::TargetType::LootKey, Engine::Vector3::up());
  second->Interact(second->transform()->position());
  EXPECT_EQ(PrefsContainer::LootKey(), 2);
  EXPECT_EQ(targets.ShownTargets(Core::TargetType::LootKey).size(), 1u);
}

// The opening animation lets the key go at its end; it drifts away from the
// player first and reaches the player exactly when its flight time is up.
TEST_F(KeyCageTest, TheKeyLeavesAtTheEndOfTheOpeningAndReachesThePlayerWhenItsFlightEnds) {
  StartProcess();
  KeyCage* cage = Cage();
  const float start = DistanceToPlayer(*cage);
  cage->Interact(cage->transform()->position());
  EXPECT_FALSE(cage->IsMoveToPlayer()) << "the key waits for the opening animation";
  ASSERT_TRUE(RunUntil([&] { return cage->IsMoveToPlayer(); }, 60));
  EXPECT_NE(cage->Key()->transform()->parent(), cage->transform()) << "the key left the cage";
  Frames(10);
  EXPECT_GT(DistanceToPlayer(*cage), start) << "it drifts out away from the player first";
  ASSERT_TRUE(RunUntil([&] { return !cage->Key()->activeSelf(); }, 4 * 60));
  EXPECT_LT(DistanceToPlayer(*cage), 0.01f) << "hidden on arrival";
  EXPECT_FALSE(cage->IsMoveToPlayer());
}

TEST_F(KeyCageTest, AnInactiveCageIsLeftOutAndAGuaranteedOneNeverRolls) {
  StartProcess();
  KeyCage* inactive = Cage();
  inactive->gameObject()->SetActive(false);
  EXPECT_FALSE(inactive->Init(false));
  EXPECT_FALSE(inactive->gameObject()->activeSelf());
  // The chance is 0.33: over many cages some stay and some go, and each answers true.
  int kept = 0;
  for (int i = 0; i < 60; ++i) {
    KeyCage* cage = Cage();
    cage->gameObject()->SetActive(true);
    EXPECT_TRUE(cage->Init(false));
    kept += cage->gameObject()->activeSelf();
    Engine::Destroy(cage->gameObject());
  }
  EXPECT_GT(kept, 5);
  EXPECT_LT(kept, 40);
  for (int i = 0; i < 20; ++i) {
    KeyCage* cage = Cage();  // guaranteed
    EXPECT_TRUE(cage->gameObject()->activeSelf());
    Engine::Destroy(cage->gameObject());
  }
}

}  // namespace
}  // namespace GameTests
