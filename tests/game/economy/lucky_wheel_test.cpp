// The lucky wheel's draw in the running game: where a spin stops, how far
// it turns, and which segments carry the best reward.
#include "core/prefs/prefs_container.h"
#include "game/economy/gift_controller.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/flow/game_manager.h"
#include "platform/engine/random.h"
#include "tests/game/ui/pages_fixture.h"

#include <algorithm>
#include <set>
#include <vector>

namespace GameTests {
namespace {

using Tarnwick::RewardedGiftType;

class LuckyWheelTest : public PagesTest {
 protected:
  Tarnwick::LuckyWheelPage& Page() const { return *Game().LuckyWheelPage(); }
  Tarnwick::LuckyWheel& Wheel() const { return *Page().LuckyWheel(); }
  std::vector<int> BestSegments() const {
    std::vector<int> best;
    for (size_t i = 0; i < Page().Segments().size(); ++i)
      if (Page().Segments()[i]->RewardedGiftData().IsBestReward) best.push_back(int(i));
    return best;
  }
};

// Each spin turns its extra 36 segments and then to the drawn one; only the
// small chance lands on a best segment, and then exactly on one.
TEST_F(LuckyWheelTest, ASpinStopsWhereItsTurnEndsAndOnlyTheChanceLandsOnTheBestReward) {
  StartProcess();
  Page().gameObject()->SetActive(true);
  const std::vector<int> best = BestSegments();
  ASSERT_EQ(best.size(), 2u) << "two best segments, drawn apart";
  ASSERT_EQ(Wheel().Segments(), 12);
  Engine::Random::InitState(7);
  int onBest = 0;
  constexpr int kSpins = 400;
  for (int spin = 0; spin < kSpins; ++spin) {
    Wheel().RandomizeStartRotation();
    Wheel().Spin({});
    const int start = Wheel().StartSpeenIndex(), count = Wheel().SpeenCount(), stop = Wheel().StopIndex();
    EXPECT_EQ(stop, (count + 36 + start) % 12);
    EXPECT_FLOAT_EQ(Wheel().SpeenValue(), 30.0f * float(count + 36));
    if (std::find(best.begin(), best.end(), stop) == best.end()) continue;
    ++onBest;
    // Steered onto best segment b: the count is 12 + b - (36 + start) mod 12,
    // so from start 5 onto segment 2 it is 9 and the turn 45 segments.
    EXPECT_EQ(count, 12 + stop - (36 + start) % 12);
  }
  EXPECT_GT(onBest, 0);
  EXPECT_LT(onBest, kSpins / 10) << "5 % of the spins, and never by the ordinary draw";
  // The turn ends on the drawn segment.
  Wheel().RandomizeStartRotation();
  int stopped = -1;
  Wheel().Spin([&](int index) { stopped = index; });
  ASSERT_TRUE(RunUntil([&] { return stopped >= 0; }, 6 * 60));
  EXPECT_EQ(stopped, Wheel().StopIndex());
  EXPECT_FALSE(Wheel().IsSpinning());
}

TEST_F(LuckyWheelTest, WithEverySkinOpenTheBestSegmentsCarryTheSubstitute) {
  StartProcess();
  for (const auto& bow : Game().GiftController()->BowWithEffectDatas()) bow.SetOpen(Tarnwick::ChangeCondition::cheat_menu);
  for (const auto& hand : Game().GiftController()->HandGiftDatas()) hand.SetOpen(Tarnwick::ChangeCondition::cheat_menu);
  Page().gameObject()->SetActive(true);
  const std::vector<int> best = BestSegments();
  ASSERT_EQ(best.size(), 2u);
  for (int index : best) {
    const auto& reward = Page().Segments()[size_t(index)]->RewardedGiftData();
    EXPECT_EQ(reward.ChestRewardType, RewardedGiftType::Xp);
    EXPECT_EQ(reward.Xp, 500) << "the designers' substitute";
  }
}

// The lucky wheel button's badge shows while a spin can be paid for.
TEST_F(LuckyWheelTest, TheButtonsBadgeShowsWhileASpinIsReady) {
  StartProcess();
  EXPECT_TRUE(Shown("Canvas/TapToStart/LuckyWheelButton/Badge")) << "a rewarded advertisement is loaded";
}

TEST_F(LuckyWheelTest, WithoutAnAdvertisementTheButtonHasNoBadge) {
  NoRewardedAdvertisements();
  StartProcess();
  EXPECT_TRUE(Shown("Canvas/TapToStart/LuckyWheelButton"));
  EXPECT_FALSE(Shown("Canvas/TapToStart/LuckyWheelButton/Badge"));
}

}  // namespace
}  // namespace GameTests
