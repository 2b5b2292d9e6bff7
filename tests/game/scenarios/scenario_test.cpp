// The shipped levels as a player meets them: the bot wins the start list
// in order, a lost level is revived at its station or retried from the
// start, the win page's multiplier adds multiplied experience, and every
// level can be lost by a careless shot.
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/gift_controller.h"
#include "game/economy/multiplier_xp.h"
#include "game/economy/rank_controller.h"
#include "game/player/main_character.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_text.h"
#include "game/ui/tap_to_start.h"
#include "game/ui/win_page.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/world.h"
#include "platform/ui/graphic.h"
#include "tests/game/scenarios/scenario_fixture.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>

namespace ScenarioTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::GameState;

// A moment far from midnight, so that a long run stays within one day.
const Core::LocalDateTime kNoon{std::chrono::sys_days{std::chrono::year{2027} / 3 / 1} + std::chrono::hours(11), 60};

// Each level on its own, start and loop alike: every enemy killed, every
// coin collected.
// Fewer than this many runners shot on a bonus level is a bot that misses moving targets.
constexpr int kMinBonusKills = 6;

TEST_F(ScenarioTest, TheBotWinsEachLevelWithEveryKillAndCoin) {
  StartProcess();
  const std::vector<std::string> levels = AllLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    GoToLevel(int(i));
    StartBot(false);
    ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Win; }, 3 * kMinute)) << State();
    const LevelPlan plan = Plan(levels[i]);
    const int kills = Game().MainCharacter()->KilledEnemiesOnLevel();
    if (plan.isBonus) {
      EXPECT_GE(kills, kMinBonusKills) << "the bot shoots runners before they get away";
      EXPECT_EQ(Game().MainCharacter()->XpForLevel(), kills * BonusKillXp());
      continue;
    }
    EXPECT_EQ(kills, plan.enemies);
    EXPECT_EQ(Game().MainCharacter()->XpForLevel(), LevelXp(plan));
  }
}

TEST_F(ScenarioTest, TheBotWinsTheStartListInOrderFromAFreshDataFolder) {
  StartProcess();
  Core::GameClock::Start(kNoon);  // the run stays within one day: one daily reward
  StartBot(false);
  const std::vector<std::string> levels = StartLevels();
  ASSERT_GE(levels.size(), 8u);
  ASSERT_TRUE(PlayUntil([&] { return Bot().done(); }, int(levels.size()) * 3 * kMinute))
      << "the bot finished " << Lines().size() << " levels";

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), levels.size()) << "one line per level, no loss on the way";
  int totalXp = 0;
  const std::regex format(R"(level (\d+) (Escape|Bonus) Win kills=(\d+) xp=(\d+) frames=(\d+))");
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, format)) << lines[i];
    const LevelPlan plan = Plan(levels[i]);
    EXPECT_EQ(std::stoi(m[1]), int(i));
    EXPECT_EQ(m[2], plan.isBonus ? "Bonus" : "Escape");
    const int kills = std::stoi(m[3]), xp = std::stoi(m[4]);
    if (plan.isBonus) {
      EXPECT_GE(kills, kMinBonusKills);
      EXPECT_EQ(xp, kills * BonusKillXp()) << "every coin of every runner shot is collected";
    } else {
      EXPECT_EQ(kills, plan.enemies);
      EXPECT_EQ(xp, LevelXp(plan)) << "every coin of every enemy is collected";
    }
    totalXp += xp;
  }
  // The tutorial levels offer no multiplier and the bot declines it later,
  // so the total is the plain sum and the first day's daily reward, which
  // the start page of its level offers and the bot takes.
  EXPECT_EQ(PrefsContainer::DailyRewardIndex(), 1);
  totalXp += Game().DailyRewardManager()->GetData(0).XpCount;
  EXPECT_EQ(PrefsContainer::Level(), int(levels.size()));
  EXPECT_EQ(PrefsContainer::XP(), totalXp);
  EXPECT_EQ(Game().RankController()->GetCurrentRankDataIndex(), RankFor(totalXp));
  EXPECT_EQ(State(), "TapToPlay");
}

