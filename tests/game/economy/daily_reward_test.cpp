// The daily reward in the running game, played by taps on its page with the
// game clock placed and moved on: one claim per calendar day, the year's
// turn, the doubled experience day, the skins day, and the page opening by
// itself from its level on.
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/daily_reward_page.h"
#include "game/economy/gift_controller.h"
#include "game/ui/tap_to_start.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_table.h"
#include "tests/game/ui/pages_fixture.h"

#include <chrono>
#include <string>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using namespace std::chrono;

// Plays the daily reward through its real page: a test starts the game, places the clock, brings
// up the start page and taps buttons by their scene paths. Results are read back from the stored
// prefs and from which objects are shown. The game clock and the stored day index are the shared
// state. A change to either is followed by BackToStartPage, because whether a day is due shows in
// the page opening by itself at that point.
constexpr const char* kClaim = "Canvas/DailyReward/Claim";
constexpr const char* kDouble = "Canvas/DailyReward/Double";
constexpr const char* kReturn = "Canvas/DailyReward/Return";
constexpr const char* kDailyButton = "Canvas/TapToStart/DailyRewardButton";
// The first level whose start page offers the daily reward.
constexpr int kDailyLevel = 5;

// Takes the time as read on a local clock and stores the instant without its offset. With the
// default of 60, 30 December 09:00 becomes 08:00 plus an offset of 60 minutes, from which local()
// gives 09:00 back.
Core::LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int offsetMinutes = 60) {
  const auto local = sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi);
  return {time_point_cast<Core::Ticks>(local) - minutes(offsetMinutes), offsetMinutes};
}

class DailyRewardTest : public PagesTest {
 protected:
  // At the start page of the daily reward level, the clock at `now`.
  void StartAt(const Core::LocalDateTime& now) {
    StartProcess();
    // The clock is placed after the process starts and before the start page shows, so that the
    // page's decision is already made at `now`.
    Core::GameClock::Start(now);
    BackToStartPage();
  }
  // The start page shown anew, as after a level, which hid it and the daily page.
  void BackToStartPage() {
    // Both pages are put away first, so that PlayLevel shows the start page afresh and a page left
    // open from before cannot pass for one that opened by itself.
    Game().TapToStart()->gameObject()->SetActive(false);
    Game().DailyRewardPage()->gameObject()->SetActive(false);
    PlayLevel(kDailyLevel);
    Frames(1);
  }
  bool PageShown() const { return Game().DailyRewardPage()->gameObject()->activeInHierarchy(); }
  bool StartPageShown() const { return Game().TapToStart()->gameObject()->activeInHierarchy(); }
  const Tarnwick::DailyRewardElement& Day(int index) const {
    return *Game().DailyRewardPage()->Elements().at(size_t(index));
  }
  // Indices count from 0 and the scene's day objects from 1: Claimed(0) looks at Day1.
  bool Claimed(int index) const { return Shown("Canvas/DailyReward/Days/Day" + std::to_string(index + 1) + "/Claimed"); }
  bool Highlighted(int index) const {
    return Shown("Canvas/DailyReward/Days/Day" + std::to_string(index + 1) + "/Highlight");
  }
  // Claims with the plain button: the experience it added.
  int ClaimOnce() {
    // Taken before the tap, so the result is a difference: a day of skins gives 0 whatever
    // experience was stored before.
    const int xp = PrefsContainer::XP();
    Click(kClaim);
    Frames(1);
    return PrefsContainer::XP() - xp;
  }
};

TEST_F(DailyRewardTest, EachDayShowsItsNumberAndReward) {
  StartProcess();
  ASSERT_EQ(Game().DailyRewardPage()->Elements().size(), size_t(Game().DailyRewardManager()->DaysCount()));
  ASSERT_EQ(Game().DailyRewardManager()->DaysCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    const std::string day = "Canvas/DailyReward/Days/Day" + std::to_string(i + 1);
    const Tarnwick::DailyRewardData data = Game().DailyRewardManager()->GetData(i);
    Game().DailyRewardPage()->gameObject()->SetActive(true);
    EXPECT_EQ(TextAt(day + "/Day"), "天 " + std::to_string(i + 1));
    EXPECT_EQ(TextAt(day + "/Reward"),
              data.RewardType == Tarnwick::DailyRewardType::Xp ? std::to_string(data.XpCount)
                                                                 : Engine::Texts::Get(data.RewardText));
  }
  // The days have indices 0 to 6, so 7 is the first one past the end and must still give a record.
  EXPECT_EQ(Game().DailyRewardManager()->GetData(7).XpCount, 0) << "past the calendar an empty day";
}

