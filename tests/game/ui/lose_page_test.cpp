// The lose page in the running game: its title, when it offers the revive,
// the revive through a rewarded advertisement and the restart.
#include "core/prefs/prefs_container.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "tests/game/ui/pages_fixture.h"

#include <string>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::GameState;

// Brings the game to a loss and checks which buttons the lose page shows and what they do to the
// level. A test goes from the start page to Lose, either by killing enemies placed for it or by
// switching states directly, then clicks a button and looks at the level, the character's counts
// and the game state. The revive continues at the station where the player lost, while both
// restart buttons lead back to the first station and wait for a tap. The helpers that write
// prefabs or patch the scene are called before StartProcess, so that the game loads the changed
// content.
constexpr const char* kLoseRewarded = "Canvas/Lose/RewardedBlock/Rewarded";
constexpr const char* kLoseAlternative = "Canvas/Lose/RewardedBlock/Alternative";
constexpr const char* kLoseNoThanks = "Canvas/Lose/RewardedBlock/NoThanks";

// An enemy that stands still and dies when told; the character counts it.
class TargetEnemy : public Tarnwick::Enemy {
  TW_REFLECT(TargetEnemy, Tarnwick::Enemy)
 public:
  // Overriding one overload hides the base's others, so the using line below brings back
  // Kill(bool), the form the tests call.
  void Kill(Engine::Vector3) override { Enemy::Kill(true); }
  using Enemy::Kill;
  void StartKillEffect(Tarnwick::KillEffect, Engine::Vector3, Engine::Vector3, bool) override {}
  void AddForce(Engine::Vector3) override {}
  Engine::Vector3 HeadPointPosition() const override { return transform()->position(); }
};

class LosePageTest : public PagesTest {
 protected:
  // Looked up on each call because the revive and the restart replace the level; a pointer kept
  // across such a click is still the old one.
  Tarnwick::Level* Level() const { return Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>(); }
  Tarnwick::MainCharacter& Character() const { return *Game().MainCharacter(); }

  // The first two stations of the first level get `count` enemies each.
  void GiveEnemiesToTheFirstStations(int count) {
    // The prefab written below names this type by string, so it has to be registered before the
    // level is loaded.
    Engine::Types::Register<TargetEnemy>();
    nlohmann::json level = ReadJson("prefabs/levels/Station01.json");
    for (nlohmann::json& station : level["root"]["children"]) {
      const std::string id = station.value("id", "");
      if (id != "st0" && id != "st1") continue;
      nlohmann::json enemies = nlohmann::json::array();
      for (int i = 0; i < count; ++i) {
        const std::string enemy = id + "_target" + std::to_string(i);
        // For two enemies x is -1 and 1, both at z 9. The doubled braces around the type make
        // components an array holding one object.
        station["children"].push_back({{"id", enemy},
                                       {"name", "Target " + std::to_string(i)},
                                       {"position", {2 * i - 1, 0, 9}},
                                       {"components", {{{"type", "TargetEnemy"}}}}});
        enemies.push_back("#" + enemy);
      }
      // The list is replaced, not extended, so the station counts exactly these enemies;
      // "#st0_target0" refers to the child with that id.
      for (nlohmann::json& component : station["components"])
        if (component["type"] == "LevelPreset") component["fields"]["_enemies"] = enemies;
    }
    WriteJson("prefabs/levels/Station01.json", level);
  }
  // A chase level in front of the start levels.
  void StartWithAChase() {
    WriteJson("prefabs/levels/Chase01.json",
              {{"root",
                {{"name", "Chase01"},
                 {"components", {{{"type", "LevelWithCar"}, {"fields", {{"_guid", "chase-01"}, {"_startLevelPoint", "#seat"}}}}}},
                 {"children", {{{"id", "seat"}, {"name", "Seat"}}}}}}});
    PatchGameScene("LevelManager", "LevelManager", [](nlohmann::json& fields) {
      // Inserted at the front, the chase becomes the level that stored index 0 plays.
      fields["_startLevels"].insert(fields["_startLevels"].begin(), "prefabs/levels/Chase01");
    });
  }
  void KillAtTheStation(int count) {
    // The count must not exceed the station's enemies, as the index is not checked here.
    for (int i = 0; i < count; ++i) Level()->CurrentPresset()->Enemies()[size_t(i)]->Kill(true);
  }
  // From the first station's tap to standing at the second one.
  void ClearTheFirstStation(int enemies) {
    KillAtTheStation(enemies);
    // The last kill is what moves the game on, so both states are awaited in turn. A failed
    // assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(RunUntil([this] { return Game().GameState() == GameState::MoveToNextPreset; }));
    ASSERT_TRUE(RunUntil([this] { return Game().GameState() == GameState::Gameplay; }));
    ASSERT_EQ(Level()->CurrentPressetIndex(), 1);
  }
  void Lose() {
    Game().ChangeGameState(GameState::Lose);
    Frames(1);
  }
};

