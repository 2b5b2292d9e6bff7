// The bonus level on the shipped content: waves, kills, escapes, the timer's
// win, the super shot, the exploding runners and the pooled runners' return.
#include "core/prefs/prefs_container.h"
#include "game/economy/rank_controller.h"
#include "game/enemies/bonus_enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/levels/bonus_level.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/game/game_fixture.h"

#include <set>

namespace GameTests {
namespace {

using Tarnwick::BonusLevel;
using Tarnwick::Enemy;
using Tarnwick::GameState;

// The tests here use the helpers in one order: shorten the level's JSON if needed, StartProcess,
// PlayFirstBonusLevel, then TapToStart. The file has to be changed first so that the process reads
// the shortened duration, and the index lookup needs a running GameManager.
class BonusLevelTest : public GameTest {
 protected:
  // The first bonus level of the start list, the one a fresh player meets.
  static int FirstBonusIndex() {
    Tarnwick::LevelManager* levels = Tarnwick::GameManager::Instance()->LevelManager();
    for (int i = 0; i < levels->StartLevelsCount(); ++i) {
      Engine::ContentErrors errors;
      // The level is recognised by its component type, not by its name, so the shipped list can be
      // reordered freely. A null template fails the cast and is passed over like an ordinary
      // level.
      if (dynamic_cast<BonusLevel*>(levels->LevelTemplate(i).Get(errors))) return i;
    }
    return -1;
  }
  // The shipped first bonus level, shortened to `seconds`.
  void ShortenFirstBonusLevel(float seconds) {
    nlohmann::json level = ReadJson("prefabs/levels/Bonus01.json");
    // The path relies on the component with `_levelDuration` being the first on the root. The
    // non-const operator[] adds a missing key instead of failing, so after a reorder the value
    // would land on another component, and only the timing checks later on would show it.
    level["root"]["components"][0]["fields"]["_levelDuration"] = seconds;
    WriteJson("prefabs/levels/Bonus01.json", level);
  }
  BonusLevel* PlayFirstBonusLevel() {
    const int index = FirstBonusIndex();
    // EXPECT rather than ASSERT, because a function that returns a value cannot use gtest's ASSERT
    // macros. Callers assert on the returned level instead.
    EXPECT_GE(index, 0) << "the start list holds a bonus level";
    Core::PrefsContainer::SetLevel(index);
    Game().RestartLevel();
    return Game().LevelManager()->CurrentLevel().GetLevel<BonusLevel>();
  }
  // A failed ASSERT in here leaves only this helper, not the test that called it.
  void TapToStart() {
    Tap(270, 480);
    ASSERT_EQ(Game().GameState(), GameState::Gameplay);
  }
  // Worked out from the level's enemy rank and the rank table at the time of the call, so the
  // expectation follows changes in the balance data. A DropXpCount of 3, for example, makes 30 per
  // kill.
  int XpPerKill() const {
    const int rank = Game().LevelManager()->RankEnemiesOnBonusLevel();
    return Game().RankController()->GetEnemyRankData(rank).DropXpCount * 10;
  }
};

TEST_F(BonusLevelTest, TheTimerWinsWithExperienceForEveryKillAndNoneForTheRunnersThatGotAway) {
  ShortenFirstBonusLevel(12);
  StartProcess();
  BonusLevel* level = PlayFirstBonusLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(Game().LevelManager()->CurrentLevel().IsBonusLevel());
  const auto buttons = level->gameObject()->GetComponentsInChildren<Tarnwick::AlertButton>();
  ASSERT_FALSE(buttons.empty());
  for (const Tarnwick::AlertButton* button : buttons) EXPECT_TRUE(button->IsAlert()) << "every alarm rings from the build on";
  TapToStart();
  const float startedAt = Engine::Time::time;
  // Three runners are the least that will do: two to shoot and one left to run for its exit. The
  // second argument is a limit in frames.
  ASSERT_TRUE(RunUntil([&] { return level->EnemiesOnLevel().size() >= 3; }, 120));

  for (const Engine::Ref<Enemy>& enemy : level->EnemiesOnLevel()) {
    EXPECT_FALSE(enemy->EnemyBase()->FieldOfView()->gameObject()->activeSelf()) << "runners cannot see";
    EXPECT_FALSE(enemy->EnemyBase()->Rank()->gameObject()->activeSelf()) << "and carry no rank icon";
  }
  // Two die at once; every other runner is left to reach its exit.
  std::vector<Engine::Ref<Enemy>> shot(level->EnemiesOnLevel().begin(), level->EnemiesOnLevel().begin() + 2);
  std::set<const Enemy*> escaped;
  // Walks the copy, since a kill takes the runner out of EnemiesOnLevel and would change that list
  // during the loop.
  for (const Engine::Ref<Enemy>& enemy : shot) enemy->Kill(enemy->transform()->position());
  EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), 2);
  for (const Engine::Ref<Enemy>& enemy : shot)
    for (const Engine::Ref<Enemy>& running : level->EnemiesOnLevel()) EXPECT_NE(running.get(), enemy.get());

