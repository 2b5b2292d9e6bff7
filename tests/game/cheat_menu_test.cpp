// The cheat menu of development builds, as start-up creates it and the play
// scene fills it.
#include "core/cheat/cheat_manager.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/daily_reward_manager.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/services/rate_us.h"
#include "platform/engine/build.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

#include <sstream>

namespace GameTests {
namespace {

using Core::CheatManager;
using Core::PrefsContainer;
using Tarnwick::GameState;

// Starts the game with the cheat menu and reads the windows, groups and buttons from the scene
// objects built for them, so the tests check what is really on screen and not just what was
// registered.
class CheatMenuTest : public GameTest {
 protected:
  // Rewrites the settings that start-up reads, so it has to be called before StartProcess.
  void SwitchMenu(bool on, bool includeInBuild = false) {
    nlohmann::json settings = ReadJson("Resources/Core/InitializeSettingsManager.json");
    settings["fields"]["CheatManager"] = on;
    settings["fields"]["IsIncludeCheatManagerInBuild"] = includeInBuild;
    WriteJson("Resources/Core/InitializeSettingsManager.json", settings);
  }
  Core::Cheat::Window* Window(const std::string& title) {
    // Needs an existing menu, since Instance() is used unchecked. A missing title records a
    // failure and returns null without ending the test, so callers check the result.
    for (const auto& w : CheatManager::Instance()->Windows())
      if (w && w->Title() == title) return w.get();
    ADD_FAILURE() << "no window " << title;
    return nullptr;
  }
  Core::Cheat::Button* ButtonIn(const std::string& window, const std::string& text) {
    Core::Cheat::Window* w = Window(window);
    if (!w) return nullptr;
    // Passing true includes inactive objects, so buttons are found while the menu is closed. The
    // text has to match in full, with any hotkey suffix, as in "Restart (R)", and the first match
    // wins.
    for (auto* b : w->gameObject()->GetComponentsInChildren<Core::Cheat::Button>(true))
      if (b->Text() == text) return b;
    ADD_FAILURE() << "no button " << text << " in " << window;
    return nullptr;
  }
  // Calls the button directly, without pointer input, so neither the menu nor the window has to be
  // open.
  void Press(const std::string& window, const std::string& text) {
    if (Core::Cheat::Button* b = ButtonIn(window, text)) b->Press();
  }
  // The window's elements in order as "group path/text" ("space N" for a
  // space), read from the built objects.
  std::vector<std::string> Labels(const std::string& window) {
    std::vector<std::string> out;
    if (Core::Cheat::Window* w = Window(window)) Collect(w->transform()->Find("Body"), out);
    return out;
  }
  // Walks depth first in child order. A group is not listed itself; its own "Body" is walked in
  // its place, so its elements appear where the group stands.
  void Collect(Engine::Transform* body, std::vector<std::string>& out) {
    for (Engine::Transform* child : body->children()) {
      Engine::GameObject* go = child->gameObject();
      if (go->GetComponent<Core::Cheat::Group>()) {
        Collect(child->Find("Body"), out);
      } else if (auto* b = go->GetComponent<Core::Cheat::Button>()) {
        // A button's parent is a "Body", and the parent of that is either a group or the window.
        // The window has no Group, so its path is empty and the label starts with a bare slash:
        // "/Restart (R)" against "/XP/Add 100 XP for level".
        auto* group = child->parent()->parent()->gameObject()->GetComponent<Core::Cheat::Group>();
        out.push_back((group ? group->Path() : "") + "/" + b->Text());
      } else if (auto* space = go->GetComponent<Core::Cheat::Space>()) {
        // A stream prints 5 as "5" and 2.5 as "2.5", where std::to_string would pad with zeros.
        std::ostringstream height;
        height << space->Height();
        out.push_back("space " + height.str());
      } else if (auto* title = go->GetComponent<Core::Cheat::Title>()) {
        out.push_back("title " + title->Text());
      }
    }
  }
  // The key is down for one frame and up for the next, so that a later call counts as a new press.
  void Key(const std::string& key) {
    Engine::Input::KeyDown(key);
    Frames(1);
    Engine::Input::KeyUp(key);
    Frames(1);
  }
};

TEST_F(CheatMenuTest, WithoutAMenuRegistrationsAreIgnored) {
  SwitchMenu(false);
  StartProcess();
  EXPECT_EQ(CheatManager::Instance(), nullptr);
  // With no instance the static calls do nothing. The callback fails the test if the R key below
  // still reaches it.
  CheatManager::AddButton(
      "Level Manipulation", "", "Restart", [] { FAIL() << "never run"; }, "R");
  CheatManager::BuildCanvas();
  Key("R");
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
}

TEST_F(CheatMenuTest, ThePlaySceneFillsTheWindowsInRegistrationOrder) {
  StartProcess();
  ASSERT_NE(CheatManager::Instance(), nullptr);
  std::vector<std::string> titles;
  for (const auto& w : CheatManager::Instance()->Windows()) titles.push_back(w->Title());
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Cheat Menu", "Loot Keys", "Level Manipulation", "XP", "Weapons", "Enemies"}));
  // The build adds the links itself: the root ends with a space of 5 and one ">>" button for each
  // other window, and the others end with the same space and a "<<" button back to the root.
  EXPECT_EQ(
      Labels("Cheat Menu"),
      (std::vector<std::string>{"/ClearDailyRewardDate", "/RateUs", "/Add super shoots", "/Open all skins",
                                "space 5", "/Loot Keys>>", "/Level Manipulation>>", "/XP>>", "/Weapons>>",
                                "/Enemies>>"}));
  EXPECT_EQ(Labels("Level Manipulation"),
            (std::vector<std::string>{"/Restart (R)", "/Kill enemies (K)", "/Complete level", "/Next level",
                                      "space 5", "/<<Cheat Menu"}));
  EXPECT_EQ(Labels("XP"), (std::vector<std::string>{"/XP/Add 100 XP for level", "/XP/Add 1000 XP for level",
                                                    "/XP/Add 100 total XP", "/XP/Add 1000 total XP",
                                                    "space 5", "/<<Cheat Menu"}));
  EXPECT_EQ(Labels("Weapons"),
            (std::vector<std::string>{"/Weapons/Bow", "/Weapons/Knife", "/Weapons/Shuriken", "/Weapons/Gun",
                                      "space 5", "/<<Cheat Menu"}));
  EXPECT_EQ(Labels("Enemies"), (std::vector<std::string>{"/Looks/Nan", "/Looks/Stickman", "/Looks/Terminator",
                                                         "space 5", "/<<Cheat Menu"}));
  // Entry 3 is the XP window, counting from 0 in the order of the titles above. This list keeps
  // the group path as it was registered, without the leading slash that Labels shows.
  EXPECT_EQ(CheatManager::Instance()->Hieractory()[3].second.front(), "XP/Add 100 XP for level.button");

  Game().SetGameState(GameState::Init);  // registers and builds again: nothing doubles
  // Four buttons, the space and the link back make 6.
  EXPECT_EQ(Labels("XP").size(), 6u);
  Engine::Transform* canvas = Window("XP")->transform()->parent();
  // Counting under the canvas, inactive windows included, shows that the rebuild left no old
  // window objects behind.
  EXPECT_EQ(canvas->gameObject()->GetComponentsInChildren<Core::Cheat::Window>(true).size(), 6u);
}

TEST_F(CheatMenuTest, TheRestartHotkeyReportsAFailureThenRestarts) {
  StartProcess();
  Tap(270, 480);
  // The Ref turns false when this copy of the level is destroyed, which tells a real reload from a
  // mere change of state.
  Engine::Ref<Tarnwick::LevelBase> before = Game().LevelManager()->CurrentLevel().LevelBase();
  // Drops what start-up and the tap recorded, so the first event and the only state below come
  // from the key.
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
  StartProcess();
  Press("XP", "Add 1000 total XP");
  Press("XP", "Add 100 total XP");
  EXPECT_EQ(PrefsContainer::XP(), 1100);
  // Experience for the level is counted apart from the stored total, which the two presses before
  // brought to 1100.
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
  // Eight flips are an even number, so the offered kind is back at 0.
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 0);

