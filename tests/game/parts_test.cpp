// The parts the game flow leans on: tutorial steps, keys, skins, fades,
// counters, stations and the level summary.
#include "core/prefs/prefs_container.h"
#include "game/economy/gift_data.h"
#include "game/economy/loot_keys_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_info.h"
#include "game/levels/level_manager.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/ui/fade_screen.h"
#include "game/ui/gameplay_page.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "tests/game/game_fixture.h"

namespace GameTests {
namespace {

using Core::PrefsContainer;
using nlohmann::json;
using Tarnwick::TutorialController;
using Tarnwick::TutorialState;

class PartsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The tests reach the page, the fade and the level through Game(), so the game has to be
    // running before each one begins.
    StartProcess();
  }
};

TEST_F(PartsTest, TutorialLevelsMarkEnemiesExceptOnTheSuperShotLevel) {
  // With three tutorials and the super shot at index 2, levels 0 and 1 get marks. Level 2 is left
  // out as the super shot level, and 3 and 7 lie past the last tutorial.
  auto* tutorial = Spawn("Tutorial", {{"components",
                                       {{{"type", "TutorialController"},
                                         {"fields", {{"_tutorialsCount", 3}, {"_superShootTutorialIndex", 2}}}}}}})
                       ->GetComponent<TutorialController>();
  for (auto [level, marks] : {std::pair{0, true}, {1, true}, {2, false}, {3, false}, {7, false}}) {
    PrefsContainer::SetLevel(level);
    EXPECT_EQ(tutorial->IsNeedEnemyTargets(), marks) << "level index " << level;
  }
}

TEST_F(PartsTest, ATutorialStepIsCompleteOnlyWhenStoredAsOne) {
  EXPECT_EQ(TutorialController::GetKeyName(TutorialState::FirstShoot), "TutorialState.FirstShoot");
  // A stored 2 must read as incomplete, so the check is for exactly 1 and not for any value other
  // than zero.
  for (auto [stored, complete] : {std::pair{0, false}, {2, false}, {1, true}}) {
    Engine::Prefs::Store().SetInt("TutorialState.FirstShootOnLevelWithCar", stored);
    EXPECT_EQ(TutorialController::IsComplete(TutorialState::FirstShootOnLevelWithCar), complete) << stored;
  }
  TutorialController::SetComplete(TutorialState::FirstShoot);
  EXPECT_EQ(Engine::Prefs::Store().GetInt("TutorialState.FirstShoot", 0), 1);
}

TEST_F(PartsTest, KeysStayWithinNoneAndTheMostAPlayerCanHold) {
  auto* keys = Game().LootKeysManager();
  int changes = 0;
  keys->OnChangedValue.Subscribe([&] { ++changes; });
  struct Step {
    int add;
    int expected;
  };
  // The steps build on each other: 0 + 1 = 1, then 1 + 5 is cut to 3, then 3 - 1 = 2, and 2 - 9
  // stops at 0.
  for (Step s : {Step{1, 1}, Step{5, 3}, Step{-1, 2}, Step{-9, 0}}) {
    // RemoveKey takes the number of keys to remove as a positive count, so the sign is turned
    // around.
    if (s.add >= 0)
      keys->AddKey(s.add);
    else
      keys->RemoveKey(-s.add);
    EXPECT_EQ(PrefsContainer::LootKey(), s.expected);
  }
  // Each call raises the event once, including the two whose amount was cut at a limit.
  EXPECT_EQ(changes, 4);
}

