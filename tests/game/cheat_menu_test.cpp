// The cheat menu of development builds, as start-up creates it and the play
// scene fills it.
#include "core/cheat/cheat_manager.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/daily_reward_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/services/rate_us.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

namespace GameTests {
namespace {

using Core::CheatManager;
using Core::PrefsContainer;
using Tarnwick::GameState;

class CheatMenuTest : public GameTest {
 protected:
  void WithCheatMenu() {
    WriteJson("prefabs/CheatMenu.json",
              {{"root", {{"name", "CheatMenu"}, {"components", {{{"type", "CheatManager"}}}}}}});
    nlohmann::json settings = ReadJson("Resources/Core/InitializeSettingsManager.json");
    settings["fields"]["CheatManager"] = true;
    settings["fields"]["IsIncludeCheatManagerInBuild"] = true;
    settings["fields"]["CheatManagerPrefab"] = "prefabs/CheatMenu";
    WriteJson("Resources/Core/InitializeSettingsManager.json", settings);
  }
  const CheatManager::Window& Window(const std::string& title) {
    for (const auto& w : CheatManager::Instance()->Windows())
      if (w.title == title) return w;
    ADD_FAILURE() << "no window " << title;
    static CheatManager::Window none;
    return none;
  }
  void Press(const std::string& window, const std::string& label) {
    for (const auto& e : Window(window).elements)
      if (e.label == label) return e.action();
    ADD_FAILURE() << "no button " << label << " in " << window;
  }
  std::vector<std::string> Labels(const std::string& window) {
    std::vector<std::string> out;
    for (const auto& e : Window(window).elements)
      out.push_back(e.kind == CheatManager::ElementKind::Space ? "space " + e.label : e.groupPath + "/" + e.label);
    return out;
  }
  void Key(const std::string& key) {
    Engine::Input::KeyDown(key);
    Frames(1);
    Engine::Input::KeyUp(key);
    Frames(1);
  }
};

TEST_F(CheatMenuTest, WithoutAMenuRegistrationsAreIgnored) {
  StartProcess();
  EXPECT_EQ(CheatManager::Instance(), nullptr);
  CheatManager::AddButton(
      "Level Manipulation", "", "Restart", [] { FAIL() << "never run"; }, "R");
  CheatManager::BuildCanvas();
  Key("R");
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
}

TEST_F(CheatMenuTest, ThePlaySceneFillsTheWindowsInRegistrationOrder) {
  WithCheatMenu();
  StartProcess();
  ASSERT_NE(CheatManager::Instance(), nullptr);
  std::vector<std::string> titles;
  for (const auto& w : CheatManager::Instance()->Windows()) titles.push_back(w.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Cheat Menu", "Loot Keys", "Level Manipulation", "XP", "Weapons"}));
  EXPECT_EQ(Labels("Cheat Menu"), (std::vector<std::string>{"/ClearDailyRewardDate", "/RateUs", "/Add super shoots",
                                                            "/Open all skins", "space 5"}));
  EXPECT_EQ(Labels("Level Manipulation"), (std::vector<std::string>{"/Restart (R)", "/Kill enemies (K)",
                                                                    "/Complete level", "/Next level", "space 5"}));
  EXPECT_EQ(Labels("XP"), (std::vector<std::string>{"XP/Add 100 XP for level", "XP/Add 1000 XP for level",
                                                    "XP/Add 100 total XP", "XP/Add 1000 total XP", "space 5"}));
  EXPECT_EQ(Labels("Weapons"), (std::vector<std::string>{"Weapons/Bow", "Weapons/Knife", "Weapons/Shuriken",
                                                         "Weapons/Gun", "space 5"}));
  EXPECT_EQ(CheatManager::Instance()->Hieractory()[3].second.front(), "XP/Add 100 XP for level.button");

  Game().SetGameState(GameState::Init);  // registers again: nothing doubles
  EXPECT_EQ(Labels("XP").size(), 5u);
}

TEST_F(CheatMenuTest, TheRestartHotkeyReportsAFailureThenRestarts) {
  WithCheatMenu();
  StartProcess();
  Tap(270, 480);
  Engine::Ref<Tarnwick::LevelBase> before = Game().LevelManager()->CurrentLevel().LevelBase();
  ClearTrace();
  Key("R");
  ASSERT_FALSE(Events("analytics").empty());
  EXPECT_EQ(Events("analytics").front()["name"], "progression_fail");
  EXPECT_EQ(States(), std::vector<std::string>{"TapToPlay"});
  EXPECT_FALSE(before) << "a new copy of the level";
  Key("K");  // the level-wide kill works on any level
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
}

TEST_F(CheatMenuTest, TheButtonsChangeTheStoredProgress) {
  WithCheatMenu();
  StartProcess();
  Press("XP", "Add 1000 total XP");
  Press("XP", "Add 100 total XP");
  EXPECT_EQ(PrefsContainer::XP(), 1100);
  Press("XP", "Add 100 XP for level");
  EXPECT_EQ(Game().MainCharacter()->XpForLevel(), 100);

  Press("Cheat Menu", "Add super shoots");
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 3);
  Press("Loot Keys", "Add key");
  Press("Loot Keys", "Add key");
  Press("Loot Keys", "Remove key");
  EXPECT_EQ(PrefsContainer::LootKey(), 1);

  // Five bows and three hands of the scene are random unlocks; each flips
  // the offered kind, eight times in all.
  Press("Cheat Menu", "Open all skins");
  auto& store = Engine::Prefs::Store();
  for (const char* key : {"IsOpennedFreeseBow", "IsOpennedElectroBow", "IsOpennedCupidBow", "IsOpennedPoisonBow",
                          "IsOpennedNANOBow", "IsOpennedDeadpoolHand", "IsOpennedLizardHand", "IsOpennedButlerHand"})
    EXPECT_EQ(store.GetInt(key, 0), 1) << key;
  EXPECT_FALSE(store.HasKey("IsOpennedDefaultBow")) << "a forced skin is always open and stores nothing";
  EXPECT_EQ(store.GetInt("IsOpennedDailyHunterBow", 0), 1) << "daily skins open under their own keys";
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 0);

