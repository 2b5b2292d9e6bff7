// The game states: what each change does, who sees which state, restart,
// next level and revive.
#include "core/audio/audio_manager.h"
#include "core/prefs/date_format.h"
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/chests_page.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "game/services/rate_us.h"
#include "game/ui/fade_screen.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/lose_page.h"
#include "game/ui/tap_to_start.h"
#include "game/ui/ui_timer.h"
#include "game/ui/win_page.h"
#include "game/vehicles/level_with_car.h"
#include "platform/engine/world.h"
#include "tests/game/game_fixture.h"

#include <chrono>

namespace GameTests {
namespace {

using Core::PrefsContainer;
using Tarnwick::GameState;

// Reads the object's own switch through one of its components, so a test can ask about a page, a
// button or a timer in the same way.
bool Active(const Engine::Component* c) { return c->gameObject()->activeSelf(); }
// The manager keeps the lose page to itself.
Tarnwick::LosePage* LosePage() { return Engine::World::Get().FindObjectOfType<Tarnwick::LosePage>(true); }

// Records the state it reads whenever its page is shown.
class StateWitness : public Engine::Behaviour {
  // The reflected type lets the engine treat the witness as a component, which a test adds to a
  // live page with AddComponent.
  TW_REFLECT(StateWitness, Engine::Behaviour)
 public:
  // Runs in the middle of a state change, when a side effect switches the page on, so the entry
  // shows what the manager reports at that moment and not after the change.
  void OnEnable() override { seen.push_back(Tarnwick::GameManager::Instance()->GameState()); }
  std::vector<GameState> seen;
};

// A level kind the game has no class of yet; only its type matters here.
class TestBonusLevel : public Tarnwick::LevelBase {
  TW_REFLECT(TestBonusLevel, Tarnwick::LevelBase)
 public:
  TestBonusLevel() : LevelBase(Tarnwick::LevelType::Bonus) {}
};

// Adds level templates to the content copy and plays stored indexes. The templates have to be
// added before StartProcess, because the scene file is read when the process boots.
class FlowTest : public GameTest {
 protected:
  // Puts one more level template in front of the start levels.
  void FirstLevel(const std::string& name, const nlohmann::json& root) {
    WriteJson("prefabs/levels/" + name + ".json", {{"root", root}});
    PatchGameScene("LevelManager", "LevelManager", [&](nlohmann::json& fields) {
      // Inserting at the front makes the new level index 0, the one a fresh data folder starts on,
      // and moves the other start levels up by one.
      fields["_startLevels"].insert(fields["_startLevels"].begin(), "prefabs/levels/" + name);
    });
  }
  void FirstLevelIsAChase() {
    // The value "#seat" points at the child whose id is "seat". The level therefore has a start
    // point of its own, and the revive test can check that the character sits on it.
    FirstLevel("Chase01",
               {{"name", "Chase01"},
                {"components",
                 {{{"type", "LevelWithCar"}, {"fields", {{"_guid", "chase-01"}, {"_startLevelPoint", "#seat"}}}}}},
                {"children", {{{"id", "seat"}, {"name", "Seat"}}}}});
  }
  // Restarts on a stored level index, as a player who got there would.
  void PlayLevel(int index) {
    // The index is stored before the restart, because the restart picks the level template from
    // the stored value.
    PrefsContainer::SetLevel(index);
    Game().RestartLevel();
  }
  void WaitForFades() {
    // Sixty frames are one second of game time. A failed ASSERT here leaves only this helper, so
    // the calling test still runs its remaining checks.
    ASSERT_TRUE(RunUntil([this] { return !Active(Game().FadeScreen()); }, 60));
  }
  std::vector<Core::AudioStream*> PlayingSounds() const {
    // Looks at the Sound group alone, so streams of other groups don't change the counts the tests
    // expect.
    return Core::AudioManager::Instance()->Group(Core::SoundType::Sound).PlayingAudioStreams();
  }
};

TEST_F(FlowTest, TheSetterIgnoresTheSameStateAndSetGameStateRepeatsItsSideEffects) {
  StartProcess();
  int raised = 0;
  Game().OnGameStateChanged.Subscribe([&](GameState) { ++raised; });
  // The start page is hidden by hand so that its return can only come from a state's side effects.
  // Without this it would be active in both halves of the test.
  Game().TapToStart()->gameObject()->SetActive(false);

  // The process already waits in TapToPlay, so this request changes nothing: no event is raised
  // and the trace keeps its two entries, Init and TapToPlay.
  Game().ChangeGameState(GameState::TapToPlay);
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(Active(Game().TapToStart())) << "no side effect ran";
  EXPECT_EQ(States().size(), 2u);

  // This call doesn't compare with the current state. It runs the whole change again, which raises
  // the event once and adds a third trace entry.
  Game().SetGameState(GameState::TapToPlay);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(Active(Game().TapToStart())) << "the start page was shown again";
  EXPECT_EQ(States().size(), 3u);
}

TEST_F(FlowTest, SubscribersSeeTheNewStateWhileTheSideEffectsSeeThePreviousOne) {
  StartProcess();
  Tap(270, 480);
  // The win page is still hidden here, so adding the witness records nothing. Its only entry comes
  // when the change to Win shows the page.
  auto* witness = Game().WinPage()->gameObject()->AddComponent<StateWitness>();
  std::vector<GameState> subscriber;
  // The lambda passes over its argument and asks the manager, because the test is about the state
  // that is stored when subscribers are called.
  Game().OnGameStateChanged.Subscribe([&](GameState s) { subscriber.push_back(Game().GameState()); });
  Game().ChangeGameState(GameState::Win);
  // Together the two lists fix the order of a change: side effects run while Gameplay is still
  // stored, then Win is stored, then subscribers are told.
  EXPECT_EQ(witness->seen, std::vector<GameState>{GameState::Gameplay});
  EXPECT_EQ(subscriber, std::vector<GameState>{GameState::Win});
}

TEST_F(FlowTest, TheSuperShotButtonShowsFromTheLevelAfterItsTutorial) {
  StartProcess();
  struct Case {
    GameState state;
    bool shown;
  };
  // Index 2 is the tutorial level of the super shot, so index 3 is the first on which the button
  // follows the state alone.
  PlayLevel(3);
  auto* button = Game().MainCharacter()->SuperShoot();
  EXPECT_TRUE(Active(button)) << "TapToPlay";
  // Chests advances the level, so it comes last.
  for (Case c : {Case{GameState::Gameplay, true}, Case{GameState::MoveToNextPreset, true}, Case{GameState::Lose, false},
                 Case{GameState::TapToPlay, true}, Case{GameState::Win, false}, Case{GameState::Init, false},
                 Case{GameState::Chests, false}}) {
    // Sets each state directly, whatever came before it. After Lose has hidden the button, the
    // TapToPlay case also proves that it comes back.
    Game().SetGameState(c.state);
    EXPECT_EQ(Active(button), c.shown) << Engine::EnumName(c.state);
  }
}

TEST_F(FlowTest, OnTheSuperShotTutorialLevelTheTapShowsTheButtonWithItsHint) {
  StartProcess();
  // Index 2 is the level that teaches the super shot, where the button stays hidden until the tap
  // that starts play.
  PlayLevel(2);
  auto* button = Game().MainCharacter()->SuperShoot();
  EXPECT_FALSE(Active(button));
  Engine::GameObject* finger = button->transform()->Find("Finger")->gameObject();
  EXPECT_FALSE(finger->activeSelf());
  // One tap has two effects checked below: the start page shows the button, and the change to
  // Gameplay shows the finger on it and brings the count to 1.
  Tap(270, 480);
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_TRUE(Active(button)) << "the start page shows the control";
  EXPECT_TRUE(finger->activeSelf()) << "entering Gameplay shows the hint";
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 1);
  // The same state leaves the button visible on index 3, so this result comes from the tutorial
  // level and not from the state.
  Game().SetGameState(GameState::MoveToNextPreset);
  EXPECT_FALSE(Active(button)) << "hidden in every state on its tutorial level";
}

TEST_F(FlowTest, LosingAStationLevelSoundsTheAlarmUntilTheRestart) {
  StartProcess();
  Tap(270, 480);
  Game().ChangeGameState(GameState::Lose);
  EXPECT_TRUE(Active(LosePage()));
  EXPECT_FALSE(Active(Game().GameplayPage()));
  auto sounds = PlayingSounds();
  // An ASSERT, because the lines below index into the list and would read past its end if a sound
  // were missing.
  ASSERT_EQ(sounds.size(), 2u);
  // The order matters to the checks: the looping alarm comes first in the group, the lose sound
  // that plays once comes second.
  EXPECT_EQ(sounds[0]->AudioSource()->traceKey(), "Core.SoundGameplay.Alarm");
  EXPECT_TRUE(sounds[0]->AudioSource()->loop());
  EXPECT_FLOAT_EQ(sounds[0]->AudioSource()->volume(), 0.25f);
  EXPECT_EQ(sounds[1]->AudioSource()->traceKey(), "Core.SoundGameplay.Lose");
  EXPECT_FALSE(sounds[1]->AudioSource()->loop());
  // Looks at the last analytics event only, so nothing else may be reported after the level's
  // result.
  EXPECT_EQ(Events("analytics").back()["name"], "level_finished");
  EXPECT_EQ(Events("analytics").back()["params"]["result"], "lose");

  Game().RestartLevel();
  EXPECT_TRUE(PlayingSounds().empty()) << "the restart stops the alarm";
  EXPECT_FALSE(Active(LosePage()));
}

TEST_F(FlowTest, LosingACarLevelPlaysOnlyTheLoseSound) {
  // Must come before StartProcess, so that the car level is already index 0 when the first level
  // is built.
  FirstLevelIsAChase();
  StartProcess();
  EXPECT_EQ(CurrentGuid(), "chase-01");
  Tap(270, 480);
  Game().ChangeGameState(GameState::Lose);
  auto sounds = PlayingSounds();
  // The station level in the test above has two sounds at this point. A car level has one, because
  // the alarm is left out.
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]->AudioSource()->traceKey(), "Core.SoundGameplay.Lose");
}

