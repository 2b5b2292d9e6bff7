/*
 * Runs the game as a state machine: SetGameState does the entry work of a state, records it and
 * tells the listeners. Start checks the scene's references, enters Init once to set up the
 * managers and pages, and goes straight on to RestartLevel, which builds a level and waits in
 * TapToPlay. Next level and both revives go through RestartLevel too, so whatever must outlast it
 * is read beforehand. The saved level number lives in the prefs and moves on either in the Chests
 * state or in NextLevel.
 */
#include "game/flow/game_manager.h"

#include "core/audio/audio_manager.h"
#include "core/cheat/cheat_manager.h"
#include "core/prefs/prefs_container.h"
#include "game/economy/chests_page.h"
#include "game/economy/claim_gift_page.h"
#include "game/economy/daily_reward_manager.h"
#include "game/economy/daily_reward_page.h"
#include "game/economy/dropper.h"
#include "game/economy/gift_controller.h"
#include "game/economy/loot_keys.h"
#include "game/economy/loot_keys_manager.h"
#include "game/economy/lucky_wheel_page.h"
#include "game/economy/rank_controller.h"
#include "game/flow/level_events.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_themes_manager.h"
#include "game/player/main_character.h"
#include "game/services/rate_us.h"
#include "game/tutorial/tutorial_controller.h"
#include "game/ui/blood_screen.h"
#include "game/ui/fade_screen.h"
#include "game/ui/gameplay_page.h"
#include "game/ui/lose_page.h"
#include "game/ui/tap_to_start.h"
#include "game/ui/ui_timer.h"
#include "game/ui/win_page.h"
#include "game/vehicles/level_with_car.h"
#include "game/weapons/super_shoot.h"
#include "game/weapons/targets_manager.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/sdk/publisher.h"

#include <string>
#include <type_traits>

