// The chests page and the lucky wheel met in play, by touch: the bot finds
// the third key in a level's cage and wins it, then the chests and the
// wheel are tapped where a finger would tap them.
#include "core/prefs/date_format.h"
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/chests_page.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/flow/game_manager.h"
#include "game/ui/fade_screen.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/world.h"
#include "platform/ui/graphic.h"
#include "tests/game/scenarios/scenario_fixture.h"

#include <cmath>
#include <string>

namespace ScenarioTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::GameState;
using Tarnwick::RewardedGiftType;

class MetaPagesTest : public ScenarioTest {
 protected:
  Engine::GameObject* Shown(const std::string& path) const { return Engine::World::Get().FindByPath(path, false); }
  bool Press(const std::string& path) {
    Engine::GameObject* object = Shown(path);
    const auto centre = object ? Headless::ButtonCentre(object) : std::nullopt;
    if (!centre) return false;
    Tap(centre->x, centre->y);
    Frames(1);
    return true;
  }
  // Today's daily reward taken, so that no page comes between the levels.
  void StartWithoutDailyReward() {
    StartProcess();
    Core::GameClock::Start(Core::LocalDateTime{std::chrono::sys_days{std::chrono::year{2027} / 3 / 1} + std::chrono::hours(11), 60});
    Game().DailyRewardManager()->ClaimLast(1);
  }
};

TEST_F(MetaPagesTest, TheThirdKeyOpensTheChestsPageWhereEachChestPaysWhatItShowsForAKey) {
  StartWithoutDailyReward();
  PrefsContainer::SetLootKey(2);
  StartBot(false);
  // The first level holds a guaranteed cage; the bot shoots it.
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Chests; }, 3 * kMinute)) << State();
  EXPECT_EQ(PrefsContainer::LootKey(), 3);
  EXPECT_EQ(PrefsContainer::Level(), 1) << "entering the chests page moves on to the next level";
  Frames(60);  // the chests pop up one after another
  const Tarnwick::ChestsPage& page = *Game().ChestsPage();
  ASSERT_EQ(page.Chests().size(), 9u);

  for (int chest = 1; chest <= 3; ++chest) {
    SCOPED_TRACE(chest);
    const int xp = PrefsContainer::XP(), keys = PrefsContainer::LootKey();
    const std::string at = "Canvas/Chests/Content/Chest" + std::to_string(chest);
    ASSERT_TRUE(Press(at + "/Open"));
    EXPECT_TRUE(page.Chests()[size_t(chest - 1)]->IsOpened());
    EXPECT_EQ(PrefsContainer::LootKey(), keys - 1);
    // An ordinary reward is experience; the panel of the chest shows what it paid.
    ASSERT_TRUE(Shown(at + "/Reward/Xp")) << "the chest shows its reward";
    const std::string shown = Shown(at + "/Reward/Xp/Count")->GetComponent<Engine::UI::Text>()->text();
    EXPECT_EQ(PrefsContainer::XP() - xp, std::stoi(shown));
    EXPECT_FALSE(Press(at + "/Open") && PrefsContainer::LootKey() != keys - 1) << "an open chest opens once";
  }
  EXPECT_EQ(PrefsContainer::LootKey(), 0);
  const int xp = PrefsContainer::XP();
  EXPECT_TRUE(Press("Canvas/Chests/Content/Chest4/Open"));
  EXPECT_EQ(PrefsContainer::XP(), xp) << "without a key a chest stays shut";
  EXPECT_FALSE(page.Chests()[3]->IsOpened());

  // More keys for an advertisement (granted at once in a development build), then no thanks.
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Chests/Rewarded") != nullptr; }, 60));
  EXPECT_EQ(Shown("Canvas/Chests/Rewarded/Count")->GetComponent<Engine::UI::Text>()->text(), "+3");
  ASSERT_TRUE(Press("Canvas/Chests/Rewarded"));
  EXPECT_EQ(PrefsContainer::LootKey(), 3);
  EXPECT_FALSE(Shown("Canvas/Chests/Rewarded"));
  for (int chest = 4; chest <= 6; ++chest) ASSERT_TRUE(Press("Canvas/Chests/Content/Chest" + std::to_string(chest) + "/Open"));
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/Chests/NoThanks") != nullptr; }, 400));
  EXPECT_EQ(Shown("Canvas/Chests/Rewarded/Count")->GetComponent<Engine::UI::Text>()->text(), "+2");
  Frames(20);  // it fades in
  ASSERT_TRUE(Press("Canvas/Chests/NoThanks"));
  ASSERT_TRUE(RunUntil([&] {
    return Game().GameState() == GameState::TapToPlay && !Game().FadeScreen()->gameObject()->activeSelf();
  }));
  EXPECT_EQ(PrefsContainer::Level(), 1) << "the way on does not move the level on again";
  EXPECT_FALSE(Game().ChestsPage()->gameObject()->activeSelf());
}