  // The predicate also does the recording: at each check it adds whoever is running now, so
  // runners that leave the list later are still known at the end. The set holds a pooled runner
  // once even if several waves use it. The limit of 13 s leaves one second beyond the 12 s timer.
  ASSERT_TRUE(RunUntil(
      [&] {
        for (const Engine::Ref<Enemy>& enemy : level->EnemiesOnLevel()) escaped.insert(enemy.get());
        return Game().GameState() != GameState::Gameplay;
      },
      int(13 / kFrame)));
  EXPECT_EQ(Game().GameState(), GameState::Win);
  EXPECT_EQ(Events("kill").size(), 2u) << "runners that got away are no kills";
  EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), 2);
  // Without this guard a zero reward would let the next comparison pass as 0 == 0.
  ASSERT_GT(XpPerKill(), 0);
  EXPECT_EQ(Game().MainCharacter()->XpForLevel(), 2 * XpPerKill());
  EXPECT_NEAR(Engine::Time::time - startedAt, 12, 0.1f) << "won when the 12 s ran out";
  // Alive and inactive together mark an escape: a runner still on its way is active. Nobody is
  // killed after the recording starts, so a pooled corpse cannot be mistaken for one unless it has
  // run again since.
  int gotAway = 0;
  for (const Enemy* enemy : escaped)
    if (enemy->IsLive() && !enemy->gameObject()->activeSelf()) ++gotAway;
  EXPECT_GT(gotAway, 0) << "some runners reached their exits and went back to their pools";
  EXPECT_FALSE(level->IsNeedSpawnEnemies()) << "the win ends the waves";
}

TEST_F(BonusLevelTest, TheLevelIsNotWonWhileTheLosePageShows) {
  ShortenFirstBonusLevel(2);
  StartProcess();
  BonusLevel* level = PlayFirstBonusLevel();
  ASSERT_NE(level, nullptr);
  TapToStart();
  // The state changes while the 2 s timer is still running, and the 3 s of frames below carry it
  // past its end.
  Game().ChangeGameState(GameState::Lose);
  Frames(int(3 / kFrame));
  // Shows that the timer really ended; otherwise the state checks below would pass without having
  // tested anything.
  EXPECT_FALSE(level->TimerLevelDuration().IsRunning()) << "the timer ran out";
  EXPECT_EQ(Game().GameState(), GameState::Lose);
  // Looks through the recorded states as well, so a brief Win that was replaced by Lose again
  // would be caught.
  for (const std::string& state : States()) EXPECT_NE(state, "Win");
}

TEST_F(BonusLevelTest, TheSuperShotKillsEveryRunnerAndPooledRunnersComeBackAlive) {
  StartProcess();
  BonusLevel* level = PlayFirstBonusLevel();
  ASSERT_NE(level, nullptr);
  TapToStart();
  ASSERT_TRUE(RunUntil([&] { return level->EnemiesOnLevel().size() >= 4; }, 120));
  // Copied first because KillAllEnemies empties the level's own list, and the same runners are
  // looked at again after their return to the pool.
  std::vector<Engine::Ref<Enemy>> running(level->EnemiesOnLevel().begin(), level->EnemiesOnLevel().end());
  level->KillAllEnemies(Engine::Vector3{0, 1, 12});
  EXPECT_TRUE(level->EnemiesOnLevel().empty());
  for (const Engine::Ref<Enemy>& enemy : running) EXPECT_FALSE(enemy->IsLive());
  EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), int(running.size()));

  // Three seconds on the ground, two sinking, then back in the pool and alive.
  Frames(int((Tarnwick::BonusEnemy::kLieOnGroundTime + Tarnwick::BonusEnemy::kSinkDuration + 0.2f) / kFrame));
  for (const Engine::Ref<Enemy>& enemy : running) {
    ASSERT_TRUE(enemy);
    if (level->EnemiesOnLevel().end() !=
        std::find(level->EnemiesOnLevel().begin(), level->EnemiesOnLevel().end(), enemy))
      continue;  // already taken again by a wave
    EXPECT_TRUE(enemy->IsLive());
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
  }
}