// What the two analytics SDKs hear of a fresh install's first won level, in
// order: the analytics SDK's lines (also in its file) and the publisher's
// game events.
TEST_F(ScenarioTest, AWonLevelReportsItsStartAndItsWinToBothSdks) {
  StartProcess();
  StartBot(false);
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Win; }, 3 * kMinute)) << State();
  const std::string bow = Game().GiftController()->SelectedBowEffectData()->NameInUI;
  const std::string hands = Game().GiftController()->SelectedHandGiftData()->NameInUI;
  using nlohmann::json;
  const json level = {{"level", "0"}, {"bow", bow}, {"hands", hands}, {"type", "Escape"}};
  json started = level, finished = level;
  started["fps"] = true;
  finished.update({{"result", "win"}, {"reason", ""}, {"enemy", ""}});
  const std::vector<json> sdk = {
      {{"name", "game_start"}, {"params", json::object()}},
      {{"name", "progression_start"}, {"params", {{"progression", "level_1"}}}},
      {{"name", "progression_complete"}, {"params", {{"progression", "level_1"}}}},
  };
  const std::vector<json> publisher = {
      {{"name", "ad_offer"}, {"params", {{"kind", "rewarded"}, {"placement", "random_skin"}}}},
      {{"name", "level_start"}, {"params", started}},
      {{"name", "level_finished"}, {"params", finished}},
  };

  std::vector<json> traced;
  for (json e : Events("analytics")) {
    e.erase("event");
    traced.push_back(e);
  }
  // The start page offers a random skin for an advertisement as it shows.
  EXPECT_EQ(traced, (std::vector<json>{sdk[0], publisher[0], sdk[1], publisher[1], sdk[2], publisher[2]}));
  std::vector<json> lines;
  std::ifstream file(Data("analytics.jsonl"));
  for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
  EXPECT_EQ(lines, sdk) << "the analytics SDK's own file";
}

TEST_F(ScenarioTest, ALostLevelRevivesAtItsStationAndARetryBuildsItAnew) {
  StartProcess();
  const LevelPlan plan = Plan(StartLevels().front());
  ASSERT_GE(plan.stationEnemies.size(), 3u) << "two stations to fight at and the finish";
  StartBot(true);
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Lose; }, 2 * kMinute));
  ASSERT_EQ(Level()->CurrentPressetIndex(), 1) << "the first station is played well";
  EXPECT_FALSE(Events("alert").empty()) << "lost by being seen";
  Engine::Ref<Tarnwick::Level> lost(Level());

  // The bot takes the revive the lose page offers after a cleared station.
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Gameplay; }, kMinute));
  EXPECT_NE(Level(), lost.get()) << "a fresh copy of the level";
  EXPECT_EQ(Level()->CurrentPressetIndex(), 1);
  EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), plan.stationEnemies[0])
      << "the cleared station's kills are kept, the lost station's count again";
  EXPECT_EQ(Game().MainCharacter()->transform()->position(), Level()->CurrentPresset()->PathToPresset().back());

  // Lost again, the bot retries: the level starts over from its first station.
  Engine::Ref<Tarnwick::Level> revived(Level());
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Lose; }, 2 * kMinute));
  // The bot ends its run at the start page of the retried level.
  ASSERT_TRUE(PlayUntil([&] { return Bot().done(); }, kMinute));
  EXPECT_EQ(State(), "TapToPlay");
  EXPECT_NE(Level(), revived.get());
  EXPECT_EQ(Level()->CurrentPressetIndex(), 0);
  EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), 0);
  EXPECT_EQ(PrefsContainer::Level(), 0);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("level 0 Escape Lose kills=" + std::to_string(plan.stationEnemies[0] + 1), 0), 0u)
      << lines[0] << ": the careless shot kills one at the second station";
}