// The daily reward button's badge tells of a due claim, and goes with it.
TEST_F(DailyRewardTest, TheButtonsBadgeShowsWhileAClaimIsDue) {
  const std::string badge = std::string(kDailyButton) + "/Badge";
  StartAt(At(2027, 3, 1, 9, 0));
  ASSERT_TRUE(PageShown());
  // The daily page hides the start page that holds the button, so the badge's own flag is read
  // here; Shown would be false for the hidden parent alone.
  EXPECT_TRUE(Engine::World::Get().FindByPath(badge, true)->activeSelf()) << "day 1 is due";
  ClaimOnce();
  ASSERT_TRUE(StartPageShown());
  // The start page was just checked to be up, so a hidden badge here can only be the badge's own
  // doing.
  EXPECT_FALSE(Shown(badge)) << "claimed: nothing new";
  Core::GameClock::Advance(hours(24));
  BackToStartPage();
  EXPECT_TRUE(Engine::World::Get().FindByPath(badge, true)->activeSelf()) << "the next day is due";
}

TEST_F(DailyRewardTest, OneClaimPerCalendarDayAcrossMidnightAndTheYearsTurn) {
  // Starting on 30 December puts the three claims on 30 December, 31 December and 1 January.
  StartAt(At(2026, 12, 30, 9, 0));
  ASSERT_TRUE(PageShown()) << "day 1 is due at first launch";
  EXPECT_FALSE(StartPageShown());
  EXPECT_TRUE(Highlighted(0));
  EXPECT_TRUE(Shown(kDouble)) << "an experience day can be doubled";
  EXPECT_FALSE(Shown(kReturn)) << "a due claim is taken";
  EXPECT_EQ(ClaimOnce(), Game().DailyRewardManager()->GetData(0).XpCount);
  EXPECT_EQ(PrefsContainer::DailyRewardIndex(), 1);
  EXPECT_TRUE(StartPageShown());
  EXPECT_FALSE(PageShown());
  const auto stored = Core::DateFormat::Read(PrefsContainer::LastDateClaimDailyReward());
  ASSERT_TRUE(stored);
  // Compared by the minute, because frames have run between placing the clock and storing the
  // claim.
  EXPECT_EQ(floor<minutes>(stored->local()), floor<minutes>(At(2026, 12, 30, 9, 0).local()));

  // Later that day: refused, and the page opened by hand offers only the way back.
  Core::GameClock::Advance(hours(14) + minutes(59));  // 23:59
  // 09:00 plus 14:59 is 23:59, still the date of the claim.
  BackToStartPage();
  EXPECT_FALSE(PageShown());
  Click(kDailyButton);
  ASSERT_TRUE(PageShown());
  EXPECT_TRUE(Claimed(0));
  EXPECT_FALSE(Highlighted(0) || Highlighted(1));
  EXPECT_FALSE(Shown(kClaim));
  EXPECT_FALSE(Shown(kDouble));
  Click(kReturn);
  Frames(1);
  EXPECT_TRUE(StartPageShown());
  EXPECT_EQ(PrefsContainer::DailyRewardIndex(), 1);

  // A minute past midnight, on 31 December, the next day is due; on 1 January the one after.
  Core::GameClock::Advance(minutes(2));
  // 23:59 plus two minutes is 00:01 on 31 December. Barely 15 hours have passed since the claim,
  // so it is the date that counts and not a span of 24 hours.
  BackToStartPage();
  ASSERT_TRUE(PageShown());
  EXPECT_TRUE(Highlighted(1));
  EXPECT_GT(ClaimOnce(), 0);
  Core::GameClock::Advance(hours(23) + minutes(59));  // 1 January, 00:00
  // A comparison of day and month without the year would put 1 January before 31 December and
  // refuse this claim.
  BackToStartPage();
  ASSERT_TRUE(PageShown()) << "a later year is a later date";
  EXPECT_TRUE(Highlighted(2));
  // Tapped directly and judged by the index, so the test holds whatever kind of reward the third
  // day gives.
  Click(kClaim);
  Frames(1);
  EXPECT_EQ(PrefsContainer::DailyRewardIndex(), 3);
}