TEST_F(LosePageTest, TheTitleNamesTheLevelCountingFromOne) {
  StartProcess();
  // Stored levels 0 and 4 must read as 1 and 5 in the title.
  for (int level : {0, 4}) {
    PlayLevel(level);
    TapToStart();
    Lose();
    EXPECT_EQ(TextAt("Canvas/Lose/Title"), "关卡 " + std::to_string(level + 1) + "失败");
  }
}

// Cleared stations (or any chase) earn the offer; it comes with the no-thanks
// button at once. Otherwise the restart is the only button.
TEST_F(LosePageTest, TheReviveIsOfferedOnceTheFirstStationIsBehindThePlayerOrOnAChase) {
  struct Case {
    const char* where;
    bool chase;
    int stations;  // cleared before the loss
    bool offered;
  };
  // The chase case stays last, since its patch puts the chase in front of the start levels and the
  // station cases need the first station there.
  for (Case c : {Case{"first station", false, 0, false}, Case{"second station", false, 1, true},
                 Case{"chase", true, 0, true}}) {
    SCOPED_TRACE(c.where);
    if (c.chase) StartWithAChase();
    StartProcess();
    TapToStart();
    for (int i = 0; i < c.stations; ++i) {
      // Switching through both states moves the player one station on without killing anyone, so
      // the offer here depends on the station reached and not on kills.
      Game().ChangeGameState(GameState::MoveToNextPreset);
      Game().ChangeGameState(GameState::Gameplay);
    }
    Lose();
    EXPECT_EQ(bool(Shown(kLoseRewarded)), c.offered);
    EXPECT_EQ(IsUsable(kLoseNoThanks), c.offered) << "usable at once with the offer";
    EXPECT_EQ(bool(Shown(kLoseAlternative)), !c.offered);
    if (!c.offered) {
      Click(kLoseNoThanks);
      EXPECT_EQ(Game().GameState(), GameState::Lose) << "the hidden no-thanks button does nothing";
    }
    EndProcess();
  }
}

TEST_F(LosePageTest, TheRevivingAdvertisementContinuesAtTheLostStationWithTheEarlierKills) {
  GiveEnemiesToTheFirstStations(2);
  for (bool isDevelopment : {true, false}) {
    SCOPED_TRACE(isDevelopment ? "development" : "release");
    // Set before the start so that the whole run, including the advertisement, uses that kind of
    // build.
    SetDevelopment(isDevelopment);
    StartProcess();
    TapToStart();
    ClearTheFirstStation(2);
    KillAtTheStation(1);
    Lose();
    // Taken before the click, because Level() gives the replacement afterwards.
    Engine::Ref<Tarnwick::Level> lost = Level();

    Click(kLoseRewarded);
    EXPECT_EQ(Game().GameState(), GameState::Gameplay);
    EXPECT_NE(Level(), lost.get()) << "a fresh copy of the level";
    EXPECT_EQ(Level()->CurrentPressetIndex(), 1);
    EXPECT_EQ(Character().transform()->position(), Level()->CurrentPresset()->PathToPresset().back());
    // Three enemies died before the loss, two at the first station and one at the second. The
    // revive keeps the two and drops the one, whose station is played afresh.
    EXPECT_EQ(Character().KilledEnemiesOnLevel(), 2) << "the first station's kills, not the lost one's";
    EXPECT_EQ(Character().KilledEnemiesOnPresset(), 0);
    EXPECT_FALSE(Shown("Canvas/Lose"));
    EndProcess();
  }
}

TEST_F(LosePageTest, TheRestartRebuildsTheLevelAndWaitsForTheTap) {
  struct Case {
    int stations;
    const char* button;
  };
  StartProcess();
  // The stations decide the button: with none cleared there is no offer and the alternative
  // restarts, with one cleared the no-thanks button does. Both cases share a process, as the first
  // restart ends on the start page where the second begins.
  for (Case c : {Case{0, kLoseAlternative}, Case{1, kLoseNoThanks}}) {
    SCOPED_TRACE(c.button);
    TapToStart();
    for (int i = 0; i < c.stations; ++i) {
      Game().ChangeGameState(GameState::MoveToNextPreset);
      Game().ChangeGameState(GameState::Gameplay);
    }
    // Gives the character some XP first, so that the zero checked after the restart proves a
    // reset.
    Game().MainCharacter()->CollectXp(20);
    Lose();
    Engine::Ref<Tarnwick::Level> lost = Level();
    Click(c.button);
    EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
    EXPECT_NE(Level(), lost.get());
    EXPECT_EQ(Level()->CurrentPressetIndex(), 0);
    EXPECT_EQ(Character().XpForLevel(), 0) << "the level starts over";
    EXPECT_EQ(PrefsContainer::Level(), 0);
    EXPECT_FALSE(Shown("Canvas/Lose"));
  }
}

}  // namespace
}  // namespace GameTests