TEST_F(PartsTest, SkinsOpenByTheirUnlockKind) {
  Tarnwick::BowWithEffectData daily;
  daily.UnlockType = Tarnwick::UnlockGiftType::Daily;
  daily.DailySaveKey = "Day3";
  daily.KillEffect = Tarnwick::KillEffect::Cupid;
  daily.NameInUI = "Cupid Bow";
  EXPECT_FALSE(daily.IsOpened());
  daily.SetOpen(Tarnwick::ChangeCondition::daily_bonus);
  EXPECT_TRUE(daily.IsOpened());
  // The key is the kind's prefix followed by DailySaveKey. Its spelling is part of the saved data,
  // so changing it would make skins that players already opened look closed.
  EXPECT_EQ(Engine::Prefs::Store().GetInt("IsOpennedDailyDay3", 0), 1);
  EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), 0) << "only random unlocks flip the offered kind";

  Tarnwick::HandGiftData hand;
  hand.UnlockType = Tarnwick::UnlockGiftType::RandomUnlock;
  hand.HandType = Tarnwick::HandType::Squid;
  hand.NameInUI = "Squid Hands";
  // Drops what the daily unlock left in the trace, so the count below covers the hands alone.
  ClearTrace();
  for (int expectedKind : {1, 0}) {  // opening twice flips twice and reports twice
    hand.SetOpen(Tarnwick::ChangeCondition::chest);
    EXPECT_EQ(PrefsContainer::RandomIndexGiftType(), expectedKind);
  }
  EXPECT_TRUE(hand.IsOpened());
  auto analytics = Events("analytics");
  // Each opening sends two events, the named unlock and the general hands_unlock, so two openings
  // give four.
  ASSERT_EQ(analytics.size(), 4u);
  EXPECT_EQ(analytics[0]["name"], "unlock Squid Hands|level_1");
  EXPECT_EQ(analytics[1]["name"], "hands_unlock");
}

TEST_F(PartsTest, AFadeShowsAtOnceAndCallsBackWhenItEnds) {
  auto* fade = Game().FadeScreen();
  int shown = 0, cleared = 0;
  fade->Fade(true, 0.2f, [&] { ++shown; });
  EXPECT_TRUE(fade->gameObject()->activeSelf());
  // 0.2 seconds are twelve frames at 60 per second. After eleven the fade must still be short of
  // its end, and the twelfth must both complete it and call back.
  Frames(11);
  EXPECT_EQ(shown, 0);
  EXPECT_LT(fade->Alpha(), 1.0f);
  Frames(1);
  EXPECT_EQ(shown, 1);
  EXPECT_FLOAT_EQ(fade->Alpha(), 1.0f);

  // The object has to be inactive by the time the callback runs, because code called from there
  // may already rely on the screen being gone.
  fade->Fade(false, 0.2f, [&] {
    ++cleared;
    EXPECT_FALSE(fade->gameObject()->activeSelf()) << "hidden before the callback";
  });
  Frames(12);
  EXPECT_EQ(cleared, 1);
  EXPECT_FLOAT_EQ(fade->Alpha(), 0.0f);
}

TEST_F(PartsTest, TheGameplayPageShowsTheLevelAndItsExperience) {
  auto* page = Game().GameplayPage();
  PrefsContainer::SetLevel(4);
  Game().SetGameState(Tarnwick::GameState::Gameplay);
  auto text = [page](const char* child) {
    // Looks up a child of the page by name. The names used below have to exist and carry a Text,
    // since the result is used without a null check.
    return page->transform()->Find(child)->gameObject()->GetComponent<Engine::UI::Text>();
  };
  // Levels are stored from 0 and shown from 1, so index 4 reads as 5.
  EXPECT_EQ(text("Level")->text(), "关卡 5");

  page->SetXpForLevel(70, true);
  EXPECT_EQ(text("Xp")->text(), "70");
  // The pulse lasts 18 frames: nine up to 1.1 and nine back to 1.
  Frames(9);
  EXPECT_FLOAT_EQ(text("Xp")->transform()->localScale().x, 1.1f) << "the pulse peaks after 0.15 s";
  Frames(9);
  EXPECT_FLOAT_EQ(text("Xp")->transform()->localScale().x, 1.0f);

  page->SetXpMultiplier(1.5f, false);
  EXPECT_EQ(text("XpMultiplier")->text(), "X1.5");
  page->SetXpMultiplier(1, true);
  EXPECT_EQ(text("XpMultiplier")->transform()->localScale(), Engine::Vector3::zero()) << "a multiplier of 1 is hidden";
  // Nine frames in is where a pulse would peak, so a scale of zero here shows that the request for
  // a pulse was ignored.
  Frames(9);
  EXPECT_EQ(text("XpMultiplier")->transform()->localScale(), Engine::Vector3::zero()) << "without a pulse";
}

TEST_F(PartsTest, TheProgressBarFillsAtOnceOrOverAThirdOfASecond) {
  auto* bar = Game().GameplayPage()->ProgressBar();
  bar->SetFill(0.5f, true);
  EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
  bar->SetFill(1, false);
  // A gradual fill leaves the bar where it was until the next frame. Eighteen frames, or 0.3
  // seconds, then have to bring it to the end.
  EXPECT_FLOAT_EQ(bar->Fill(), 0.5f);
  Frames(18);
  EXPECT_FLOAT_EQ(bar->Fill(), 1.0f);
}