TEST_F(DailyRewardTest, TheAdvertisementDoublesTheDaysExperience) {
  StartAt(At(2027, 3, 1, 12, 0));
  const int xp = PrefsContainer::XP();
  ASSERT_TRUE(PageShown());
  Click(kDouble);  // a development build rewards at once
  Frames(1);
  EXPECT_EQ(PrefsContainer::XP(), xp + 2 * Game().DailyRewardManager()->GetData(0).XpCount);
  // Doubling is still one claim: the index moves by one day, not two.
  EXPECT_EQ(PrefsContainer::DailyRewardIndex(), 1);
  EXPECT_FALSE(PageShown());
}

TEST_F(DailyRewardTest, ASkinsDayOpensAndEquipsTheBowAndTheHands) {
  PrefsContainer::SetDailyRewardIndex(0);
  StartAt(At(2027, 3, 1, 12, 0));
  // The skins day is searched for instead of fixed by number, so the calendar can be reordered
  // without changing this test.
  int skinsDay = 0;
  while (Game().DailyRewardManager()->GetData(skinsDay).RewardType != Tarnwick::DailyRewardType::Skins) ++skinsDay;
  ASSERT_LT(skinsDay, 7);
  // Nothing has been claimed yet, so moving the index alone makes the skins day the one due when
  // the start page returns.
  PrefsContainer::SetDailyRewardIndex(skinsDay);
  BackToStartPage();
  ASSERT_TRUE(PageShown());
  EXPECT_FALSE(Shown(kDouble)) << "only experience is doubled";
  const Tarnwick::DailyRewardData day = Game().DailyRewardManager()->GetData(skinsDay);
  const int xp = PrefsContainer::XP();
  EXPECT_EQ(ClaimOnce(), 0);
  EXPECT_EQ(PrefsContainer::XP(), xp);
  const auto* bow = Game().GiftController()->SelectedBowEffectData();
  const auto* hands = Game().GiftController()->SelectedHandGiftData();
  ASSERT_TRUE(bow && hands);
  // Pointers are compared: the selected skin must be the very table record that the day's effect
  // leads to.
  EXPECT_EQ(bow, Game().GiftController()->GetBowData(day.Bow));
  EXPECT_EQ(hands, Game().GiftController()->GetHandData(day.Hands));
  EXPECT_TRUE(bow->IsOpened());
  EXPECT_TRUE(hands->IsOpened());
  EXPECT_EQ(Engine::Prefs::Store().GetInt("IsOpennedDaily" + bow->DailySaveKey, 0), 1);
}

TEST_F(DailyRewardTest, TheButtonAndThePageWaitForTheirLevelAndTheCalendarRunsOnce) {
  StartProcess();
  // StartAt is not used because it would go straight to the daily level; this needs the level
  // before it, 4.
  Core::GameClock::Start(At(2027, 3, 1, 12, 0));
  Game().TapToStart()->gameObject()->SetActive(false);
  PlayLevel(kDailyLevel - 1);
  Frames(1);
  EXPECT_FALSE(Shown(kDailyButton));
  EXPECT_FALSE(PageShown()) << "due, but not offered before its level";

  // Seven is one past the last index, 6: the state after the whole calendar has been claimed.
  PrefsContainer::SetDailyRewardIndex(7);
  BackToStartPage();
  EXPECT_TRUE(Shown(kDailyButton));
  EXPECT_FALSE(PageShown()) << "past the last day nothing is due";
  Click(kDailyButton);
  EXPECT_TRUE(Shown(kReturn));
  EXPECT_FALSE(Shown(kClaim));
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(Claimed(i));
}

TEST_F(DailyRewardTest, AClockSetBackBlocksClaimingUntilTheLastClaimsDateHasPassed) {
  StartAt(At(2027, 3, 10, 12, 0));
  ClaimOnce();
  // 10 March 12:00 becomes 7 March 12:00. The date differs from that of the claim but is earlier,
  // so nothing is due.
  Core::GameClock::Advance(-hours(24 * 3));
  BackToStartPage();
  EXPECT_FALSE(PageShown());
  // Three days bring the clock back to 10 March 12:00 and twelve hours more to midnight, the first
  // moment of a date later than the claim's.
  Core::GameClock::Advance(hours(24 * 3) + hours(12));  // 11 March, 00:00
  BackToStartPage();
  EXPECT_TRUE(PageShown());
}

}  // namespace
}  // namespace GameTests
