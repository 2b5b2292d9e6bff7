// The shipped levels as a player meets them: the bot wins the start list
// in order, a lost level is revived at its station or retried from the
// start, the win page's multiplier adds multiplied experience, and every
// level can be lost by a careless shot.
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/gift_controller.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/economy/multiplier_xp.h"
#include "game/economy/rank_controller.h"
#include "game/enemies/enemy.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/tutorial/tutorial_text.h"
#include "game/ui/tap_to_start.h"
#include "game/ui/win_page.h"
#include "game/vehicles/level_with_car.h"
#include "hosts/headless/screen_points.h"
#include "platform/engine/world.h"
#include "platform/ui/graphic.h"
#include "tests/game/scenarios/scenario_fixture.h"

#include <algorithm>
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
// coin collected; on a chase, the cars it takes destroyed.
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
    if (plan.isChase) {
      const auto* chase = Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::LevelWithCar>();
      ASSERT_TRUE(chase);
      EXPECT_EQ(chase->KilledCars(), plan.carsToKill);
      EXPECT_GE(chase->MainCarMover()->LiveCount(), 1) << "won before the third ram";
      continue;
    }
    if (plan.isBonusWithCar) {
      EXPECT_GT(Game().MainCharacter()->KilledEnemiesOnLevel(), 0) << "riders shot before the time ran out";
      continue;
    }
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
  // The stored experience gained on the pages between the levels, each
  // frame's gain counted for the state the frame began in.
  int betweenLevels = 0, storedXp = PrefsContainer::XP();
  GameState frameState = Game().GameState();
  const auto countBetween = [&] {
    const int xp = PrefsContainer::XP();
    if (frameState == GameState::TapToPlay || frameState == GameState::Chests) betweenLevels += xp - storedXp;
    storedXp = xp;
    frameState = Game().GameState();
    return Bot().done();
  };
  ASSERT_TRUE(PlayUntil(countBetween, int(levels.size()) * 3 * kMinute))
      << "the bot finished " << Lines().size() << " levels";

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), levels.size()) << "one line per level, no loss on the way";
  int totalXp = 0;
  const std::regex format(R"(level (\d+) (Escape|Bonus|Chase) Win kills=(\d+) xp=(\d+) frames=(\d+))");
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, format)) << lines[i];
    const LevelPlan plan = Plan(levels[i]);
    EXPECT_EQ(std::stoi(m[1]), int(i));
    EXPECT_EQ(m[2], plan.isChase ? "Chase" : plan.isBonus ? "Bonus" : "Escape");
    const int kills = std::stoi(m[3]), xp = std::stoi(m[4]);
    if (plan.isChase) {
      // Riders and cars drop as they are shot; the bot shoots at least a rider a car.
      EXPECT_GE(kills, plan.carsToKill / 2);
      EXPECT_GT(xp, 0);
    } else if (plan.isBonus) {
      EXPECT_GE(kills, kMinBonusKills);
      EXPECT_EQ(xp, kills * BonusKillXp()) << "every coin of every runner shot is collected";
    } else {
      EXPECT_EQ(kills, plan.enemies);
      EXPECT_EQ(xp, LevelXp(plan)) << "every coin of every enemy is collected";
    }
    totalXp += xp;
  }
  // The tutorial levels offer no multiplier and the bot declines it later,
  // so the total is the plain sum and what the pages between the levels pay:
  // the first day's daily reward, which the start page of its level offers
  // and the bot takes, its one spin of the lucky wheel, and the chests its
  // keys open.
  EXPECT_EQ(PrefsContainer::DailyRewardIndex(), 1);
  int expectedBetween = Game().DailyRewardManager()->GetData(0).XpCount;
  const Tarnwick::LuckyWheelPage* wheel = Game().LuckyWheelPage();
  const auto& stopped = wheel->Segments()[size_t(wheel->LuckyWheel()->StopIndex())]->RewardedGiftData();
  if (stopped.ChestRewardType == Tarnwick::RewardedGiftType::Xp) expectedBetween += stopped.Xp;
  const std::vector<std::string> states = States();
  EXPECT_EQ(std::count(states.begin(), states.end(), "Chests"), 1)
      << "the third key, found on the way, opens the chests page once";
  EXPECT_GT(betweenLevels, expectedBetween) << "the chests pay experience too";
  totalXp += betweenLevels;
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