  // Forgetting the last claim makes the next calendar day due at once.
  Game().DailyRewardManager()->ClaimLast(1);
  // An empty result means that no reward is due.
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
    // Looks at every selector after each press, so a weapon left active from the previous round
    // would be noticed.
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
  // The stored level may change some frames after the press, so the test waits for it up to a
  // limit.
  ASSERT_TRUE(RunUntil([] { return PrefsContainer::Level() == 1; }, 60));
}

TEST_F(CheatMenuTest, EscapeOrTheRightButtonOpensTheRootAndTheWindowsLeadToEachOther) {
  StartProcess();
  CheatManager& menu = *CheatManager::Instance();
  auto shown = [&] {
    std::vector<std::string> titles;
    for (const auto& w : menu.Windows())
      if (w->gameObject()->activeInHierarchy()) titles.push_back(w->Title());
    return titles;
  };
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_TRUE(shown().empty()) << "the menu starts closed";
  Key("Escape");
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(shown(), std::vector<std::string>{"Cheat Menu"});
  Press("Cheat Menu", "XP>>");
  EXPECT_EQ(shown(), std::vector<std::string>{"XP"});
  Press("XP", "<<Cheat Menu");
  EXPECT_EQ(shown(), std::vector<std::string>{"Cheat Menu"});
  // Leaves the root first, so that Escape is seen to close the whole menu from an inner window,
  // and the later reopening has to return to the root and not to this window.
  Press("Cheat Menu", "Level Manipulation>>");
  Key("Escape");
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_TRUE(shown().empty());

  // The right button opens it again on the root; so does closing by the
  // dimmed background and reopening.
  Engine::Input::PointerDown({10, 10}, 1);
  Frames(1);
  Engine::Input::PointerUp({10, 10}, 1);
  Frames(1);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(shown(), std::vector<std::string>{"Cheat Menu"});
}

TEST_F(CheatMenuTest, ElementsGoIntoNestedGroupsAndTitlesFollowASpace) {
  StartProcess();
  // The arguments are window, group path and text. A title puts a space of 3 before itself, and an
  // empty path places the element directly in the window.
  CheatManager::AddTitle("Tools", "", "Tools");
  CheatManager::AddButton("Tools", "A/B", "Deep", [] {});
  CheatManager::AddButton("Tools", "A", "Shallow", [] {});
  CheatManager::AddSpace("Tools", "", 2.5f);
  CheatManager::AddButton("Tools", "", "Loose", [] {});
  // Registering after start-up only adds to the list; the objects for the new window come with
  // this build.
  CheatManager::BuildCanvas();
  // The list is flat and in registration order, each entry being the path, a slash, the name and
  // the kind. The new window is the last one.
  EXPECT_EQ(CheatManager::Instance()->Hieractory().back().second,
            (std::vector<std::string>{"/3.space", "/Tools.title", "A/B/Deep.button", "A/Shallow.button",
                                      "/2.5.space", "/Loose.button"}));
  // Group /A holds group /A/B (made first, so it comes first) and then Shallow.
  EXPECT_EQ(Labels("Tools"), (std::vector<std::string>{"space 3", "title Tools", "/A/B/Deep", "/A/Shallow",
                                                       "space 2.5", "/Loose", "space 5", "/<<Cheat Menu"}));
  Core::Cheat::Button* deep = ButtonIn("Tools", "Deep");
  ASSERT_NE(deep, nullptr);
  // From the button upwards come the body of B, B, the body of A and then A, so two steps reach B
  // and four reach A.
  EXPECT_EQ(deep->transform()->parent()->parent()->gameObject()->name(), "B");
  EXPECT_EQ(deep->transform()->parent()->parent()->parent()->parent()->gameObject()->name(), "A");
}

TEST_F(CheatMenuTest, AReleaseBuildHasAMenuOnlyWhenTheSettingsIncludeIt) {
  // The flag is global to the process, so it is put back at the end for the tests that run later.
  const bool wasDevelopment = Engine::Build::isDevelopment;
  for (bool include : {false, true}) {
    SCOPED_TRACE(include);
    Engine::Build::isDevelopment = false;
    // The menu is switched on in both rounds, so the include setting alone decides.
    SwitchMenu(true, include);
    StartProcess();
    EXPECT_EQ(CheatManager::Instance() != nullptr, include);
    // Passing true finds the object although the menu starts closed.
    EXPECT_EQ(Engine::World::Get().FindByPath("CheatMenu(Clone)", true) != nullptr, include);
    EndProcess();
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so a failed one does not skip
  // this line.
  Engine::Build::isDevelopment = wasDevelopment;
}

}  // namespace
}  // namespace GameTests