TEST_F(ScenarioTest, TheWinPagesMultiplierAddsTheMultipliedExperience) {
  StartProcess();
  const int index = Game().TutorialController()->TutorialsCount();  // the first level that offers it
  GoToLevel(index);
  StartBot(false);
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Win; }, 3 * kMinute));
  const int levelXp = Game().MainCharacter()->XpForLevel();
  EXPECT_EQ(levelXp, LevelXp(Plan(StartLevels()[size_t(index)])));

  // From here the player takes the offer instead of the bot.
  Engine::GameObject* rewarded = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] { return (rewarded = Engine::World::Get().FindByPath("Canvas/Win/RewardedBlock/Rewarded", false)); },
      kMinute));
  Frames(30);  // the needle swings on
  const auto centre = Headless::ButtonCentre(rewarded);
  ASSERT_TRUE(centre);
  const int before = PrefsContainer::XP();
  Tap(centre->x, centre->y);
  const auto* dial = Game().WinPage()->gameObject()->GetComponentInChildren<Tarnwick::MultiplierXp>();
  ASSERT_TRUE(dial);
  const float multiplier = dial->LastMuiltiplier();
  EXPECT_GT(multiplier, 1.0f);
  EXPECT_EQ(PrefsContainer::XP() - before, int(multiplier * float(levelXp)));
}

// A careless shot at each level, start and loop alike, is seen and loses it:
// a body in a view cone raises the alarm.
TEST_F(ScenarioTest, EveryLevelIsLostByACarelessShot) {
  StartProcess();
  // Today's daily reward is taken, so no page comes between the levels and the bot.
  Core::GameClock::Start(kNoon);
  Game().DailyRewardManager()->ClaimLast(1);
  const std::vector<std::string> levels = AllLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    if (Plan(levels[i]).isBonus) continue;  // nothing on a bonus level can see, so nothing there loses
    GoToLevel(int(i));
    ClearTrace();
    StartBot(true);
    ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Lose; }, 2 * kMinute));
    EXPECT_FALSE(Events("alert").empty()) << "an enemy saw the body";
    // With two stations to fight at, the bot plays the first well; a body
    // that falls out of sight takes another careless shot.
    const LevelPlan plan = Plan(levels[i]);
    const int playedWell = plan.stationEnemies.size() >= 3 ? plan.stationEnemies[0] : 0;
    EXPECT_GT(Game().MainCharacter()->KilledEnemiesOnLevel(), playedWell);
    EXPECT_LT(Game().MainCharacter()->KilledEnemiesOnLevel(), plan.enemies) << "lost before the level was cleared";
    // Where the careless station has a camera, the bot prefers the enemies it sweeps over, and is caught by it.
    const size_t careless = plan.stationEnemies.size() >= 3 ? 1 : 0;
    if (plan.stationCameras.at(careless) > 0) {
      bool byCamera = false;
      for (const auto& alert : Events("alert"))
        byCamera |= alert["source"].get<std::string>().rfind("Camera", 0) == 0;
      EXPECT_TRUE(byCamera) << "a camera found the body";
    }
  }
}

}  // namespace
}  // namespace ScenarioTests

namespace ScenarioTests {
namespace {

// The first level's hints show from the tap that starts it until its first
// station is cleared.
TEST_F(ScenarioTest, TheFirstLevelsHintsShowUntilItsFirstStationIsCleared) {
  StartProcess();
  auto* hints = Level()->gameObject()->GetComponentInChildren<Tarnwick::TutorialText>();
  ASSERT_TRUE(hints);
  auto* text = hints->gameObject()->GetComponentInChildren<Engine::UI::Text>();
  ASSERT_TRUE(text);
  Frames(1);
  EXPECT_FLOAT_EQ(text->color().a, 0) << "hidden until the level starts";
  const auto centre = Headless::ButtonCentre(Engine::World::Get().FindByPath("Canvas/TapToStart/Tap", false));
  ASSERT_TRUE(centre);
  Tap(centre->x, centre->y);
  Frames(int(Tarnwick::TutorialText::kFadeTime * 60) + 1);
  EXPECT_FLOAT_EQ(text->color().a, 1);
  for (const auto& enemy : Level()->CurrentPresset()->Enemies()) enemy->Kill(true);
  ASSERT_TRUE(RunUntil([&] { return Game().GameState() == GameState::MoveToNextPreset; }, 300));
  Frames(int(Tarnwick::TutorialText::kFadeTime * 60) + 1);
  EXPECT_FLOAT_EQ(text->color().a, 0);
}

}  // namespace
}  // namespace ScenarioTests