// The analytics events of a level lost, revived through the lose page, lost
// again and retried: each loss reports a failure to both SDKs, and neither
// the revive nor the retry reports a start of its own.
TEST_F(ScenarioTest, ALostRevivedAndRetriedLevelReportsEachLossToBothSdks) {
  StartProcess();
  Core::GameClock::Start(kNoon);
  StartBot(true);
  ASSERT_TRUE(PlayUntil([&] { return Bot().done(); }, 5 * kMinute)) << State();
  std::vector<std::string> traced;
  for (const nlohmann::json& e : Events("analytics")) {
    std::string line = e["name"].get<std::string>();
    for (const char* field : {"progression", "placement", "result", "level"})
      if (e["params"].contains(field)) line += " " + e["params"][field].dump();
    traced.push_back(line);
  }
  const std::vector<std::string> expected = {
      "game_start",
      "ad_offer \"random_skin\"",
      "progression_start \"level_1\"",
      "level_start \"0\"",
      // The lose page offers the revive as it opens, as the loss is reported.
      "ad_offer \"revive\"",
      "progression_fail \"level_1\"",
      "level_finished \"lose\" \"0\"",
      // The revive rebuilds the level through its start page and plays on at once.
      "ad_offer \"random_skin\"",
      "ad_offer \"revive\"",
      "progression_fail \"level_1\"",
      "level_finished \"lose\" \"0\"",
      // The retry waits on the start page, where the bot ends.
      "ad_offer \"random_skin\"",
  };
  EXPECT_EQ(traced, expected);
}

// A rank rise on the win page reports the new rank, counted from 1, with the
// level it was reached on, counted from 1, to both SDKs: the page adds the
// experience as it opens, before the win itself is reported.
TEST_F(ScenarioTest, ARankRiseReportsTheNewRankAndItsLevelToBothSdks) {
  StartProcess();
  Core::GameClock::Start(kNoon);
  int secondRank = 0;
  while (RankFor(secondRank) < 1) secondRank += 10;
  PrefsContainer::SetXP(secondRank - 10);  // the first level's experience lifts the rank
  StartBot(false);
  ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::TapToPlay && !Lines().empty(); }, 3 * kMinute));
  std::vector<nlohmann::json> afterStart;
  bool started = false;
  for (nlohmann::json e : Events("analytics")) {
    e.erase("event");
    if (started && e["name"] != "ad_offer") afterStart.push_back(e);
    if (e["name"] == "level_start") started = true;
  }
  ASSERT_EQ(afterStart.size(), 4u);
  EXPECT_EQ(afterStart[0], (nlohmann::json{{"name", "rank 2|level_1"}, {"params", nlohmann::json::object()}}));
  EXPECT_EQ(afterStart[1],
            (nlohmann::json{{"name", "rank_unlock"}, {"params", {{"condition", "milestone"}, {"level", 1}, {"rank", 2}}}}));
  EXPECT_EQ(afterStart[2]["name"], "progression_complete");
  EXPECT_EQ(afterStart[3]["name"], "level_finished");
  EXPECT_EQ(afterStart[3]["params"]["result"], "win");
  EXPECT_EQ(Game().RankController()->GetCurrentRankDataIndex(), 1);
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
// a body in a view cone raises the alarm. A chase is lost by letting three
// cars ram, once the car tutorial is behind the player (before, no car rams).
// The bonus level with cars has no way to lose.
TEST_F(ScenarioTest, EveryLevelIsLostByACarelessShot) {
  StartProcess();
  // Today's daily reward is taken, so no page comes between the levels and the bot.
  Core::GameClock::Start(kNoon);
  Game().DailyRewardManager()->ClaimLast(1);
  const std::vector<std::string> levels = AllLevels();
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    const LevelPlan plan = Plan(levels[i]);
    // Nothing on a bonus level can see, so nothing there loses.
    if (plan.isBonus || plan.isBonusWithCar) continue;
    if (plan.isChase) Tarnwick::TutorialController::SetComplete(Tarnwick::TutorialState::FirstShootOnLevelWithCar);
    GoToLevel(int(i));
    ClearTrace();
    StartBot(true);
    ASSERT_TRUE(PlayUntil([&] { return Game().GameState() == GameState::Lose; }, 2 * kMinute));
    if (plan.isChase) {
      int rams = 0;
      for (const auto& sound : Events("sound"))
        if (sound["key"].get<std::string>().starts_with("Core.SoundHitWithMainCar.")) ++rams;
      EXPECT_EQ(rams, 3);
      EXPECT_EQ(Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::LevelWithCar>()->KilledCars(), 0);
      continue;
    }
    EXPECT_FALSE(Events("alert").empty()) << "an enemy saw the body";
    // The one who pushed the alarm turned to its button on his feet, and so did everyone else.
    for (const Tarnwick::Enemy* enemy : Level()->gameObject()->GetComponentsInChildren<Tarnwick::Enemy>())
      if (enemy->IsLive()) EXPECT_GT(enemy->transform()->up().y, 0.99f) << enemy->gameObject()->name() << " stands tipped over";
    // With two stations to fight at, the bot plays the first well; a body
    // that falls out of sight takes another careless shot.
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