TEST_F(FlowTest, AWinThroughTheChestsAdvancesTheLevelOnce) {
  StartProcess();
  Tap(270, 480);
  Game().ChangeGameState(GameState::Win);
  EXPECT_TRUE(Active(Game().WinPage()));
  Game().ChangeGameState(GameState::Chests);
  // Entering Chests has already moved the stored index from 0 to 1, before the player goes on.
  EXPECT_EQ(PrefsContainer::Level(), 1);
  EXPECT_TRUE(Active(Game().ChestsPage()));
  EXPECT_FALSE(Active(Game().WinPage()));

  // False means that the index is not raised again. With true, the player would go from 0 to 2 and
  // skip a level.
  Game().NextLevel(false);
  WaitForFades();
  EXPECT_EQ(PrefsContainer::Level(), 1);
  EXPECT_EQ(CurrentGuid(), "station-02");
  EXPECT_FALSE(Active(Game().ChestsPage()));
  EXPECT_EQ(Game().GameState(), GameState::TapToPlay);
}

TEST_F(FlowTest, TheRatePromptIsArmedByContinuingFromItsLevelAndShowsADayLater) {
  // The offset of 60 minutes is different from UTC, so the check further down can tell whether the
  // stored date kept it.
  const Core::LocalDateTime start{std::chrono::sys_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours(20), 60};
  StartProcess();
  Core::GameClock::Start(start);
  struct Case {
    int level;
    bool armed;
  };
  for (Case c : {Case{2, false}, Case{3, true}}) {
    PrefsContainer::SetRateUsDateShow("");
    PlayLevel(c.level);
    Game().ChangeGameState(GameState::Win);
    // Taken just before continuing, this is the lower bound for the moment of arming. The clock
    // after the fades gives the upper bound.
    const Core::LocalDateTime before = Core::GameClock::Now();
    // True raises the stored index here, from 2 to 3 and from 3 to 4, because these wins don't
    // pass through Chests.
    Game().NextLevel(true);
    WaitForFades();
    EXPECT_EQ(PrefsContainer::Level(), c.level + 1);
    if (c.armed) {
      // A day after the clock's moment of arming, which lies within the fade.
      const auto armed = Core::DateFormat::Read(PrefsContainer::RateUsDateShow());
      ASSERT_TRUE(armed) << "level " << c.level;
      EXPECT_EQ(armed->offsetMinutes, 60);
      // Two bounds instead of one exact value: if arming happens 0.3 s into the fade, the stored
      // date is 24 hours and 0.3 s after the earlier reading.
      EXPECT_GE(armed->utc, before.utc + std::chrono::hours(24));
      EXPECT_LE(armed->utc, Core::GameClock::Now().utc + std::chrono::hours(24));
    } else {
      EXPECT_EQ(PrefsContainer::RateUsDateShow(), "") << "level " << c.level;
    }
    EXPECT_FALSE(Active(Game().RateUs())) << "not due before a day has passed";
  }

  // The last case left the prompt armed for about 24 hours ahead, so 25 hours take the clock past
  // it. The prompt then shows on the next level change.
  Core::GameClock::Advance(std::chrono::hours(25));
  Game().NextLevel(false);
  WaitForFades();
  EXPECT_TRUE(Active(Game().RateUs()));
  EXPECT_EQ(PrefsContainer::RateUsDateShow(), "") << "it shows once per arming";
}