namespace Tarnwick {

// Built here, where every manager and page its fields name is whole.
TW_REFLECT_DEFINE(GameManager, Engine::Behaviour)

namespace {
constexpr float kStationAlarmVolume = 0.25f;
constexpr int kCheatXpSmall = 100;
constexpr int kCheatXpLarge = 1000;
constexpr int kCheatSuperShoots = 3;
const std::string kLevelWindow = "Level Manipulation";
const std::string kXpWindow = "XP";
const std::string kXpGroup = "XP";
const std::string kWeaponsWindow = "Weapons";
const std::string kWeaponsGroup = "Weapons";
const std::string kEnemiesWindow = "Enemies";
const std::string kEnemyLooksGroup = "Looks";

// The sound service comes with start-up; a play scene opened without it
// (tools, tests) is silent.
Core::AudioManager* Audio() { return Core::AudioManager::Instance(); }

// Does not test the page: Start goes no further unless the reference fields are set.
void Show(const Engine::Component* page, bool shown) { page->gameObject()->SetActive(shown); }

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Engine::Ref<T>> : std::true_type {};

// Collects the names of the reference fields that are not set.
struct MissingReferences {
  std::vector<std::string> names;
  template <class F>
  void operator()(const char* name, F& field) {
    // Decided at compile time, so numbers and lists among the reflected fields are passed over; a
    // plain zero would otherwise count as missing.
    if constexpr (IsRef<F>::value)
      if (!field) names.emplace_back(name);
  }
};
}  // namespace

// True while time is slowed or stopped: at a scale of 0.5 it holds, at exactly 1 it does not.
bool GameManager::IsIndependetUpdate() { return Engine::Time::timeScale < 1; }

void GameManager::Awake() { instance_ = this; }

void GameManager::OnDestroy() {
  // Another manager may have taken the place in its own Awake by now; only the current holder
  // clears it.
  if (instance_.get() == this) instance_.Reset();
}

// Visits the same fields as the reflection, so a newly reflected reference is checked without a
// change here. Every missing one is logged before the answer, not just the first.
bool GameManager::CheckReferences() {
  MissingReferences missing;
  Reflect(missing);
  for (const std::string& name : missing.names)
    Engine::Log::Error("GameManager on \"" + gameObject()->name() + "\": " + name + " is not set");
  return missing.names.empty();
}

void GameManager::Start() {
  // With a reference missing no state is entered at all, as the entry work uses the references
  // without testing them.
  if (!CheckReferences()) return;
  // Set directly, since ChangeGameState would skip the setup if the field already held Init.
  SetGameState(GameState::Init);
  RestartLevel();
  Engine::Publisher::ShowBanner("");
}

LevelBase* GameManager::CurrentLevelBase() const { return _levelManager->CurrentLevel().LevelBase(); }

// --- states ------------------------------------------------------------------

void GameManager::ChangeGameState(Tarnwick::GameState value) {
  // Asking for the present state does nothing here, whereas SetGameState runs the entry work
  // again. That matters for Chests, whose entry raises the saved level.
  if (value == _gameState) return;
  SetGameState(value);
}

// The entry work runs before the new state is recorded, so code it calls still reads the old one,
// while listeners read the new one. An entry method must not change the state itself: on its
// return the outer call would write its own value over it.
void GameManager::SetGameState(Tarnwick::GameState newState) {
  ShowSuperShootButton(newState);
  switch (newState) {
    case GameState::Init:
      EnterInit();
      break;
    case GameState::TapToPlay:
      EnterTapToPlay();
      break;
    case GameState::MoveToNextPreset:
      EnterMoveToNextPreset();
      break;
    case GameState::Gameplay:
      EnterGameplay();
      break;
    case GameState::Lose:
      EnterLose();
      break;
    case GameState::Win:
      EnterWin();
      break;
    case GameState::Chests:
      EnterChests();
      break;
  }
  _gameState = newState;
  Engine::Trace::Emit("state", {{"value", Engine::EnumName(newState)}});
  OnGameStateChanged.Invoke(newState);
}

void GameManager::ShowSuperShootButton(Tarnwick::GameState newState) {
  const bool isPlaying =
      newState == GameState::TapToPlay || newState == GameState::MoveToNextPreset || newState == GameState::Gameplay;
  // Strictly greater: with a tutorial index of 3 the button is shown from level 4 on. Level 3
  // itself is handled in EnterGameplay, which points the finger at the button.
  const bool isTaught = Core::PrefsContainer::Level() > _tutorialController->SuperShootTutorialIndex();
  Show(_superShootButton.get(), isPlaying && isTaught);
}

// Everything RestartLevel relies on, above all the character and the level manager, is set up
// here, before the first level is generated.
void GameManager::EnterInit() {
  _mainCharacter->Init();
  _levelManager->Init();
  _dailyRewardManager->Init();
  _tapToStartPage->Init();
  Show(_tapToStartPage.get(), false);
  Show(_gameplayPage.get(), false);
  _fadeScreen->Fade(false, 0);
  _bloodScreen->Hide();
  _rateUs->Init();
  _lootKeysManager->Init();
  _luckyWheelPage->Init();
  _dailyRewardPage->Init();
  Show(_dailyRewardPage.get(), false);
  _lootKeys->Init();
  _chestsPage->Init();
  RegisterCheats();
  // Comes after RegisterCheats, so the canvas is built with the buttons already known.
  Core::CheatManager::BuildCanvas();
}

void GameManager::EnterTapToPlay() {
  Show(_tapToStartPage.get(), true);
  // The first shots are taught by marking every enemy of the first station.
  if (!_tutorialController->IsNeedEnemyTargets()) return;
  // Other kinds of level give null here and get no marks.
  if (Level* level = _levelManager->CurrentLevel().GetLevel<Level>())
    if (LevelPreset* station = level->CurrentPresset()) {
      std::vector<Enemy*> enemies;
      for (const Engine::Ref<Enemy>& enemy : station->Enemies()) enemies.push_back(enemy.get());
      _tutorialController->EnableEnemiesTargets(enemies, {}, true);
    }
}

void GameManager::EnterMoveToNextPreset() {
  Show(_gameplayPage.get(), true);
  // A car or bonus level has no stations to walk between, so asking for this state there is logged
  // as an error.
  Level* level = _levelManager->CurrentLevel().GetLevel<Level>();
  if (!level) {
    Engine::Log::Error("GameManager: only a station level moves to a next station");
    return;
  }
  LevelPreset* preset = level->NextPresset();
  if (!preset) {
    Engine::Log::Error("GameManager: \"" + level->gameObject()->name() + "\" has no station after the last one");
    return;
  }
  _mainCharacter->MoveToNextPreset(preset->PathToPresset(), preset->HasAdditionalPath());
}

void GameManager::EnterGameplay() {
  Show(_tapToStartPage.get(), false);
  Show(_gameplayPage.get(), true);
  if (Core::PrefsContainer::Level() == _tutorialController->SuperShootTutorialIndex())
    _superShootButton->EnableFinger();
  // Uses the station the level holds as current, so a revive has to choose its station before it
  // enters this state.
  if (Level* level = _levelManager->CurrentLevel().GetLevel<Level>())
    if (LevelPreset* station = level->CurrentPresset()) station->EnterToPresset();
  // While the tutorial still needs them, the marks set in TapToPlay stay on. Otherwise only enemy
  // marks go; those of other types are left alone.
  if (!_tutorialController->IsNeedEnemyTargets()) _targetsManager->DisableAllTargets(Core::TargetType::Enemy);
}

void GameManager::EnterLose() {
  // A player seen while aiming would keep the crosshair over the lose page.
  if (AimController* aim = _mainCharacter->AimController()) aim->ResetAim();
  _xpDropper->ReturnAll();
  if (LevelBase* level = CurrentLevelBase()) level->LevelLose();
  Show(_gameplayPage.get(), false);
  Show(_losePage.get(), true);
  SendLevelEvent(LevelEvent::Fail);
  _targetsManager->DisableAllTargets();
  if (Core::AudioManager* audio = Audio()) {
    if (_levelManager->CurrentLevel().LevelType() == LevelType::Escape) {
      Core::SoundSettings alarm;
      alarm.Volume = kStationAlarmVolume;
      // The loop has no end of its own: it sounds under the lose page until RestartLevel stops the
      // sound group.
      alarm.IsLoop = true;
      audio->PlaySound(Core::SoundGameplay::Alarm, alarm);
    }
    audio->PlaySound(Core::SoundGameplay::Lose);
  }
}

void GameManager::EnterWin() {
  _xpDropper->ReturnAll();
  if (LevelBase* level = CurrentLevelBase()) level->LevelWin();
  Show(_gameplayPage.get(), false);
  Show(_winPage.get(), true);
  if (Core::AudioManager* audio = Audio()) audio->PlaySound(Core::SoundGameplay::Win);
  // The saved level has not moved on yet, so the event goes out while it still names the level
  // just won.
  SendLevelEvent(LevelEvent::Complete);
}

void GameManager::EnterChests() {
  Show(_winPage.get(), false);
  Show(_claimGiftPage.get(), false);
  // This counts the win, so the NextLevel that follows must not count it too: level 7 becomes 8
  // here, and a further increment would skip to 9.
  Core::PrefsContainer::SetLevel(Core::PrefsContainer::Level() + 1);
  Show(_chestsPage.get(), true);
}

// --- restart, next level, revive -------------------------------------------------

void GameManager::RestartLevel() {
  // Dropped XP is taken back before the level it belongs to is replaced.
  _xpDropper->ReturnAll();
  // Replaces the current level: level pointers fetched before this call must not be used after it,
  // and the lines below already ask the new level.
  _levelManager->GenerateLevel();
  _mainCharacter->ResetCharacter();
  _gameplayPage->SetXpForLevel(0, false);
  _targetsManager->DisableAllTargets();
  Show(_gameplayPage.get(), false);
  Show(_winPage.get(), false);
  Show(_claimGiftPage.get(), false);
  Show(_losePage.get(), false);
  _bloodScreen->Hide();
  Show(_chestsPage.get(), false);
  Show(_luckyWheelPage.get(), false);
  if (Core::Pool* cars = _levelManager->BackgroundCarPool()) cars->ReturnAll();
  const bool isBonusLevel = _levelManager->CurrentLevel().IsBonusLevel();
  // A bonus level runs against the timer, so the timer and the progress bar are never shown
  // together.
  Show(_bonusLevelTimer.get(), isBonusLevel);
  if (ProgressBar* progress = _gameplayPage->ProgressBar()) {
    Show(progress, !isBonusLevel);
    progress->SetFill(0, true);
  }
  // Goes past the check for an equal state, because a restart out of TapToPlay must mark the new
  // level's enemies too.
  SetGameState(GameState::TapToPlay);
  // Music plays on; the alarm of a lost station level ends here.
  if (Core::AudioManager* audio = Audio()) audio->StopPlayingGroup(Core::SoundType::Sound);
}

void GameManager::NextLevel(bool isIncrementLevelIndex) {
  Engine::Ref<GameManager> self(this);
  // The swap waits for the end of the fade, so the player does not see the level being replaced.
  // The manager may be gone by then, hence the tested reference.
  _fadeScreen->Fade(true, kNextLevelFadeTime, [self, isIncrementLevelIndex] {
    if (self) self->AfterNextLevelFadeIn(isIncrementLevelIndex);
  });
}

void GameManager::AfterNextLevelFadeIn(bool isIncrementLevelIndex) {
  Show(_claimGiftPage.get(), false);
  Show(_chestsPage.get(), false);
  // The page is hidden, not rebuilt, so a lowered alpha would still be there at the next win.
  if (Engine::UI::CanvasGroup* winGroup = _winPage->CanvasGroup()) winGroup->SetAlpha(1);
  if (!TutorialController::IsComplete(TutorialState::FirstShoot))
    TutorialController::SetComplete(TutorialState::FirstShoot);
  // Read once before the increment, so the rating check compares the number stored on entry: at 4
  // it compares 4, and only then is 5 saved.
  const int levelIndex = Core::PrefsContainer::Level();
  if (_showRateAfterLevel == levelIndex) _rateUs->SetupOnNextDay();
  if (isIncrementLevelIndex) Core::PrefsContainer::SetLevel(levelIndex + 1);
  RestartLevel();
  // The callback needs only the rating page, so it holds that and not the manager. The page is
  // asked for once the picture is clear again.
  Engine::Ref<Tarnwick::RateUs> rateUs = _rateUs;
  _fadeScreen->Fade(false, kNextLevelFadeTime, [rateUs] {
    if (rateUs && rateUs->IsNeedShow()) rateUs->SetActive(true);
  });
}

void GameManager::Revive() {
  switch (_levelManager->CurrentLevel().LevelType()) {
    case LevelType::Chase:
      ReviveChase();
      break;
    case LevelType::Escape:
      ReviveEscape();
      break;
    default:
      break;  // bonus levels have no revive
  }
}

void GameManager::ReviveEscape() {
  const Level* lost = _levelManager->CurrentLevel().GetLevel<Level>();
  if (!lost) {
    Engine::Log::Error("GameManager: the station revive needs a station level");
    return;
  }
  // RestartLevel resets the character and replaces the level, so everything to be carried over is
  // copied first.
  const int station = lost->CurrentPressetIndex();
  const int killsOnLevel = _mainCharacter->KilledEnemiesOnLevel();
  const int killsOnStation = _mainCharacter->KilledEnemiesOnPresset();
  const int xp = _mainCharacter->XpForLevel();
  const float charge = _superShootButton->PercentCharging();
  RestartLevel();
  // Fetched anew, as the lost level's pointer is stale after the restart.
  if (Level* level = _levelManager->CurrentLevel().GetLevel<Level>()) level->Revive(station);
  // The station is fought again from its start, so its kills are taken off: 7 on the level with 3
  // of them here leave 4. XP and charge are kept whole.
  _mainCharacter->ReviveEscape(killsOnLevel - killsOnStation, xp, charge);
  // RestartLevel has left the game in TapToPlay. Moving on at once hides that page and enters the
  // station chosen above, which is why this comes last.
  ChangeGameState(GameState::Gameplay);
}

void GameManager::ReviveChase() {
  const LevelWithCar* lost = _levelManager->CurrentLevel().GetLevel<LevelWithCar>();
  if (!lost) {
    Engine::Log::Error("GameManager: the chase revive needs a car level");
    return;
  }
  // As in ReviveEscape, these are read before the restart wipes them. The cars destroyed and the
  // cars left are handed to the new level, so the chase goes on from there.
  const int destroyedCars = lost->KilledCars();
  const int carsLeft = lost->CarsOnLevelLeft();
  const int kills = _mainCharacter->KilledEnemiesOnLevel();
  const int xp = _mainCharacter->XpForLevel();
  const float charge = _superShootButton->PercentCharging();
  RestartLevel();
  if (LevelWithCar* level = _levelManager->CurrentLevel().GetLevel<LevelWithCar>())
    level->Revive(destroyedCars, carsLeft);
  // Nothing is taken off the kills here: the destroyed cars stay destroyed and their enemies do
  // not return.
  _mainCharacter->ReviveChase(kills, xp, charge);
  ChangeGameState(GameState::Gameplay);
}

// --- cheats ------------------------------------------------------------------------

void GameManager::RegisterCheats() {
  using Core::CheatManager;
  // The menu outlives the scene, so its buttons hold the manager weakly.
  Engine::Ref<GameManager> self(this);
  // Takes a plain function pointer, so it fits only actions that capture nothing; the buttons
  // below that remember a weapon or a look test the reference themselves.
  auto on = [self](void (*action)(GameManager&)) {
    return [self, action] {
      if (self) action(*self);
    };
  };
  // A restart by hand is reported as a failed level before the new one begins.
  CheatManager::AddButton(kLevelWindow, "", "Restart", on([](GameManager& g) {
                            SendLevelEvent(LevelEvent::Fail);
                            g.RestartLevel();
                          }),
                          "R");
  CheatManager::AddButton(kLevelWindow, "", "Kill enemies", on([](GameManager& g) {
                            if (LevelBase* level = g.CurrentLevelBase()) level->KillAllEnemies(Engine::Vector3::zero());
                          }),
                          "K");
  CheatManager::AddButton(kXpWindow, kXpGroup, "Add 100 XP for level",
                          on([](GameManager& g) { g._mainCharacter->CollectXp(kCheatXpSmall); }));
  CheatManager::AddButton(kXpWindow, kXpGroup, "Add 1000 XP for level",
                          on([](GameManager& g) { g._mainCharacter->CollectXp(kCheatXpLarge); }));
  CheatManager::AddButton(kXpWindow, kXpGroup, "Add 100 total XP",
                          on([](GameManager& g) { g._rankController->AddXP(kCheatXpSmall); }));
  CheatManager::AddButton(kXpWindow, kXpGroup, "Add 1000 total XP",
                          on([](GameManager& g) { g._rankController->AddXP(kCheatXpLarge); }));
  // Enters the state as a real win does, with its page, sound and event.
  CheatManager::AddButton(kLevelWindow, "", "Complete level",
                          on([](GameManager& g) { g.SetGameState(GameState::Win); }));
  // This way passes by the Chests state, so the level has to be counted here.
  CheatManager::AddButton(kLevelWindow, "", "Next level", on([](GameManager& g) { g.NextLevel(true); }));
  CheatManager::AddButton(
      std::string(CheatManager::kRootWindowName), "", "Add super shoots", on([](GameManager& g) {
        // Changes the saved count, 2 becoming 5, and then has the button redraw itself from it.
        Core::PrefsContainer::SetSuperShootCount(Core::PrefsContainer::SuperShootCount() + kCheatSuperShoots);
        g._superShootButton->UpdateVisual();
      }));
  CheatManager::AddButton(std::string(CheatManager::kRootWindowName), "", "Open all skins", on([](GameManager& g) {
                            for (const auto& bow : g._giftController->BowWithEffectDatas())
                              bow.SetOpen(ChangeCondition::cheat_menu);
                            for (const auto& hand : g._giftController->HandGiftDatas())
                              hand.SetOpen(ChangeCondition::cheat_menu);
                          }));
  // One button per weapon the scene offers, named by its kind.
  for (const CharacterWeaponSelector& selector : _mainCharacter->WeaponSelectors()) {
    // Copied out of the loop, because the button is pressed long after the loop has ended.
    const Core::WeaponType type = selector.WeaponType;
    CheatManager::AddButton(kWeaponsWindow, kWeaponsGroup, Engine::EnumName(type), [self, type] {
      if (self) self->_mainCharacter->SelectWeapon(type);
    });
  }
  // The development looks, each on a restarted level ("Nan" the plain enemies).
  for (const auto& entry : Engine::EnumEntries<Tarnwick::TestEnemies>()) {
    const Tarnwick::TestEnemies looks = entry.value;
    CheatManager::AddButton(kEnemiesWindow, kEnemyLooksGroup, std::string(entry.name), [self, looks] {
      if (!self) return;
      // Set before the restart, so that the level is generated with the new looks.
      self->SetTestEnemies(looks);
      self->RestartLevel();
    });
  }
}

}  // namespace Tarnwick
