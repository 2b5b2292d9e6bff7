// What each analytics moment sends, in order, to the analytics SDK and to
// the publisher: exact names, ids and parameters.
#include "game/services/analytics_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "platform/sdk/analytics.h"
#include "tests/test_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Tarnwick::AnalyticsManager;
using Tarnwick::ChangeCondition;
using Tarnwick::LevelType;

// Checks the events through the engine's trace: the listener keeps the fields of each "analytics"
// event in the order sent, so a test compares whole events and not just their names.
class AnalyticsManagerTest : public ::testing::Test {
 protected:
  // The data folder is set before Initialize, so that the SDK works in the test's own folder. The
  // listener comes last, which keeps anything traced during initialization out of the list.
  void SetUp() override {
    Engine::Log::SetStderr(false);
    dir_ = Tests::TestFolder("tw-analytics-manager");
    Engine::Analytics::SetDataDir(dir_);
    ASSERT_TRUE(Engine::Analytics::Initialize());
    Engine::Trace::SetListener([this](std::string_view event, const json& fields) {
      if (event == "analytics") sent.push_back(fields);
    });
  }
  // The listener captures this fixture, so it is removed before the fixture goes away. The
  // game-start flag outlives a test and is cleared here, or a later test in the same process would
  // find the event already sent.
  void TearDown() override {
    Engine::Trace::SetListener({});
    Engine::Analytics::SetDataDir({});
    fs::remove_all(dir_);
    AnalyticsManager::SetGameStartCalled(false);
    Engine::Log::SetStderr(true);
  }

  std::vector<json> sent;

 private:
  fs::path dir_;
};

TEST_F(AnalyticsManagerTest, EachMomentSendsItsEventsInOrder) {
  struct Case {
    const char* moment;
    // Held as a function so that the call happens in the loop, after the list is cleared, and not
    // while the table is built.
    std::function<void()> send;
    std::vector<json> expected;
  };
  // The level is the string "0" here but a number in the rank and unlock events; JSON comparison
  // tells the two apart.
  const json level0 = {{"level", "0"}, {"bow", "Frost Bow"}, {"hands", "Lizard"}, {"type", "Chase"}};
  // Works on a copy, so one row's additions never reach another. For a lost level it gives the
  // four shared fields plus result, reason and enemy.
  auto with = [&](const json& more) {
    json params = level0;
    params.update(more);
    return params;
  };
  // Event parameters that are empty are written as json::object(), because a null value would not
  // compare equal to an empty object.
  const Case cases[] = {
      {"a level starts: the progression counts from 1, the publisher's id from 0",
       [] { AnalyticsManager::AnalyticsSendLevelStart(0, "Frost Bow", "Lizard", LevelType::Chase); },
       {{{"name", "progression_start"}, {"params", {{"progression", "level_1"}}}},
        {{"name", "level_start"}, {"params", with({{"fps", true}})}}}},
      {"a level is lost",
       [] { AnalyticsManager::AnalyticsSendLevelFail(0, "Frost Bow", "Lizard", LevelType::Chase); },
       {{{"name", "progression_fail"}, {"params", {{"progression", "level_1"}}}},
        {{"name", "level_finished"}, {"params", with({{"result", "lose"}, {"reason", ""}, {"enemy", ""}})}}}},
      {"a rank rise from index 2 to 3 on level number 4",
       [] { AnalyticsManager::AnalyticsSendRankUpdate(3, 4, ChangeCondition::milestone); },
       {{{"name", "rank 4|level_5"}, {"params", json::object()}},
        {{"name", "rank_unlock"}, {"params", {{"rank", 4}, {"level", 5}, {"condition", "milestone"}}}}}},
      {"a bow opened on level number 0, its name inserted as it is",
       [] { AnalyticsManager::AnalyticsSendBowUnlock("Frost|Bow", 0, ChangeCondition::chest); },
       {{{"name", "unlock Frost|Bow|level_1"}, {"params", json::object()}},
        {{"name", "bow_unlock"}, {"params", {{"bow", "Frost|Bow"}, {"level", 1}, {"condition", "chest"}}}}}},
      {"hands opened from the cheat menu",
       [] { AnalyticsManager::AnalyticsSendHandUnlock("Lizard", 2, ChangeCondition::cheat_menu); },
       {{{"name", "unlock Lizard|level_3"}, {"params", json::object()}},
        {{"name", "hands_unlock"},
         {"params", {{"hands", "Lizard"}, {"level", 3}, {"condition", "cheat_menu"}}}}}},
      {"the rate prompt closed without a rating: the publisher alone",
       [] { AnalyticsManager::RateUs(0); },
       {{{"name", "rate_us"}, {"params", {{"stars", 0}}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    sent.clear();
    c.send();
    // Compares count, order and every field, so an extra event fails as surely as a missing one.
    // The rate prompt's row therefore also proves that nothing else is sent.
    EXPECT_EQ(sent, c.expected);
  }
}

// The second call in a row must add nothing, which leaves exactly one event with empty parameters.
TEST_F(AnalyticsManagerTest, TheGameStartGoesOutOncePerRun) {
  AnalyticsManager::AnalyticsSendGameStart();
  AnalyticsManager::AnalyticsSendGameStart();
  EXPECT_EQ(sent, (std::vector<json>{{{"name", "game_start"}, {"params", json::object()}}}));
  AnalyticsManager::SetGameStartCalled(false);  // the next run of the program
  AnalyticsManager::AnalyticsSendGameStart();
  // The total goes from 1 to 2, since clearing the flag allows exactly one more event.
  EXPECT_EQ(sent.size(), 2u);
}

}  // namespace
