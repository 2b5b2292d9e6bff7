// The countdown of the timed levels: what the bonus timer display shows and
// when running out wins.
#include "game/levels/level_timer.h"
#include "game/ui/ui_timer.h"
#include "platform/ui/graphic.h"
#include "tests/game/game_fixture.h"

namespace GameTests {
namespace {

using Tarnwick::GameState;
using Tarnwick::LevelTimer;

class LevelTimerTest : public GameTest {
 protected:
  std::string Shown() const {
    auto* text = Game().BonusLevelTimer()->gameObject()->GetComponent<Engine::UI::Text>();
    return text ? text->text() : "(no text)";
  }
};

// The display rounds up to the second begun: 28.5 s left reads "29" and 0.5 s reads "1". The
// frames are sixtieths of a second, so 90 of them take 1.5 s off the 30.
TEST_F(LevelTimerTest, ShowsTheSecondsBegunAndWinsWhenItRunsOutInGameplay) {
  StartProcess();
  Tap(270, 480);
  ASSERT_EQ(Game().GameState(), GameState::Gameplay);
  LevelTimer timer;
  timer.Start(30);
  EXPECT_EQ(Shown(), "30");
  Frames(90);  // 28.5 s left
  EXPECT_EQ(Shown(), "29");
  Frames(28 * 60);  // half a second left
  EXPECT_EQ(Shown(), "1");
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  ASSERT_TRUE(RunUntil([&] { return !timer.IsRunning(); }, 60));
  EXPECT_EQ(Game().GameState(), GameState::Win);
  EXPECT_EQ(States().back(), "Win");
}

TEST_F(LevelTimerTest, RunningOutOutsideGameplayNeverWins) {
  for (GameState state : {GameState::Lose, GameState::TapToPlay}) {
    SCOPED_TRACE(int(state));
    StartProcess();
    Tap(270, 480);
    LevelTimer timer;
    timer.Start(1);
    // Changed only after Start, so the countdown begins in Gameplay and runs out in another state;
    // 90 frames are 1.5 s against its single second.
    Game().ChangeGameState(state);
    Frames(90);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(Game().GameState(), state);
    // Each state gets a process of its own, so nothing from the first round carries over into the
    // second.
    EndProcess();
  }
}

TEST_F(LevelTimerTest, AStoppedOrDestroyedCountdownDoesNotWin) {
  StartProcess();
  Tap(270, 480);
  LevelTimer stopped;
  stopped.Start(0.5f);
  stopped.Stop();
  { LevelTimer gone; gone.Start(0.5f); }
  // One second, twice what either countdown had left, so a timer still ticking after Stop or its
  // destruction would have won by now.
  Frames(60);
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_EQ(Shown(), "1") << "the display keeps what it showed";
}

}  // namespace
}  // namespace GameTests
