// From a cold start to the first level, the first tap and the next level.
#include "core/prefs/prefs_container.h"
#include "core/settings/initializer.h"
#include "core/settings/settings.h"
#include "game/levels/level_manager.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/ui/fade_screen.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/tap_to_start.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "tests/game/game_fixture.h"
#include "tests/log_capture.h"

#include <algorithm>

namespace GameTests {
namespace {

using Tarnwick::GameState;

// Boots the game, drives it with taps and NextLevel, and checks the recorded state names, the
// stored level, the guid of the built level and the logged events. StartProcess leaves the game on
// the start page at TapToPlay; EndProcess followed by StartProcess stands for a restart, so
// whatever still holds afterwards was read back from storage. The last two tests are about
// content: one runs the content check over the play scene and the level templates, the other
// breaks the scene before booting and expects an error in the log instead of a running flow.
class StartupFlowTest : public GameTest {};

TEST_F(StartupFlowTest, AFreshDataFolderReachesTapToPlayOnTheFirstLevel) {
  StartProcess();
  EXPECT_EQ(States(), (std::vector<std::string>{"Init", "TapToPlay"}));
  EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Game");
  EXPECT_EQ(Core::PrefsContainer::Level(), 0);
  // The stored level counts from zero and the guids from one, so level 0 is station-01 and level 1
  // is station-02.
  EXPECT_EQ(CurrentGuid(), "station-01");
  EXPECT_TRUE(Game().TapToStart()->gameObject()->activeSelf());
  EXPECT_FALSE(Game().GameplayPage()->gameObject()->activeSelf());

  // The services the start-up settings switch on, in start-up order (each
  // kept across the scene load by its component); their own helper objects
  // are kept too.
  using Core::Initializer;
  const auto* settings = Core::Settings::GetSettingsObject<Core::InitializeSettingsManager>();
  const std::vector<std::pair<std::string, bool>> order{{Initializer::kSceneManager, true},
                                                        {Initializer::kAudioManager, true},
                                                        {Initializer::kInputController, settings->InputController},
                                                        {Initializer::kMonoUpdator, settings->MonoUpdator},
                                                        {Initializer::kNetworkConnection, settings->NetworkConnection},
                                                        {Initializer::kTapticManager, settings->TapticManager},
                                                        {Initializer::kPoolsManager, true}};
  std::vector<std::string> expected, services;
  // A service is expected when its flag is on and a type of that name is registered; one that is
  // switched on but has no registered type is left out instead of failing the comparison.
  for (const auto& [name, on] : order)
    if (on && Engine::Types::Find(name)) expected.push_back(name);
  // Other kept root objects are filtered out by name. The rest stay in root order, so comparing
  // the two lists checks presence, order and duplicates together.
  for (auto* object : Engine::World::Get().RootObjects(Engine::kPersistentScene))
    if (std::any_of(order.begin(), order.end(), [&](const auto& s) { return s.first == object->name(); }))
      services.push_back(object->name());
  EXPECT_EQ(services, expected);
  // Three entries are on unconditionally, so reaching four takes at least one service that the
  // settings switched on.
  EXPECT_GE(expected.size(), 4u);

  bool bannerAsked = false;
  for (const auto& ad : Events("ad")) bannerAsked |= ad["kind"] == "banner" && ad["action"] == "show";
  EXPECT_TRUE(bannerAsked);
}

TEST_F(StartupFlowTest, ATapOnTheStartPageStartsTheLevel) {
  StartProcess();
  Tap(100, 700);
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_EQ(States().back(), "Gameplay");
  EXPECT_FALSE(Game().TapToStart()->gameObject()->activeSelf());
  EXPECT_TRUE(Game().GameplayPage()->gameObject()->activeSelf());
  EXPECT_TRUE(Game().LevelManager()->CurrentLevel().LevelBase()->IsLevelStarted());
  // Start-up reported the game's start, the page's random-skin offer was
  // reported when it showed, and the tap reports the level's start.
  std::vector<std::string> names;
  for (const auto& line : Events("analytics")) names.push_back(line["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"game_start", "ad_offer", "progression_start", "level_start"}));
  // Index 2 is progression_start in the list compared above; stored level 0 is reported as
  // level_1.
  EXPECT_EQ(Events("analytics")[2]["params"]["progression"], "level_1");

  Tap(100, 700);  // the start page is gone: later taps are the level's
  EXPECT_EQ(States().back(), "Gameplay");
  // Init, TapToPlay and Gameplay. The count shows that the second tap did not enter Gameplay
  // again, which the last name alone would not reveal.
  EXPECT_EQ(States().size(), 3u);
}

TEST_F(StartupFlowTest, NextLevelAdvancesTheStoredLevelAfterItsFadeAndANewProcessBuildsThatLevel) {
  StartProcess();
  Tap(270, 480);
  Game().NextLevel(true);
  // Six frames must land inside the fade to black, with the screen active and the level not yet
  // advanced. Shortening the fade means lowering this number.
  Frames(6);
  EXPECT_EQ(Core::PrefsContainer::Level(), 0) << "the fade to black is still running";
  EXPECT_TRUE(Game().FadeScreen()->gameObject()->activeSelf());
  ASSERT_TRUE(RunUntil([] { return Core::PrefsContainer::Level() == 1; }, 30));
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
  EXPECT_EQ(CurrentGuid(), "station-02");
  ASSERT_TRUE(RunUntil([this] { return !Game().FadeScreen()->gameObject()->activeSelf(); }, 30))
      << "the fade back to the level hides the screen";

  EndProcess();
  StartProcess();
  EXPECT_EQ(Core::PrefsContainer::Level(), 1);
  EXPECT_EQ(CurrentGuid(), "station-02");
  EXPECT_TRUE(Tarnwick::TutorialController::IsComplete(Tarnwick::TutorialState::FirstShoot));
}

TEST_F(StartupFlowTest, ThePlaySceneAndTheLevelTemplatesLoadWithoutAProblem) {
  Engine::Content::SetRoot(Content(""));
  std::vector<std::string> ours;
  // Searching backwards from position 0 can match at the start of the line alone, so this is a
  // prefix test; problems reported for other content do not fail this test.
  for (const std::string& line : Engine::Content::CheckAll().lines)
    if (line.rfind("scenes/Game.json", 0) == 0 || line.rfind("prefabs/levels/", 0) == 0) ours.push_back(line);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ours.empty()) << ours.front();
}

TEST_F(StartupFlowTest, AMissingReferenceIsReportedByNameAndTheFlowDoesNotStart) {
  // The patch comes before Boot so that the scene loads with the reference already gone.
  PatchGameScene("GameManager", "GameManager", [](nlohmann::json& fields) { fields.erase("_winPage"); });
  Tests::LogCapture capture(Engine::LogLevel::Error);
  const std::vector<std::string>& errors = capture.Lines();
  Boot();
  ASSERT_TRUE(RunUntil([] { return Tarnwick::GameManager::Instance() != nullptr; }, 300));
  // A few frames more give the flow a chance to start, so the empty state list is not just the
  // result of looking too early.
  Frames(5);
  EXPECT_TRUE(States().empty());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "GameManager on \"GameManager\": _winPage is not set"),
            errors.end());
}

}  // namespace
}  // namespace GameTests
