#pragma once
// The game's flow on the play scene: it holds every manager and page of the
// scene, builds the current level through the level catalogue and steps
// through the game states, showing and hiding pages and starting and
// stopping parts of the level on each change. It also owns restart, next
// level and revive.
//
// Two ways to change the state:
//   ChangeGameState(s)  the GameState property's setter: nothing happens when
//                       the state already is s (what gameplay code uses);
//   SetGameState(s)     runs the state's side effects even when unchanged
//                       (scene start, restart, the cheat "Complete level").
// While the side effects run, GameState() still reads the previous state;
// OnGameStateChanged subscribers read the new one.
//
// The header names the managers and pages without their definitions, so a
// change to one of them rebuilds the files that use it and not every file
// that reaches the flow; a file that calls into one includes its header.
#include "game/flow/game_state.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class BloodScreen;
class ChestsPage;
class ClaimGiftPage;
class DailyRewardManager;
class DailyRewardPage;
class Dropper;
class FadeScreen;
class GameplayPage;
class GiftController;
class LevelBase;
class LevelManager;
class LevelThemesManager;
class LootKeys;
class LootKeysManager;
class LosePage;
class LuckyWheelPage;
class MainCharacter;
class RankController;
class RateUs;
class SuperShoot;
class TapToStart;
class TargetsManager;
class TutorialController;
class UiTimer;
class WinPage;

class GameManager : public Engine::Behaviour {
  TW_REFLECT_DECLARE(GameManager, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_levelManager", _levelManager);
    v("_mainCharacter", _mainCharacter);
    v("_tutorialController", _tutorialController);
    v("_xpDropper", _xpDropper);
    v("_giftController", _giftController);
    v("_rankController", _rankController);
    v("_dailyRewardManager", _dailyRewardManager);
    v("_lootKeysManager", _lootKeysManager);
    v("_levelThemesManager", _levelThemesManager);
    v("_targetsManager", _targetsManager);
    v("_superShootButton", _superShootButton);
    v("_winPage", _winPage);
    v("_claimGiftPage", _claimGiftPage);
    v("_losePage", _losePage);
    v("_tapToStartPage", _tapToStartPage);
    v("_gameplayPage", _gameplayPage);
    v("_fadeScreen", _fadeScreen);
    v("_bloodScreen", _bloodScreen);
    v("_bonusLevelTimer", _bonusLevelTimer);
    v("_rateUs", _rateUs);
    v("_dailyRewardPage", _dailyRewardPage);
    v("_lootKeys", _lootKeys);
    v("_chestsPage", _chestsPage);
    v("_luckyWheelPage", _luckyWheelPage);
    v("_showRateAfterLevel", _showRateAfterLevel);
    v("_showDailyRewardsOnLevel", _showDailyRewardsOnLevel);
    v("_testEnemies", _testEnemies);
    v("_isKillCarWithAmmoEffect", _isKillCarWithAmmoEffect);
  }

  static constexpr float kNextLevelFadeTime = 0.2f;

  // Set when the component is created; the play scene's, not kept across scene loads.
  static GameManager* Instance() { return instance_.get(); }
  // True while the engine runs slower than real time: delays and tweens made
  // now that must keep real-time pace run on unscaled time.
  static bool IsIndependetUpdate();

  Tarnwick::GameState GameState() const { return _gameState; }
  void ChangeGameState(Tarnwick::GameState value);
  void SetGameState(Tarnwick::GameState newState);
  // Raised after every state change, with the new state.
  Engine::Event<Tarnwick::GameState> OnGameStateChanged;

  // Rebuilds the current level and returns to TapToPlay.
  void RestartLevel();
  // Fades out, optionally advances the stored level index, rebuilds and fades in.
  void NextLevel(bool isIncrementLevelIndex);
  // Continues a lost level (after a rewarded advertisement); bonus levels have no revive.
  void Revive();
  // Rebuilds the station level and continues at the station that was lost,
  // without the kills made there.
  void ReviveEscape();
  // Rebuilds the chase level and restores its car counts.
  void ReviveChase();