TEST_F(PartsTest, PlayTimeRunsFromTheStartToTheWin) {
  Tarnwick::LevelBase* level = Game().LevelManager()->CurrentLevel().LevelBase();
  EXPECT_FLOAT_EQ(level->LevelPlayTime(), 0);
  Tap(270, 480);  // starts the level
  EXPECT_FLOAT_EQ(level->LevelPlayTime(), 0);
  Frames(60);
  EXPECT_NEAR(level->LevelPlayTime(), 60 * kFrame, 1e-4);
  // Entering the Win state is what stops the clock here; the test does not call the level itself.
  // The thirty frames that follow must leave the time unchanged.
  Game().ChangeGameState(Tarnwick::GameState::Win);
  const float played = level->LevelPlayTime();
  EXPECT_NEAR(played, 60 * kFrame, 1e-4);
  Frames(30);
  EXPECT_FLOAT_EQ(level->LevelPlayTime(), played);
  EXPECT_FALSE(level->IsLevelStarted());
}

TEST_F(PartsTest, AStationLooksFromItsGroundTowardsItsUpperPlatformsSide) {
  int n = 0;
  // Only the side of the platform matters, not its distance: x = 3 and x = 0 give the same look
  // point.
  for (auto [platformX, side] : {std::pair{-2.0f, -1.0f}, {3.0f, 1.0f}, {0.0f, 1.0f}}) {
    auto* station =
        Spawn(
            "Station" + std::to_string(++n),
            {{"id", "st"},
             {"position", {10, 0, 20}},
             {"components",
              {{{"type", "LevelPreset"},
                {"fields", {{"_ground", "#st/Ground"}, {"_upperPlatform", "#st/Upper"}, {"_lookPoint", "#st/Look"}}}}}},
             {"children",
              {{{"name", "Ground"}, {"position", {0, 0, 5}}},
               {{"name", "Upper"}, {"position", {platformX, 3, 5}}},
               {{"name", "Look"}}}}})
            ->GetComponent<Tarnwick::LevelPreset>();
    station->Init({0, 1.5f, 0}, 2, false);
    // The station is not turned, so x is 10 + 2 * side, which is 8 on the left and 12 otherwise.
    // The z of 25 is the station's 20 plus the ground's 5, and y comes from the offset.
    EXPECT_EQ(station->LookPressetPoint()->position(), Engine::Vector3(10 + 2 * side, 1.5f, 25)) << platformX;
  }
}

TEST_F(PartsTest, ALevelNextStationCompletesTheCurrentOne) {
  auto* level = Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
  ASSERT_EQ(level->LevelPresets().size(), 3u);
  int completed = 0;
  level->CurrentPresset()->OnPresetCompleted.Subscribe([&] { ++completed; });
  EXPECT_EQ(level->NextPresset(), level->LevelPresets()[1].get());
  EXPECT_EQ(completed, 1);
  // This moves on to the finish, the last of the three stations, so the call after it is the one
  // that runs off the end.
  level->NextPresset();
  EXPECT_EQ(level->NextPresset(), nullptr) << "past the finish there is no station";
  // Revive has to work even from past the finish, where there is no current station.
  level->Revive(1);
  EXPECT_EQ(level->CurrentPresset(), level->LevelPresets()[1].get());
}

TEST_F(PartsTest, TheLevelSummaryCountsEnemiesByTypeAndTheirExperience) {
  Tarnwick::LevelInfo info;
  using Tarnwick::EnemyType;
  // Each entry is an enemy's type and its experience. The two Simple and one Armored enemies add
  // up to 3 + 5 + 2 = 10 coins, and the level's Xp is ten times that. Types that do not occur are
  // still listed with 0.
  info.CalculateData("Station07", {{EnemyType::Simple, 3}, {EnemyType::Armored, 5}, {EnemyType::Simple, 2}});
  EXPECT_EQ(
      info.DisplayString,
      "Level name: Station07\n\nEnemies:\n-Simple = 2\n-WithButton = 0\n-NightVision = 0\n-Armored = 1\n"
      "-WithRadio = 0\n-InCar = 0\n-Bonus = 0\n-BonusExplosion = 0\n\nXp coins for level = 10\nXp for level = 100");
}

}  // namespace
}  // namespace GameTests