TEST_F(FlowTest, ReviveContinuesAtTheLostStationWithTheLevelsExperience) {
  StartProcess();
  Tap(270, 480);
  // Experience gained before the loss, which the revived level has to keep.
  Game().MainCharacter()->CollectXp(30);
  // Moving on and arriving takes the station index from 0 to 1. A revive that started the level
  // over would show up as 0.
  Game().ChangeGameState(GameState::MoveToNextPreset);
  Game().ChangeGameState(GameState::Gameplay);  // arrived at the second station
  Game().ChangeGameState(GameState::Lose);
  // A Ref and not a plain pointer, because it turns false once the object is destroyed, which the
  // last check needs.
  Engine::Ref<Tarnwick::Level> lost = Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
  ASSERT_EQ(lost->CurrentPressetIndex(), 1);

  Game().Revive();
  auto* level = Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::Level>();
  // The lost copy still exists at this point, so its address can't have been reused and different
  // pointers do mean different levels.
  ASSERT_NE(level, lost.get()) << "a fresh copy of the level";
  EXPECT_EQ(level->CurrentPressetIndex(), 1);
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_EQ(Game().MainCharacter()->XpForLevel(), 30);
  EXPECT_FALSE(Active(LosePage()));
  // The path to a station ends where the character stands to fight, so the revived character is
  // placed there without walking the path.
  EXPECT_EQ(Game().MainCharacter()->transform()->position(), level->CurrentPresset()->PathToPresset().back());
  const auto states = States();
  // A revive passes through TapToPlay on its way to Gameplay, so subscribers see both states
  // although no tap was made.
  EXPECT_EQ(std::vector<std::string>(states.end() - 3, states.end()),
            (std::vector<std::string>{"Lose", "TapToPlay", "Gameplay"}));
  Frames(1);
  EXPECT_FALSE(lost) << "the lost copy is gone at the end of the frame";
}