  Tarnwick::LevelManager* LevelManager() const { return _levelManager.get(); }
  Tarnwick::MainCharacter* MainCharacter() const { return _mainCharacter.get(); }
  Tarnwick::TutorialController* TutorialController() const { return _tutorialController.get(); }
  Dropper* XpDropper() const { return _xpDropper.get(); }
  Tarnwick::GiftController* GiftController() const { return _giftController.get(); }
  Tarnwick::RankController* RankController() const { return _rankController.get(); }
  Tarnwick::DailyRewardManager* DailyRewardManager() const { return _dailyRewardManager.get(); }
  Tarnwick::LootKeysManager* LootKeysManager() const { return _lootKeysManager.get(); }
  Tarnwick::LevelThemesManager* LevelThemesManager() const { return _levelThemesManager.get(); }
  Tarnwick::TargetsManager* TargetsManager() const { return _targetsManager.get(); }
  Tarnwick::WinPage* WinPage() const { return _winPage.get(); }
  Tarnwick::ClaimGiftPage* ClaimGiftPage() const { return _claimGiftPage.get(); }
  Tarnwick::TapToStart* TapToStart() const { return _tapToStartPage.get(); }
  Tarnwick::GameplayPage* GameplayPage() const { return _gameplayPage.get(); }
  Tarnwick::FadeScreen* FadeScreen() const { return _fadeScreen.get(); }
  Tarnwick::BloodScreen* BloodScreen() const { return _bloodScreen.get(); }
  UiTimer* BonusLevelTimer() const { return _bonusLevelTimer.get(); }
  Tarnwick::RateUs* RateUs() const { return _rateUs.get(); }
  Tarnwick::DailyRewardPage* DailyRewardPage() const { return _dailyRewardPage.get(); }
  Tarnwick::LootKeys* LootKeys() const { return _lootKeys.get(); }
  Tarnwick::ChestsPage* ChestsPage() const { return _chestsPage.get(); }
  Tarnwick::LuckyWheelPage* LuckyWheelPage() const { return _luckyWheelPage.get(); }
  Tarnwick::TestEnemies TestEnemies() const { return _testEnemies; }
  // The development look every enemy takes from its next build on (the
  // cheat menu restarts the level with it).
  void SetTestEnemies(Tarnwick::TestEnemies looks) { _testEnemies = looks; }
  bool IsKillCarWithAmmoEffect() const { return _isKillCarWithAmmoEffect; }
  int ShowDailyRewardsOnLevel() const { return _showDailyRewardsOnLevel; }

  void Awake() override;
  // The scene start: Init, the level for the stored index, TapToPlay, the banner.
  void Start() override;
  void OnDestroy() override;

 private:
  // Every reference is designer data; a missing one is reported by name and
  // keeps the flow from starting.
  bool CheckReferences();
  void ShowSuperShootButton(Tarnwick::GameState newState);
  void EnterInit();
  void EnterTapToPlay();
  void EnterMoveToNextPreset();
  void EnterGameplay();
  void EnterLose();
  void EnterWin();
  void EnterChests();
  void RegisterCheats();
  void AfterNextLevelFadeIn(bool isIncrementLevelIndex);
  LevelBase* CurrentLevelBase() const;

  Engine::Ref<Tarnwick::LevelManager> _levelManager;
  Engine::Ref<Tarnwick::MainCharacter> _mainCharacter;
  Engine::Ref<Tarnwick::TutorialController> _tutorialController;
  Engine::Ref<Dropper> _xpDropper;
  Engine::Ref<Tarnwick::GiftController> _giftController;
  Engine::Ref<Tarnwick::RankController> _rankController;
  Engine::Ref<Tarnwick::DailyRewardManager> _dailyRewardManager;
  Engine::Ref<Tarnwick::LootKeysManager> _lootKeysManager;
  Engine::Ref<Tarnwick::LevelThemesManager> _levelThemesManager;
  Engine::Ref<Tarnwick::TargetsManager> _targetsManager;
  Engine::Ref<SuperShoot> _superShootButton;
  Engine::Ref<Tarnwick::WinPage> _winPage;
  Engine::Ref<Tarnwick::ClaimGiftPage> _claimGiftPage;
  Engine::Ref<LosePage> _losePage;
  Engine::Ref<Tarnwick::TapToStart> _tapToStartPage;
  Engine::Ref<Tarnwick::GameplayPage> _gameplayPage;
  Engine::Ref<Tarnwick::FadeScreen> _fadeScreen;
  Engine::Ref<Tarnwick::BloodScreen> _bloodScreen;
  Engine::Ref<UiTimer> _bonusLevelTimer;
  Engine::Ref<Tarnwick::RateUs> _rateUs;
  Engine::Ref<Tarnwick::DailyRewardPage> _dailyRewardPage;
  Engine::Ref<Tarnwick::LootKeys> _lootKeys;
  Engine::Ref<Tarnwick::ChestsPage> _chestsPage;
  Engine::Ref<Tarnwick::LuckyWheelPage> _luckyWheelPage;
  int _showRateAfterLevel = 3;       // the level index after which the rate prompt is armed
  int _showDailyRewardsOnLevel = 5;  // the first level index whose start page offers the daily reward
  Tarnwick::TestEnemies _testEnemies = Tarnwick::TestEnemies::Nan;
  bool _isKillCarWithAmmoEffect = false;
  Tarnwick::GameState _gameState = Tarnwick::GameState::Init;

  static inline Engine::Ref<GameManager> instance_;
};

}  // namespace Tarnwick