TEST_F(BonusLevelTest, ABurstingBalloonKillsEverythingInBothBlasts) {
  StartProcess();
  nlohmann::json balloon = ReadJson("prefabs/enemies/BonusExplosionEnemy.json")["root"];
  nlohmann::json runner = ReadJson("prefabs/enemies/BonusEnemy.json")["root"];
  // The second balloon stands inside the first blast; the far runner only inside the second one.
  struct Placed {
    Engine::GameObject* go;
    float x;
  };
  // Distances along x decide who dies. Balloon A at 0 reaches B at 2.5 but not the runner at 5; B
  // has that runner 2.5 away, while the last one at 9 is 6.5 away from B.
  std::vector<Placed> placed = {{Spawn("TestBalloonA", balloon), 0}, {Spawn("TestBalloonB", balloon), 2.5f},
                                {Spawn("TestRunnerFar", runner), 5}, {Spawn("TestRunnerOut", runner), 9}};
  for (const Placed& p : placed) p.go->transform()->SetPosition({p.x, 0, 40});
  Frames(2);
  auto* first = placed[0].go->GetComponent<Tarnwick::BonusExplosionEnemy>();
  ASSERT_NE(first, nullptr);
  // The layout only proves a chain if the shipped radius lies between 2.5 and 5. A radius changed
  // in the content fails here, not in the kill checks below.
  ASSERT_LT(2.5f, first->ExplosionRadius());
  ASSERT_GT(5.0f, first->ExplosionRadius());
  first->Kill(first->transform()->position());
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(placed[i].go->GetComponent<Enemy>()->IsLive()) << i;
  EXPECT_TRUE(placed[3].go->GetComponent<Enemy>()->IsLive()) << "out of both blasts";
  // B's blast covers A again, so exactly three events also means that the first balloon is not
  // counted twice.
  EXPECT_EQ(Events("kill").size(), 3u);
  Engine::Transform* burst = placed[0].go->transform()->Find("BalloonBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->gameObject()->activeSelf());
  EXPECT_FALSE(placed[0].go->transform()->Find("Balloon")->gameObject()->activeSelf());
}

TEST_F(BonusLevelTest, AWaveBringsOneOrTwoRunnersWithTheDefaultRange) {
  StartProcess();
  BonusLevel* level = PlayFirstBonusLevel();
  ASSERT_NE(level, nullptr);
  std::set<int> sizes;
  // The upper end of the default range (1, 3) is exclusive, so a 3 must not turn up. With so many
  // draws, missing either valid size is practically impossible unless the odds are very uneven.
  for (int i = 0; i < 400; ++i) sizes.insert(level->DrawWaveSize());
  EXPECT_EQ(sizes, (std::set<int>{1, 2}));
}

TEST_F(BonusLevelTest, ABonusLevelWithoutSpawnLinesExitsOrTemplatesIsADesignError) {
  StartProcess();
  auto* level = Engine::World::Get().CreateObject("Broken bonus level")->AddComponent<BonusLevel>();
  // A load context that resolves no reference and serves only to collect what CheckDesign reports.
  struct Checks : Engine::LoadContext {
    Checks() : LoadContext("prefabs/levels/Broken.json") {}
    Engine::Object* Resolve(std::string_view, std::string& why) override {
      why = "no references here";
      return nullptr;
    }
  } context;
  level->CheckDesign(context);
  std::string all;
  // Joined into one text so that a field name is found whichever message carries it, and a failure
  // can print the whole report.
  for (const std::string& line : context.errors()) all += line + "\n";
  for (const char* field : {"_lineRandomPoints", "_destinations", "_spawnerData", "_startRandomPoint", "_lookPoint"})
    EXPECT_NE(all.find(field), std::string::npos) << field << " in\n" << all;
  EXPECT_EQ(all.find("_rangeCountSpawn"), std::string::npos) << "the default range (1, 3) is sound";
}

}  // namespace
}  // namespace GameTests