TEST_F(FlowTest, ReviveOnACarLevelKeepsItsCarCounts) {
  FirstLevelIsAChase();
  StartProcess();
  Tap(270, 480);
  // This is the level's own Revive, used to plant the counts: 5 cars killed and 3 left. The game's
  // Revive below has to carry them to the new copy.
  Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::LevelWithCar>()->Revive(5, 3);
  Game().ChangeGameState(GameState::Lose);
  Game().Revive();
  auto* level = Game().LevelManager()->CurrentLevel().GetLevel<Tarnwick::LevelWithCar>();
  EXPECT_EQ(level->KilledCars(), 5);
  EXPECT_EQ(level->CarsOnLevelLeft(), 3);
  EXPECT_EQ(Game().GameState(), GameState::Gameplay);
  EXPECT_EQ(Game().MainCharacter()->transform()->parent(), level->StartLevelPoint()) << "seated on the new car";
}

TEST_F(FlowTest, ABonusLevelShowsItsTimerAndHasNoRevive) {
  // The type has to be known by name before StartProcess, because the template written below
  // refers to it as a component.
  Engine::Types::Register<TestBonusLevel>();
  FirstLevel("Bonus01", {{"name", "Bonus01"},
                         {"components", {{{"type", "TestBonusLevel"}, {"fields", {{"_guid", "bonus-01"}}}}}}});
  StartProcess();
  EXPECT_TRUE(Active(Game().BonusLevelTimer()));
  EXPECT_FALSE(Active(Game().GameplayPage()->ProgressBar()));
  Tap(270, 480);
  Game().ChangeGameState(GameState::Lose);
  // On a bonus level the call has no effect: the state stays Lose and the lose page stays open.
  Game().Revive();
  EXPECT_EQ(Game().GameState(), GameState::Lose);
  EXPECT_TRUE(Active(LosePage()));

  // The bonus level took index 0, so the first station level is now at index 1. Playing it shows
  // that the timer and the progress bar swap back.
  PlayLevel(1);  // a station level
  EXPECT_FALSE(Active(Game().BonusLevelTimer()));
  EXPECT_TRUE(Active(Game().GameplayPage()->ProgressBar()));
}

}  // namespace
}  // namespace GameTests