  // Forgetting the last claim makes the next calendar day due at once.
  Game().DailyRewardManager()->ClaimLast(1);
  ASSERT_FALSE(Game().DailyRewardManager()->GetClaimingDataIndex()) << "claimed today";
  Press("Cheat Menu", "ClearDailyRewardDate");
  EXPECT_EQ(PrefsContainer::LastDateClaimDailyReward(), "");
  EXPECT_EQ(Game().DailyRewardManager()->GetClaimingDataIndex(), 1) << "the calendar is not set back";
  Press("Cheat Menu", "RateUs");
  EXPECT_TRUE(Game().RateUs()->gameObject()->activeSelf());

  // Each weapon kind of the scene goes into the hand, the others away.
  Tarnwick::MainCharacter& character = *Game().MainCharacter();
  for (const char* kind : {"Knife", "Shuriken", "Gun", "Bow"}) {
    SCOPED_TRACE(kind);
    Press("Weapons", kind);
    for (const auto& selector : character.WeaponSelectors()) {
      const bool held = Engine::EnumName(selector.WeaponType) == kind;
      EXPECT_EQ(selector.Hands->gameObject()->activeSelf(), held) << Engine::EnumName(selector.WeaponType);
      if (held) {
        EXPECT_EQ(character.CharacterWeapon(), selector.CharacterWeapon.get());
      }
    }
  }

  Press("Level Manipulation", "Complete level");
  EXPECT_EQ(Game().GameState(), GameState::Win);
  Press("Level Manipulation", "Next level");
  ASSERT_TRUE(RunUntil([] { return PrefsContainer::Level() == 1; }, 60));
}

}  // namespace
}  // namespace GameTests
