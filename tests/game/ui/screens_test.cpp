// The gameplay screens in the running game: the play scene from the game's
// own content, started the way the headless host starts it.
#include "core/pools/pool.h"
#include "core/prefs/prefs_container.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/level_progression.h"
#include "game/ui/tap_to_start.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/world.h"
#include "tests/game/game_fixture.h"

#include <string>

namespace GameTests {
namespace {

using Tarnwick::GameState;

class ScreensTest : public GameTest {
 protected:
  Engine::GameObject* Find(const std::string& path) const {
    return Engine::World::Get().FindByPath(path);
  }
  Tarnwick::LevelProgression* Strip() const {
    Engine::GameObject* page = Game().TapToStart()->gameObject();
    return page->GetComponentInChildren<Tarnwick::LevelProgression>(true);
  }
  // The strip's laid-out elements, by the name of the template they copy.
  std::vector<std::string> StripElements() const {
    std::vector<std::string> names;
    Engine::Transform* parent = Find("Canvas/TapToStart/Progression/Elements")->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
      const std::string& name = parent->GetChild(i)->gameObject()->name();
      names.push_back(name.substr(0, name.rfind('_')));
    }
    return names;
  }
  // A process whose stored level index is `index`.
  void StartOnLevel(int index) {
    StartProcess();
    Core::PrefsContainer::SetLevel(index);
    EndProcess();
    StartProcess();
  }
  void Click(const std::string& path) {
    auto centre = Headless::ButtonCentre(Find(path));
    ASSERT_TRUE(centre) << path << " is a button on screen";
    Tap(centre->x, centre->y);
  }
  void ClickTap() { Click("Canvas/TapToStart/Tap"); }
};

TEST_F(ScreensTest, AClickOnTheStartPagesTapAreaEntersGameplay) {
  StartProcess();
  ClickTap();
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_FALSE(Game().TapToStart()->gameObject()->activeSelf());
}

TEST_F(ScreensTest, TheGameplayPageNamesTheLevelCountingFromOne) {
  // Index 0 must read as level 1 and index 3 as level 4.
  for (int index : {0, 3}) {
    StartOnLevel(index);
    ClickTap();
    EXPECT_EQ(Find("Canvas/Gameplay/Level")->GetComponent<Engine::UI::Text>()->text(),
              "关卡 " + std::to_string(index + 1));
    EndProcess();
  }
}

TEST_F(ScreensTest, CollectedExperienceFliesACoinIntoTheCounter) {
  StartProcess();
  ClickTap();
  const auto flying = [&] {
    int count = 0;
    for (int i = 1; i <= 5; ++i)
      count += Find("Canvas/Gameplay/CoinFlight/Coin " + std::to_string(i))->activeSelf();
    return count;
  };
  EXPECT_EQ(flying(), 0);
  Game().GameplayPage()->SetXpForLevel(10, true);
  Game().GameplayPage()->SetXpForLevel(20, true);
  EXPECT_EQ(flying(), 2) << "one coin a collection";
  Game().GameplayPage()->SetXpForLevel(20, false);
  EXPECT_EQ(flying(), 2) << "a counter set without animation flies none";
  const Engine::Vector3 counter = Find("Canvas/Gameplay/Xp/Coin")->transform()->position();
  Frames(20);
  EXPECT_EQ(flying(), 2) << "still on their way";
  Frames(20);
  EXPECT_EQ(flying(), 0) << "arrived in under a second";
  EXPECT_EQ(Find("Canvas/Gameplay/CoinFlight/Coin 1")->transform()->position(), counter) << "where the counter's coin is";
}

TEST_F(ScreensTest, TheStripShowsTheCurrentGroupAndItsFill) {
  // The first group holds three levels with fills 0, 0.33, 0.66, 1; the
  // second seven (a bonus level among them, the first chase last) with 0,
  // 0.14, 0.29, 0.43, 0.57, 0.71, 0.86, 1.
  struct Case {
    int level;
    float fill;
    size_t levels;
  };
  for (const Case& c : {Case{0, 0, 3}, Case{2, 0.66f, 3}, Case{4, 0.14f, 7}}) {
    StartOnLevel(c.level);
    EXPECT_FLOAT_EQ(Strip()->Fill(), c.fill) << "level " << c.level;
    std::vector<std::string> expected;
    for (size_t i = 0; i < c.levels; ++i) {
      expected.insert(expected.end(), {"Pooled_Background", "Pooled_Icon"});
      if (i + 1 < c.levels) expected.push_back("Pooled_Connector");
    }
    EXPECT_EQ(StripElements(), expected) << "level " << c.level;
    EndProcess();
  }
}

// A rebuild would hand the same copies out again in the same order, so the
// elements' returns to their pools are what tells a kept strip from a
// rebuilt one.
TEST_F(ScreensTest, ARestartInTheSameGroupKeepsTheStripsElements) {
  StartProcess();
  Engine::Transform* parent = Find("Canvas/TapToStart/Progression/Elements")->transform();
  std::vector<Engine::Transform*> before;
  int returned = 0;
  for (int i = 0; i < parent->childCount(); ++i) {
    before.push_back(parent->GetChild(i));
    auto* element = parent->GetChild(i)->gameObject()->GetComponent<Core::PoolableElement>();
    ASSERT_TRUE(element) << "a pooled copy";
    element->OnReturned.Subscribe([&returned] { ++returned; });
  }
  ASSERT_FALSE(before.empty());
  // Each restart comes from play, so the start page is shown again and refreshed.
  for (int restart = 0; restart < 2; ++restart) {
    ClickTap();
    ASSERT_FALSE(Game().TapToStart()->gameObject()->activeSelf());
    Game().RestartLevel();
    ASSERT_TRUE(Game().TapToStart()->gameObject()->activeSelf());
  }
  std::vector<Engine::Transform*> after;
  for (int i = 0; i < parent->childCount(); ++i) after.push_back(parent->GetChild(i));
  EXPECT_EQ(after, before);
  EXPECT_EQ(returned, 0) << "no element went back to its pool";
}

TEST_F(ScreensTest, TheDailyRewardButtonIsOfferedFromItsLevelOn) {
  // The two indexes on either side of the limit: hidden at 4, offered at 5.
  for (int index : {4, 5}) {
    StartOnLevel(index);
    EXPECT_EQ(Find("Canvas/TapToStart/DailyRewardButton")->activeSelf(), index >= 5) << "level " << index;
    EndProcess();
  }
}

// The due reward opens the page by itself; once it is claimed the page,
// opened by hand, offers the way back, and the level starts from there.
TEST_F(ScreensTest, TheDailyRewardPageReturnsToTheStartPageAndTheLevelStarts) {
  StartOnLevel(5);
  ASSERT_TRUE(Find("Canvas/DailyReward")->activeSelf());
  Click("Canvas/DailyReward/Claim");
  ASSERT_TRUE(Game().TapToStart()->gameObject()->activeSelf());
  Click("Canvas/TapToStart/DailyRewardButton");
  ASSERT_TRUE(Find("Canvas/DailyReward")->activeSelf());
  ASSERT_FALSE(Game().TapToStart()->gameObject()->activeSelf());
  Click("Canvas/DailyReward/Return");
  EXPECT_FALSE(Find("Canvas/DailyReward")->activeSelf());
  ClickTap();
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
}

}  // namespace
}  // namespace GameTests