// The last chest left holds the page's best reward, whichever chest it is.
TEST_F(MetaPagesTest, TheLastChestOpenedHoldsTheBestReward) {
  StartWithoutDailyReward();
  PrefsContainer::SetLootKey(3);
  Game().ChangeGameState(GameState::Chests);
  Frames(60);
  Tarnwick::ChestsPage& page = *Game().ChestsPage();
  ASSERT_TRUE(page.BestReward().IsBestReward);
  ASSERT_EQ(page.BestReward().ChestRewardType, RewardedGiftType::RandomSkin) << "a fresh player has locked skins";
  const Tarnwick::GiftData* skin = page.BestReward().Gift;
  for (int chest = 9; chest >= 2; --chest) {
    PrefsContainer::SetLootKey(1);
    ASSERT_TRUE(Press("Canvas/Chests/Content/Chest" + std::to_string(chest) + "/Open"));
    EXPECT_FALSE(skin->IsOpened()) << "chest " << chest << " is not the last";
  }
  PrefsContainer::SetLootKey(1);
  ASSERT_TRUE(Press("Canvas/Chests/Content/Chest1/Open"));
  EXPECT_TRUE(skin->IsOpened()) << "the last chest, the first on the page, pays the best reward";
  EXPECT_TRUE(Shown("Canvas/Chests/Content/Chest1/Reward/Skin"));
}

// The wheel pays the segment that stops under the pointer.
TEST_F(MetaPagesTest, TheWheelPaysTheSegmentItStopsOn) {
  StartWithoutDailyReward();
  ASSERT_TRUE(Press("Canvas/TapToStart/LuckyWheelButton"));
  ASSERT_TRUE(Shown("Canvas/LuckyWheel"));
  EXPECT_TRUE(Shown("Canvas/TapToStart")) << "the start page waits under the wheel";
  EXPECT_FALSE(Shown("Canvas/LuckyWheel/TapToSpin"));
  ASSERT_TRUE(Press("Canvas/LuckyWheel/Rewarded"));  // granted at once in a development build
  ASSERT_TRUE(Press("Canvas/LuckyWheel/TapToSpin/Button"));
  const Tarnwick::LuckyWheelPage& page = *Game().LuckyWheelPage();
  const Tarnwick::LuckyWheel& wheel = *page.LuckyWheel();
  ASSERT_TRUE(wheel.IsSpinning());
  const int xp = PrefsContainer::XP();
  ASSERT_TRUE(RunUntil([&] { return !wheel.IsSpinning(); }, 6 * 60));
  const int stop = wheel.StopIndex();
  // The wheel's turn puts that segment under the pointer at the top.
  const float turn = wheel.transform()->localEulerAngles().z;
  const float segment = 360.0f / float(wheel.Segments());
  EXPECT_NEAR(std::remainder(turn - segment * float(stop), 360.0f), 0.0f, 0.5f);
  const Tarnwick::LuckyWheelSegment& stopped = *page.Segments()[size_t(stop)];
  if (stopped.RewardedGiftData().ChestRewardType == RewardedGiftType::Xp)
    EXPECT_EQ(PrefsContainer::XP() - xp, stopped.RewardedGiftData().Xp);
  else
    EXPECT_TRUE(stopped.RewardedGiftData().Gift->IsOpened());
  EXPECT_TRUE(stopped.IsPulsing());
  ASSERT_TRUE(RunUntil([&] { return Shown("Canvas/LuckyWheel/NoThanks") != nullptr; }, 400));
  Frames(20);
  ASSERT_TRUE(Press("Canvas/LuckyWheel/NoThanks"));
  EXPECT_FALSE(Shown("Canvas/LuckyWheel"));
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
}

}  // namespace
}  // namespace ScenarioTests
