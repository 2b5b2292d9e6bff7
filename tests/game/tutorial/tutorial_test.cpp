// The tutorial as a fresh player meets it: the first levels mark their
// enemies, the first station's cages are marked until a first cage is
// opened, and the steps once done stay done across restarts of the game.
#include "core/prefs/prefs_container.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_preset.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/weapons/targets_manager.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Core::TargetType;
using Tarnwick::GameState;
using Tarnwick::TutorialController;
using Tarnwick::TutorialState;

class TutorialTest : public GameTest {
 protected:
  size_t Markers(TargetType type) const { return Game().TargetsManager()->ShownTargets(type).size(); }
  Tarnwick::LevelPreset* Station() const {
    return Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>()->CurrentPresset();
  }
  void PlayLevel(int index) {
    PrefsContainer::SetLevel(index);
    Game().RestartLevel();
  }
};

// The shipped tutorial: three tutorial levels, the third introducing the super shot.
TEST_F(TutorialTest, TheFirstTwoLevelsMarkTheirFirstStationsEnemiesUntilEachDies) {
  StartProcess();
  ASSERT_EQ(Game().TutorialController()->TutorialsCount(), 3);
  ASSERT_EQ(Game().TutorialController()->SuperShootTutorialIndex(), 2);
  struct Case {
    int level;
    bool marked;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.level);
    PlayLevel(c.level);
    const size_t enemies = Station()->Enemies().size();
    EXPECT_EQ(Markers(TargetType::Enemy), c.marked ? enemies : 0u) << "on the start page";
    Tap(270, 480);
    ASSERT_EQ(Game().GameState(), GameState::Gameplay);
    EXPECT_EQ(Markers(TargetType::Enemy), c.marked ? enemies : 0u) << "while the level is played";
    if (!c.marked) continue;
    Station()->Enemies()[0]->Kill(true);
    EXPECT_EQ(Markers(TargetType::Enemy), enemies - 1) << "a dead enemy's marker goes";
  }
}

TEST_F(TutorialTest, TheFirstShotIsStoredDoneOnTheFirstNextLevelAndStaysDoneAfterARestart) {
  StartProcess();
  const std::string key = TutorialController::GetKeyName(TutorialState::FirstShoot);
  EXPECT_EQ(key, "TutorialState.FirstShoot");
  EXPECT_FALSE(TutorialController::IsComplete(TutorialState::FirstShoot));
  Tap(270, 480);
  Game().ChangeGameState(GameState::Win);
  Game().NextLevel(true);
  ASSERT_TRUE(RunUntil([&] { return Game().GameState() == GameState::TapToPlay && PrefsContainer::Level() == 1; }));
  EXPECT_EQ(Engine::Prefs::Store().GetInt(key, 0), 1);
  EndProcess();
  StartProcess();
  EXPECT_TRUE(TutorialController::IsComplete(TutorialState::FirstShoot));
  EXPECT_EQ(PrefsContainer::Level(), 1);
}

TEST_F(TutorialTest, CagesAreMarkedUntilTheFirstCageIsOpenedEvenAfterARestart) {
  // Every cage keeps its key, so the first station always holds one.
  PatchGameScene("LootKeysManager", "LootKeysManager", [](nlohmann::json& fields) { fields["_chenseSpawnKey"] = 1; });
  StartProcess();
  Tap(270, 480);
  const size_t cages = Station()->ActiveKeyCages().size();
  ASSERT_GT(cages, 0u);
  EXPECT_EQ(Markers(TargetType::LootKey), cages) << "the station's cages are marked as play begins";

  // Opening a first cage is what ends this step; it is stored.
  PrefsContainer::SetIsTutorialLootKey(true);
  EndProcess();
  StartProcess();
  Tap(270, 480);
  ASSERT_GT(Station()->ActiveKeyCages().size(), 0u);
  EXPECT_EQ(Markers(TargetType::LootKey), 0u) << "never again once a cage was opened";
}

}  // namespace
}  // namespace GameTests
